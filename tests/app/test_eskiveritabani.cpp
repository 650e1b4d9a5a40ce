// A database of an older version, or one that lost a table or a column, on a school's PC:
// the program starts, adds what is missing and rings from the bell rows the file holds.
// Real SQLite file, fake sound and boxes.
#include "ayarsayfasi.hpp"
#include "cizelge.hpp"
#include "cizelgesayfasi.hpp"
#include "database.hpp"
#include "listebulucu.hpp"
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

QVariant dosyadakiEtkinCizelge()
{
    Recordset r;
    adoBagla(r, u"select dersayarId from ayarlar"_s);
    return r.field(0, 0);
}

// The notice of a start whose settings name no timetable that may ring.
QStringList secilmediNotlari(const test::FakePrompts& p)
{
    return p.metinler().filter(u"Etkin ders çizelgesi"_s);
}

class EtkinCizelge : public EskiVeritabani {
protected:
    // A second timetable "Yaz" with the same lessons as `kis` on weekday `gun`: live, marked
    // deleted (as an older version did), or with its header deleted (as the finder's delete
    // does: its bell rows stay). Its ID.
    qint16 yazEkle(qint16 kis, int gun, const QString& durum)
    {
        const QString k = QString::number(kis);
        dosyayiDegistir({
            u"INSERT INTO listeler (listeAdi, aciklama, listeTipi, silindi) VALUES ('Yaz', '', 1, "_s
                + (durum == u"marked"_s ? u"1)"_s : u"0)"_s),
            u"INSERT INTO DersCzlg (listeId, gunkod, derskod, saat, ziltip, acik, silindi) "
            "SELECT (SELECT max(ID) FROM listeler), "_s
                + QString::number(gun) + u", derskod, saat, ziltip, acik, 0 FROM DersCzlg WHERE listeId = "_s + k
                + u" AND ziltip IN (1, 2)"_s,
        });
        QSqlQuery q(Database::baglanti());
        EXPECT_TRUE(q.exec(u"SELECT max(ID) FROM listeler"_s) && q.next());
        const auto id = static_cast<qint16>(q.value(0).toInt());
        q.finish();
        if (durum == u"header deleted"_s)
            dosyayiDegistir({ u"DELETE FROM listeler WHERE ID = "_s + QString::number(id) });
        return id;
    }
};

// The settings name no timetable that may ring (a value that names no list, none at all, a
// deleted one). A file with one live timetable: the start takes it and stores it. With two
// that both ring today, the choice waits for the school: one notice says so and where to
// choose; a settings save neither creates a timetable nor points the settings elsewhere, and
// today's lesson bells (of neither) stay silent.
TEST_F(EtkinCizelge, AStartWithoutAnActiveTimetableTakesTheOneLiveOrAsksTheSchool)
{
    pazartesiKaydet();
    const qint16 kis = uyg->baglam().dersListeId;
    ASSERT_GT(kis, 0);
    const QString k = QString::number(kis);
    for (const bool ikiCizelge : { false, true }) {
        if (ikiCizelge)
            yazEkle(kis, 1, u"live"_s);
        for (const QString& deger : { u"-1"_s, u"'yok'"_s, u"70000"_s, u"'3.5'"_s, u"NULL"_s, u"0"_s, u"''"_s }) {
            SCOPED_TRACE((deger + (ikiCizelge ? u", two timetables"_s : u", one timetable"_s)).toStdString());
            ASSERT_TRUE(sqlCalistir(u"update ayarlar set dersayarId="_s + deger));
            const QVariant once = dosyadakiEtkinCizelge();
            zilCalar.stop(); // the bell of the case before has ended
            yenidenBaslat();
            QCoreApplication::processEvents();
            EXPECT_TRUE(cikislar.isEmpty());
            EXPECT_TRUE(prompts.metinler().filter(u"Beklenmeyen"_s).isEmpty());
            const QStringList notlar = secilmediNotlari(prompts);
            saat.set(QTime(8, 30, 0, 100));
            uyg->zil().timerUyari_Timer();
            const bool caldi = zilCalar.log.contains(u"setUrl:"_s + giris());
            if (!ikiCizelge) {
                EXPECT_TRUE(notlar.isEmpty()) << notlar.join(u'|').toStdString();
                EXPECT_EQ(uyg->baglam().dersListeId, kis);
                EXPECT_EQ(dosyadakiEtkinCizelge().toInt(), kis);
                EXPECT_TRUE(caldi);
            } else {
                ASSERT_EQ(notlar.size(), 1) << prompts.metinler().join(u'|').toStdString();
                EXPECT_EQ(notlar[0],
                    u"Etkin ders çizelgesi seçili değil: bir çizelge seçilene kadar ders zilleri çalmaz.\r\n"
                    "Kayıtlı 2 ders çizelgesinden hangisinin etkin olduğu ayarlarda yok; program aralarından birini "
                    "kendiliğinden seçmez.\r\nÇizelgeyi \"Zaman Çizelgesi[F6]\" sayfasındaki \"Kayıtlı Ayarlardan "
                    "Getir\" düğmesiyle (Ctrl+G) seçiniz."_s);
                EXPECT_EQ(uyg->baglam().dersListeId, -1);
                EXPECT_FALSE(caldi);
                uyg->ayarSayfasi()->cmdKaydet_Click();
                EXPECT_EQ(dosyadakiEtkinCizelge(), once);
            }
            Recordset r;
            adoBagla(r, u"select count(*) from listeler where listeAdi=?"_s, { u"Başlangıç Ayarları"_s });
            EXPECT_EQ(r.field(0, 0).toInt(), 1); // the one the first start made
            saat.set(QDateTime(QDate(2026, 12, 14), QTime(8, 0)));
        }
    }
}

