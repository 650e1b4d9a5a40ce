// A database of an older version, or one that lost a table or a column, on a school's PC:
// the program starts, adds what is missing and rings from the bell rows the file holds.
// Real SQLite file, fake sound and boxes.
#include "ayarsayfasi.hpp"
#include "cizelge.hpp"
#include "cizelgesayfasi.hpp"
#include "database.hpp"
#include "programfolder.hpp"
#include "uygulamatesti.hpp"
#include "zilmotoru.hpp"

#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlQuery>

using namespace Qt::StringLiterals;
using namespace dorvale;

namespace {

struct Eksik {
    const char* ad;
    const char* tablo;
    const char* alan; // nullptr: the whole table is gone
    bool calar; // the bell rows are still there to ring
};

void PrintTo(const Eksik& e, std::ostream* os)
{
    *os << e.ad;
}

// Changes the closed file as another program (or an older version) would have left it.
void dosyayiDegistir(const QStringList& komutlar)
{
    Database::kapat();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"eski"_s);
        db.setDatabaseName(Database::dosyaYolu());
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        for (const QString& k : komutlar)
            ASSERT_TRUE(q.exec(k)) << k.toStdString();
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(u"eski"_s);
}

bool dosyadaVar(const QString& tablo, const QString& alan)
{
    QSqlQuery q(Database::baglanti());
    q.exec(u"PRAGMA main.table_info(\""_s + tablo + u"\")"_s);
    bool var = false;
    while (q.next())
        var = var || alan.isEmpty() || q.value(1).toString() == alan;
    q.finish();
    return var;
}

class EskiVeritabani : public test::UygulamaTesti {
protected:
    QString giris() const { return programKlasoru() + u"/zil/giris.mp3"_s; }

    // Monday's lessons from 08:30 on, saved as the school does it.
    void pazartesiKaydet()
    {
        Cizelge& cz = uyg->cizelge();
        cz.sayfa()->mskBasla[0]->setText(u"08:30"_s);
        cz.btnDagit_Click();
        cz.cmdDersKaydet_Click(0);
    }

    void yenidenBaslat()
    {
        TearDown();
        prompts.kayitlar.clear();
        zilCalar.log.clear();
        SetUp();
    }
};

class EskiVeritabaniTest : public EskiVeritabani, public ::testing::WithParamInterface<Eksik> { };

TEST_P(EskiVeritabaniTest, StartsAddsWhatIsMissingAndRingsFromItsBellRows)
{
    const Eksik e = GetParam();
    pazartesiKaydet();
    ASSERT_GT(uyg->zil().gununZilleri().zilSayisi(), 0);
    TearDown();

    const QString tablo = QString::fromLatin1(e.tablo);
    QStringList komutlar { u"DROP INDEX IF EXISTS DersCzlg_liste"_s };
    if (e.alan)
        komutlar << u"ALTER TABLE "_s + tablo + u" DROP COLUMN "_s + QString::fromLatin1(e.alan);
    else
        komutlar << u"DROP TABLE "_s + tablo;
    dosyayiDegistir(komutlar);
    ASSERT_FALSE(dosyadaVar(tablo, e.alan ? QString::fromLatin1(e.alan) : QString()));
    Database::kapat();

    yenidenBaslat();
    EXPECT_TRUE(cikislar.isEmpty()) << prompts.metinler().join(u'|').toStdString();
    EXPECT_TRUE(uyg->pencere().baslangicTamam());
    EXPECT_EQ(prompts.metinler().filter(u"Alan bulunamadı"_s).size(), 0);
    EXPECT_EQ(prompts.metinler().filter(u"Veritabanı işlemi yapılamadı"_s).size(), 0);
    // The file holds the table or column again, and its index.
    EXPECT_TRUE(dosyadaVar(tablo, e.alan ? QString::fromLatin1(e.alan) : QString()));
    EXPECT_TRUE(dosyadaVar(u"DersCzlg"_s, u"acik"_s));

    // The first lesson's entry bell at its second.
    saat.set(QTime(8, 30, 0, 100));
    uyg->zil().timerUyari_Timer();
    EXPECT_EQ(zilCalar.log.contains(u"setUrl:"_s + giris()), e.calar) << zilCalar.log.join(u' ').toStdString();

    // A save afterwards keeps the timetable the bells belong to: it creates none beside it.
    const qint16 etkin = uyg->baglam().dersListeId;
    uyg->ayarSayfasi()->cmdKaydet_Click();
    EXPECT_EQ(uyg->baglam().dersListeId, etkin);
    Recordset r;
    adoBagla(r, u"select count(*) from listeler where listeAdi=?"_s, { u"Başlangıç Ayarları"_s });
    EXPECT_LE(r.field(0, 0).toInt(), 1);
}

INSTANTIATE_TEST_SUITE_P(Tablolar, EskiVeritabaniTest,
    ::testing::Values(Eksik { "ayarlar", "ayarlar", nullptr, true }, Eksik { "listeler", "listeler", nullptr, true },
        Eksik { "DersBsl", "DersBsl", nullptr, true }, Eksik { "DersTablo", "DersTablo", nullptr, true },
        Eksik { "tenefus", "tenefus", nullptr, true }, Eksik { "muzikler", "muzikler", nullptr, true },
        Eksik { "DersCzlg", "DersCzlg", nullptr, false }),
    [](const auto& i) { return std::string(i.param.ad); });

