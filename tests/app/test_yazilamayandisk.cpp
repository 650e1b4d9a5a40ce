// A school PC whose disk filled up, or whose data/ folder is mounted read-only: the whole
// program starts on what data/zil.db holds, rings the day's bells, says once why nothing can be
// saved, and saves again once the disk takes a write. Real SQLite file on a small tmpfs or a
// read-only bind mount (the tests need the right to mount, which they have as root); fake sound
// and boxes.
#include "ayarsayfasi.hpp"
#include "baglama.hpp"
#include "cizelge.hpp"
#include "cizelgesayfasi.hpp"
#include "database.hpp"
#include "programfolder.hpp"
#include "uygulamatesti.hpp"
#include "zilmotoru.hpp"

#include <QDir>
#include <QLineEdit>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace Qt::StringLiterals;
using namespace dorvale;

namespace {

struct Disk {
    const char* ad;
    bool dolu; // else mounted read-only
    const char16_t* mesaj; // the start's notice after the folder's name
};

void PrintTo(const Disk& d, std::ostream* os)
{
    *os << d.ad;
}

class YazilamayanDisk : public test::UygulamaTesti, public ::testing::WithParamInterface<Disk> {
protected:
    void SetUp() override
    {
        // data/ is on the disk under test from the first start on.
        if (!baglandi_) {
            baglandi_ = true;
            Database::kapat();
            veri_ = programKlasoru() + u"/data"_s;
            QDir().mkpath(veri_);
            if (GetParam().dolu)
                baglama_.tmpfs(veri_, "size=4m");
            else
                baglama_.kendineBagla(veri_);
            if (!baglama_.neden.isEmpty())
                GTEST_SKIP() << baglama_.neden.toStdString();
        }
        UygulamaTesti::SetUp();
    }

    void yenidenBaslat()
    {
        TearDown();
        prompts.kayitlar.clear();
        zilCalar.log.clear();
        SetUp();
        QCoreApplication::processEvents(); // the start's notices come after the start
    }

    // What the school made: its timetables, their grids and bell rows, as stored.
    static QStringList okulunSatirlari()
    {
        QStringList satirlar;
        QSqlQuery q(Database::baglanti());
        for (const QString& sorgu : { u"SELECT * FROM listeler ORDER BY ID"_s, u"SELECT * FROM DersBsl ORDER BY ID"_s,
                 u"SELECT * FROM DersTablo ORDER BY ID"_s, u"SELECT * FROM tenefus ORDER BY ID"_s,
                 u"SELECT * FROM DersCzlg WHERE ziltip IN (1, 2, 7) ORDER BY ID"_s }) {
            EXPECT_TRUE(q.exec(sorgu));
            while (q.next()) {
                QStringList alanlar;
                for (int i = 0; i < q.record().count(); ++i)
                    alanlar << q.value(i).toString();
                satirlar << alanlar.join(u'|');
            }
        }
        q.finish();
        return satirlar;
    }

    QString kurumAdi()
    {
        Recordset r;
        adoBagla(r, u"select kurumAdi from ayarlar"_s);
        return r.field(0, 0).toString();
    }

    void kurumAdiKaydet(const QString& ad)
    {
        uyg->ayarSayfasi()->findChild<QLineEdit*>(u"txtKurumAdi"_s)->setText(ad);
        uyg->ayarSayfasi()->cmdKaydet_Click();
    }

    test::Baglama baglama_;
    bool baglandi_ = false;
    QString veri_;
};

TEST_P(YazilamayanDisk, RingsSaysOnceWhyNothingIsSavedAndSavesAgainOnceTheDiskTakesAWrite)
{
    const Disk d = GetParam();
    // The school's timetable: Monday's lessons from 08:30.
    Cizelge& cz = uyg->cizelge();
    cz.sayfa()->mskBasla[0]->setText(u"08:30"_s);
    cz.btnDagit_Click();
    cz.cmdDersKaydet_Click(0);
    kurumAdiKaydet(u"Atatürk İlkokulu"_s);
    const QStringList okul = okulunSatirlari();
    ASSERT_GT(okul.size(), 20);
    TearDown();
    Database::kapat();

    if (d.dolu)
        ASSERT_TRUE(test::diskiDoldur(veri_ + u"/indirilen.iso"_s));
    else
        ASSERT_TRUE(baglama_.saltOkunur(true));

    yenidenBaslat();
    EXPECT_TRUE(cikislar.isEmpty()) << prompts.metinler().join(u'|').toStdString();
    EXPECT_TRUE(uyg->pencere().baslangicTamam());
    const QString basi = (d.dolu ? u"Diskte yer kalmadı: \""_s : u"Veritabanı yazılamıyor: \""_s)
        + QDir::toNativeSeparators(veri_) + QString::fromUtf16(d.mesaj);
    ASSERT_EQ(prompts.kayitlar.size(), 1) << prompts.metinler().join(u'|').toStdString();
    EXPECT_TRUE(prompts.kayitlar[0].metin.startsWith(basi)) << prompts.kayitlar[0].metin.toStdString();
    EXPECT_TRUE(prompts.kayitlar[0].metin.contains(u"Ziller kayıtlı çizelgeye göre çalmaya devam eder"_s));
    EXPECT_TRUE(prompts.kayitlar[0].metin.contains(u"kaydetmeye kendiliğinden devam eder."_s));

    // The first lesson's entry bell at its second.
    saat.set(QTime(8, 30, 0, 100));
    uyg->zil().timerUyari_Timer();
    EXPECT_TRUE(zilCalar.log.contains(u"setUrl:"_s + programKlasoru() + u"/zil/giris.mp3"_s))
        << zilCalar.log.join(u' ').toStdString();

    // A save meanwhile is refused for what it is, not for the account's rights.
    prompts.kayitlar.clear();
    kurumAdiKaydet(u"Gazi İlkokulu"_s);
    ASSERT_EQ(prompts.kayitlar.size(), 1);
    EXPECT_TRUE(
        prompts.kayitlar[0].metin.contains(d.dolu ? u"Diskte yer kalmadığı için"_s : u"salt okunur bağlanmış"_s))
        << prompts.kayitlar[0].metin.toStdString();
    EXPECT_FALSE(prompts.kayitlar[0].metin.contains(u"izni"_s));

    // The disk takes a write again: the next save lands.
    if (d.dolu)
        ASSERT_TRUE(QFile::remove(veri_ + u"/indirilen.iso"_s));
    else
        ASSERT_TRUE(baglama_.saltOkunur(false));
    uyg->yazmaDenetimi();
    prompts.kayitlar.clear();
    kurumAdiKaydet(u"Cumhuriyet İlkokulu"_s);
    EXPECT_TRUE(prompts.kayitlar.isEmpty()) << prompts.metinler().join(u'|').toStdString();

    // The next start: nothing to say, and every row the school made is there.
    yenidenBaslat();
    EXPECT_TRUE(prompts.kayitlar.isEmpty()) << prompts.metinler().join(u'|').toStdString();
    EXPECT_EQ(okulunSatirlari(), okul);
    EXPECT_EQ(kurumAdi(), u"Cumhuriyet İlkokulu"_s);
}

INSTANTIATE_TEST_SUITE_P(Diskler, YazilamayanDisk,
    ::testing::Values(Disk { "full", true, u"\" klasörünün bulunduğu disk dolu." },
        Disk { "readOnlyMount", false, u"\" klasörünün bulunduğu disk salt okunur bağlanmış." }),
    [](const auto& i) { return std::string(i.param.ad); });

} // namespace