// An older file without the settings' pointer to the active timetable, whose bells belong to
// two timetables (a winter and a summer one, or one of them deleted). A deleted timetable never
// counts: the live one is taken. Of two live ones the one whose bells ring on the day of the
// start is taken; where that does not tell (a start on a Saturday, both ring on Monday) the
// school is asked, nothing is stored, and the next start looks again.
TEST_F(EtkinCizelge, TheRepairOfAnOlderFileCountsLiveTimetablesAndRunsAgainUntilOneIsStored)
{
    pazartesiKaydet();
    const qint16 kis = uyg->baglam().dersListeId;
    ASSERT_NE(kis, 0);
    TearDown();
    const struct {
        const char* ad;
        int kisGunu, yazGunu;
        const char* yaz; // "live", "marked" deleted or "header deleted"
        bool yazEtkin; // on Monday; else the winter one, unless both ring Monday
    } tablo[] = {
        { "winter rings Monday", 1, 2, "live", false },
        { "summer rings Monday", 2, 1, "live", true },
        { "both ring Monday", 1, 1, "live", false },
        { "summer marked deleted", 1, 1, "marked", false },
        { "summer's header deleted", 1, 1, "header deleted", false },
    };
    for (const auto& d : tablo) {
        SCOPED_TRACE(d.ad);
        const QString k = QString::number(kis);
        dosyayiDegistir({
            u"DELETE FROM listeler WHERE listeAdi = 'Yaz'"_s,
            u"DELETE FROM DersCzlg WHERE listeId <> "_s + k + u" AND ziltip IN (1, 2)"_s,
            u"UPDATE DersCzlg SET gunkod = "_s + QString::number(d.kisGunu) + u" WHERE listeId = "_s + k
                + u" AND ziltip IN (1, 2)"_s,
        });
        const qint16 yazId = yazEkle(kis, d.yazGunu, QString::fromLatin1(d.yaz));
        dosyayiDegistir({ u"ALTER TABLE ayarlar DROP COLUMN dersayarId"_s });
        const bool canli = QString::fromLatin1(d.yaz) == u"live"_s;
        const bool pazartesiBelli = !canli || d.kisGunu != d.yazGunu;
        const qint16 beklenen = !pazartesiBelli ? -1 : d.yazEtkin ? yazId : kis;

        // Saturday: no bells of either ring; only a file with one live timetable tells.
        saat.set(QDateTime(QDate(2026, 12, 19), QTime(8, 0)));
        prompts.kayitlar.clear();
        zilCalar.stop(); // the bell of the case before has ended
        SetUp();
        QCoreApplication::processEvents();
        EXPECT_TRUE(cikislar.isEmpty());
        EXPECT_EQ(dosyadakiEtkinCizelge().isNull(), canli);
        EXPECT_EQ(secilmediNotlari(prompts).size(), canli ? 1 : 0) << prompts.metinler().join(u'|').toStdString();
        TearDown();

        // Monday.
        saat.set(QDateTime(QDate(2026, 12, 21), QTime(8, 0)));
        prompts.kayitlar.clear();
        zilCalar.log.clear();
        SetUp();
        QCoreApplication::processEvents();
        EXPECT_EQ(uyg->baglam().dersListeId, beklenen);
        EXPECT_EQ(secilmediNotlari(prompts).size(), pazartesiBelli ? 0 : 1)
            << prompts.metinler().join(u'|').toStdString();
        EXPECT_EQ(dosyadakiEtkinCizelge().isNull(), !pazartesiBelli);
        if (pazartesiBelli) {
            EXPECT_EQ(dosyadakiEtkinCizelge().toInt(), beklenen);
        }
        saat.set(QTime(8, 30, 0, 100));
        uyg->zil().timerUyari_Timer();
        EXPECT_EQ(zilCalar.log.contains(u"setUrl:"_s + giris()), pazartesiBelli)
            << zilCalar.log.join(u' ').toStdString();
        TearDown();
    }
    saat.set(QDateTime(QDate(2026, 12, 14), QTime(8, 0)));
    SetUp();
}

// The active timetable is marked deleted (an older version's delete) and keeps its bell rows:
// none of them rings and the finder does not offer it; the notice says why and what to do.
TEST_F(EtkinCizelge, AnActiveTimetableMarkedDeletedNeverRings)
{
    pazartesiKaydet();
    const qint16 kis = uyg->baglam().dersListeId;
    ASSERT_GT(kis, 0);
    TearDown();
    dosyayiDegistir({ u"UPDATE listeler SET silindi = 1 WHERE ID = "_s + QString::number(kis) });
    prompts.kayitlar.clear();
    zilCalar.log.clear();
    SetUp();
    QCoreApplication::processEvents();
    const QStringList notlar = secilmediNotlari(prompts);
    ASSERT_EQ(notlar.size(), 1) << prompts.metinler().join(u'|').toStdString();
    EXPECT_EQ(notlar[0],
        u"Etkin ders çizelgesi yok: bir çizelge kaydedilene kadar ders zilleri çalmaz.\r\nAyarlarda etkin olarak "
        "kayıtlı ders çizelgesi silinmiş.\r\n\"Zaman Çizelgesi[F6]\" sayfasında yeni bir çizelge hazırlayıp "
        "kaydediniz."_s);
    EXPECT_EQ(uyg->baglam().dersListeId, 0);
    saat.set(QTime(8, 30, 0, 100));
    uyg->zil().timerUyari_Timer();
    EXPECT_FALSE(zilCalar.log.contains(u"setUrl:"_s + giris())) << zilCalar.log.join(u' ').toStdString();
    ListeBulucu bulucu(uyg->baglam(), prompts, dersListesi, {});
    bulucu.yukle();
    EXPECT_TRUE(bulucu.satirlar().isEmpty());
}

} // namespace