INSTANTIATE_TEST_SUITE_P(Alanlar, EskiVeritabaniTest,
    ::testing::Values(Eksik { "zilSes", "ayarlar", "zilSes", true }, Eksik { "GrsSure", "ayarlar", "GrsSure", true },
        Eksik { "dersayarId", "ayarlar", "dersayarId", true }, Eksik { "aktif", "ayarlar", "aktif", true },
        Eksik { "grszil", "ayarlar", "grszil", true }, Eksik { "acik", "DersCzlg", "acik", true },
        Eksik { "silindi", "DersCzlg", "silindi", true }, Eksik { "gunkod", "DersCzlg", "gunkod", false },
        Eksik { "listeTipi", "listeler", "listeTipi", true },
        Eksik { "DersTabloSilindi", "DersTablo", "silindi", true }),
    [](const auto& i) { return std::string(i.param.ad); });

} // namespace

namespace {

// An active-timetable ID in the settings that names no list (none at all, in a file that
// holds timetables, among them): said as a missing list is, and a settings save neither
// creates a timetable nor points the settings elsewhere.
TEST_F(EskiVeritabani, AnActiveTimetableIdThatNamesNoListIsAMissingList)
{
    for (const QString& deger : { u"-1"_s, u"'yok'"_s, u"70000"_s, u"'3.5'"_s, u"NULL"_s, u"0"_s, u"''"_s }) {
        SCOPED_TRACE(deger.toStdString());
        ASSERT_TRUE(sqlCalistir(u"update ayarlar set dersayarId="_s + deger));
        const QVariant once = [] {
            Recordset r;
            adoBagla(r, u"select dersayarId from ayarlar"_s);
            return r.field(0, 0);
        }();
        yenidenBaslat();
        QCoreApplication::processEvents();
        EXPECT_TRUE(cikislar.isEmpty());
        EXPECT_EQ(prompts.metinler().filter(u"Beklenmeyen bir hata oluştu"_s).size(), 1)
            << prompts.metinler().join(u'|').toStdString();

        uyg->ayarSayfasi()->cmdKaydet_Click();
        Recordset r;
        adoBagla(r, u"select count(*) from listeler where listeAdi=?"_s, { u"Başlangıç Ayarları"_s });
        EXPECT_EQ(r.field(0, 0).toInt(), 1); // the one the first start made
        adoBagla(r, u"select dersayarId from ayarlar"_s);
        EXPECT_EQ(r.field(0, 0), once);
    }
}

// An older file without the settings' pointer to the active timetable whose bells belong
// to two timetables (a winter and a summer one): the repair takes the one whose bells ring
// on the day of the start. Where both ring that day, it cannot tell: that is said as a
// missing list, and nothing is created.
TEST_F(EskiVeritabani, TheRepairTakesTheTimetableThatRingsToday)
{
    pazartesiKaydet();
    const qint16 kis = uyg->baglam().dersListeId;
    ASSERT_NE(kis, 0);
    TearDown();
    // The test's day is a Monday.
    const struct {
        const char* ad;
        int kisGunu, yazGunu;
        bool kisEtkin; // else the summer one; both ring today: neither
    } tablo[] = {
        { "winter rings today", 1, 2, true },
        { "summer rings today", 2, 1, false },
        { "both ring today", 1, 1, false },
    };
    for (const auto& d : tablo) {
        SCOPED_TRACE(d.ad);
        const QString k = QString::number(kis);
        dosyayiDegistir({
            u"DELETE FROM listeler WHERE listeAdi = 'Yaz'"_s,
            u"DELETE FROM DersCzlg WHERE listeId <> "_s + k,
            u"UPDATE DersCzlg SET gunkod = "_s + QString::number(d.kisGunu) + u" WHERE listeId = "_s + k
                + u" AND ziltip IN (1, 2)"_s,
            u"INSERT INTO listeler (listeAdi, aciklama, listeTipi, silindi) VALUES ('Yaz', '', 1, 0)"_s,
            u"INSERT INTO DersCzlg (listeId, gunkod, derskod, saat, ziltip, acik, silindi) "
            "SELECT (SELECT max(ID) FROM listeler), "_s
                + QString::number(d.yazGunu) + u", derskod, saat, ziltip, acik, 0 FROM DersCzlg WHERE listeId = "_s + k
                + u" AND ziltip IN (1, 2)"_s,
            u"ALTER TABLE ayarlar DROP COLUMN dersayarId"_s,
        });
        qint16 yazId = 0;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"eski"_s);
            db.setDatabaseName(Database::dosyaYolu());
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(u"SELECT max(ID) FROM listeler"_s) && q.next());
            yazId = static_cast<qint16>(q.value(0).toInt());
            q.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(u"eski"_s);
        prompts.kayitlar.clear();
        zilCalar.log.clear();
        SetUp();
        QCoreApplication::processEvents();
        EXPECT_TRUE(cikislar.isEmpty());
        const bool birBelli = d.kisGunu != d.yazGunu;
        const qint16 beklenen = !birBelli ? -1 : d.kisEtkin ? kis : yazId;
        EXPECT_EQ(uyg->baglam().dersListeId, beklenen);
        EXPECT_EQ(prompts.metinler().filter(u"Beklenmeyen bir hata oluştu"_s).size(), birBelli ? 0 : 1)
            << prompts.metinler().join(u'|').toStdString();
        // Today's bells are the active timetable's.
        EXPECT_EQ(uyg->zil().gununZilleri().zilSayisi() > 0, birBelli);
        uyg->ayarSayfasi()->cmdKaydet_Click();
        Recordset r;
        adoBagla(r, u"select count(*) from listeler where listeAdi=?"_s, { u"Başlangıç Ayarları"_s });
        EXPECT_EQ(r.field(0, 0).toInt(), 1); // the one the first start made
        adoBagla(r, u"select dersayarId from ayarlar"_s);
        EXPECT_EQ(r.field(0, 0).toInt(), birBelli ? beklenen : 0);
        TearDown();
    }
}

} // namespace
