#include "baglam.hpp"
#include "database.hpp"
#include "fakeprompts.hpp"
#include "fakeshell.hpp"
#include "guncelleme.hpp"
#include "ikincihesap.hpp"
#include "kayit.hpp"
#include "metincozucu.hpp"
#include "shellfolders.hpp"
#include "surum.hpp"
#include "testortami.hpp"
#include "urlokuyucu.hpp"
#include "varsayilanadresler.hpp"
#include "yerelsunucu.hpp"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QTimer>

#include <cstdio>

using namespace Qt::StringLiterals;
using namespace dorvale;

namespace {

QString bizdenYeni()
{
    const auto s = *surumCoz(surumMetni());
    return u"v.%1.%2.%3"_s.arg(s[0]).arg(s[1]).arg(s[2] + 1);
}

TEST(Surum, VersionTextComesFromTheBuild)
{
    EXPECT_EQ(surumMetni(), u"v.2.6.0"_s);
    ASSERT_TRUE(surumCoz(surumMetni()).has_value());
}

TEST(Surum, OnlyAStrictlyNewerWellFormedVersionCounts)
{
    struct Durum {
        const char16_t* sunucu;
        bool yeni;
    };
    const Durum tablo[] = {
        { u"v.2.6.1", true },
        { u"v.2.7.0", true },
        { u"v.3.0.0", true },
        { u"v.2.10.0", true },
        { u" v.2.6.1 \r\n", true },
        { u"v.2.6.0", false },
        { u"v.2.5.29", false },
        { u"v.1.99.99", false },
        { u"2.7.0", false },
        { u"v2.7.0", false },
        { u"v.2.7", false },
        { u"", false },
        { u"no", false },
        { u"<html>v.9.0.0</html>", false },
        { u"v.2.7.0x", false },
        { u"v.-1.0.0", false },
    };
    for (const Durum& d : tablo)
        EXPECT_EQ(dahaYeniSurum(QString::fromUtf16(d.sunucu), u"v.2.6.0"_s), d.yeni)
            << QString::fromUtf16(d.sunucu).toStdString();
    // numeric, not text: 2.10 is newer than 2.9
    EXPECT_TRUE(dahaYeniSurum(u"v.2.10.0"_s, u"v.2.9.0"_s));
}

TEST(YanitCoz, Utf8WhenValidElseTurkishCodePage)
{
    EXPECT_EQ(sunucuMetniCoz(QByteArray("G\xc3\xbcncelle\xc5\x9ftir")), u"Güncelleştir"_s);
    // the same word in code page 1254: ü FC, ş FE
    EXPECT_EQ(sunucuMetniCoz(QByteArray("G\xfcncelle\xfetir")), u"Güncelleştir"_s);
    EXPECT_EQ(sunucuMetniCoz(QByteArray("\xdd\xfe\xf0\xd0\xfd\xde\x80")), u"İşğĞıŞ€"_s);
    EXPECT_EQ(sunucuMetniCoz(QByteArray("\xef\xbb\xbfv.2.6.1")), u"v.2.6.1"_s);
}

class GuncellemeTest : public test::OrtamliTest {
protected:
    void SetUp() override { baglam.ayar.guncellemeAdresi = sunucu.adres(); }

    void surum(const QByteArray& govde, const QByteArray& tur = "text/plain")
    {
        sunucu.yanitlar["/dorvale/surumZil2.txt"] = { 200, govde, tur };
    }
    void soru(const QByteArray& govde) { sunucu.yanitlar["/dorvale/hatamesaji.txt"] = { 200, govde, "text/plain" }; }

    // Runs the start-up check to its end.
    void baslangic(int zamanAsimi = 5000)
    {
        GuncellemeKontrolu k(baglam, prompts, shell, zamanAsimi, [this] { ++cikis; });
        bool bitti = false;
        k.baslangicKontrolu([&] { bitti = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return bitti || cikis > 0; }, 10000));
    }
    void elle()
    {
        GuncellemeKontrolu k(baglam, prompts, shell, 5000, [this] { ++cikis; });
        bool bitti = false;
        k.elleKontrol([&] { bitti = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return bitti || cikis > 0; }, 10000));
    }
    QStringList sorular() const
    {
        QStringList l;
        for (const auto& k : prompts.kayitlar)
            if (k.tur == u"own"_s)
                l << k.metin;
        return l;
    }
    bool tivrelBasladi() const
    {
        return shell.baslatilanlar.size() == 1 && shell.baslatilanlar.first().first.endsWith(u"/Tivrel"_s);
    }

    test::YerelSunucu sunucu;
    Baglam baglam;
    test::FakePrompts prompts;
    test::FakeShell shell;
    int cikis = 0;
    const QString yerlesik = u"Programın yeni sürümü mevcut. Programınızı Şimdi Güncellemek istermisiniz?"_s;
};

TEST_F(GuncellemeTest, StartUpCheckOffersNothingForAnswersThatAreNotANewerVersion)
{
    const QList<QByteArray> cevaplar = {
        "",
        "no",
        "<html><head><title>404</title></head><body>Sayfa bulunamadi</body></html>",
        "v.2.5.29",
        "2.7.0",
        surumMetni().toUtf8(),
        "  " + surumMetni().toUtf8() + "  ",
    };
    for (const QByteArray& c : cevaplar) {
        SCOPED_TRACE(c.toStdString());
        prompts.kayitlar.clear();
        surum(c);
        soru("no");
        baslangic();
        EXPECT_TRUE(sorular().isEmpty());
        EXPECT_EQ(cikis, 0);
        EXPECT_TRUE(shell.baslatilanlar.isEmpty());
    }
}

TEST_F(GuncellemeTest, StartUpCheckOffersANewerVersionAndUpdatesOnYes)
{
    surum(bizdenYeni().toUtf8());
    soru("no");
    prompts.ownAnswers = { 8 };
    baslangic();
    ASSERT_EQ(sorular(), QStringList { yerlesik });
    EXPECT_EQ(prompts.kayitlar.first().iconCode, u"info"_s);
    EXPECT_EQ(prompts.kayitlar.first().mask, 12);
    EXPECT_EQ(prompts.kayitlar.first().baslik, u"Vantoro Dorvale"_s);
    EXPECT_TRUE(tivrelBasladi());
    EXPECT_EQ(cikis, 1);
}

TEST_F(GuncellemeTest, StartUpQuestionTextAndAnswersOtherThanYes)
{
    struct Durum {
        QByteArray hatamesaji;
        bool bulunamadi;
        int cevap;
        QString beklenen;
    };
    const QList<Durum> tablo = {
        { "no", false, 4, yerlesik }, // Hayır
        { "no", false, 0, yerlesik }, // closed itself after 15 s
        { "  Yeni s\xc3\xbcr\xc3\xbcm haz\xc4\xb1r. G\xc3\xbcncellensin mi?  ", false, 4,
            u"Yeni sürüm hazır. Güncellensin mi?"_s }, // the server's own question
        { "", true, 4, yerlesik }, // no question text: the built-in one
    };
    for (const Durum& d : tablo) {
        SCOPED_TRACE(d.beklenen.toStdString());
        prompts.kayitlar.clear();
        surum(bizdenYeni().toUtf8());
        if (d.bulunamadi)
            sunucu.yanitlar.remove("/dorvale/hatamesaji.txt");
        else
            soru(d.hatamesaji);
        prompts.ownAnswers = { d.cevap };
        baslangic();
        EXPECT_EQ(sorular(), QStringList { d.beklenen });
        EXPECT_EQ(cikis, 0);
        EXPECT_TRUE(shell.baslatilanlar.isEmpty());
    }
}

TEST_F(GuncellemeTest, AVersionWrappedInAWebPageIsReadFromItsText)
{
    surum("<html><body><p>" + bizdenYeni().toUtf8() + "</p></body></html>", "text/html");
    soru("no");
    prompts.ownAnswers = { 4 };
    baslangic();
    EXPECT_EQ(sorular(), QStringList { yerlesik });
}

TEST_F(GuncellemeTest, UnreachableOrSilentServerOffersNothingAndNeverBlocksTheLoop)
{
    // a port that nobody listens on
    {
        QTcpServer kapali;
        kapali.listen(QHostAddress::LocalHost, 0);
        baglam.ayar.guncellemeAdresi = u"http://127.0.0.1:%1"_s.arg(kapali.serverPort());
    }
    baslangic();
    EXPECT_TRUE(prompts.kayitlar.isEmpty());

    // a server that accepts and never answers: the time-out ends the fetch while timers run
    baglam.ayar.guncellemeAdresi = sunucu.adres();
    sunucu.sessiz << "/dorvale/surumZil2.txt";
    int tik = 0;
    QTimer zil;
    QObject::connect(&zil, &QTimer::timeout, [&] { ++tik; });
    zil.start(20);
    QElapsedTimer sure;
    sure.start();
    baslangic(300);
    EXPECT_TRUE(prompts.kayitlar.isEmpty());
    EXPECT_GE(sure.elapsed(), 250);
    EXPECT_GE(tik, 5); // the event loop went on meanwhile
    EXPECT_EQ(cikis, 0);
}

TEST_F(GuncellemeTest, AboutBoxCheckAnswersEveryCase)
{
    struct Durum {
        QByteArray cevap;
        bool bulunamadi;
        QString metinBasi;
        QString baslik;
    };
    const QList<Durum> tablo = {
        { "", false, u"Lütfen internet bağlantınızı kontrol ederek yeniden deneyiniz."_s, u"Güncelleme Hatası"_s },
        { "", true, u"Lütfen internet bağlantınızı kontrol ederek yeniden deneyiniz."_s, u"Güncelleme Hatası"_s },
        { "no", false, u"Güncelleme servisi ile bağlantı kurulamadı."_s, QString() },
        { "<html><body><h1>Hata 500</h1></body></html>", false, u"Güncelleme servisi ile bağlantı kurulamadı."_s,
            QString() },
        { surumMetni().toUtf8(), false, u"Program zaten Güncel Durumda."_s, u"Vantoro Dorvale"_s },
        { "v.2.5.29", false, u"Program zaten Güncel Durumda."_s, u"Vantoro Dorvale"_s },
    };
    for (const Durum& d : tablo) {
        SCOPED_TRACE(d.cevap.toStdString());
        prompts.kayitlar.clear();
        if (d.bulunamadi)
            sunucu.yanitlar.remove("/dorvale/surumZil2.txt");
        else
            surum(d.cevap);
        elle();
        ASSERT_EQ(prompts.kayitlar.size(), 1);
        EXPECT_TRUE(prompts.kayitlar.first().metin.startsWith(d.metinBasi))
            << prompts.kayitlar.first().metin.toStdString();
        EXPECT_EQ(prompts.kayitlar.first().baslik, d.baslik);
        EXPECT_EQ(cikis, 0);
    }
}

TEST_F(GuncellemeTest, AboutBoxUpdatesANewerVersionOnYesOnly)
{
    surum(bizdenYeni().toUtf8());
    prompts.messageAnswers = { Prompts::No };
    elle();
    EXPECT_EQ(prompts.kayitlar.size(), 1);
    EXPECT_TRUE(shell.baslatilanlar.isEmpty());
    EXPECT_EQ(cikis, 0);

    // a leftover download in our cache folder is removed before the updater starts
    QDir().mkpath(ShellFolders::cache());
    QFile eski(ShellFolders::cache() + u"/Dorvale"_s);
    ASSERT_TRUE(eski.open(QIODevice::WriteOnly));
    eski.close();
    prompts.messageAnswers = { Prompts::Yes };
    elle();
    EXPECT_FALSE(QFile::exists(ShellFolders::cache() + u"/Dorvale"_s));
    EXPECT_TRUE(tivrelBasladi());
    EXPECT_EQ(cikis, 1);
}

// Run as the second account by the test below: the start-up check against a server that
// has a newer version, the answer "Evet" to any question; prints what it was told and did.
TEST(GuncellemeCocugu, StartUpCheck)
{
    if (qgetenv("DORVALE_IKINCI_HESAP").isEmpty())
        GTEST_SKIP() << "run by a test of two accounts only";
    test::YerelSunucu sunucu;
    sunucu.yanitlar["/dorvale/surumZil2.txt"] = { 200, bizdenYeni().toUtf8(), "text/plain" };
    sunucu.yanitlar["/dorvale/hatamesaji.txt"] = { 200, "no", "text/plain" };
    Baglam baglam;
    baglam.ayar.guncellemeAdresi = sunucu.adres();
    test::FakePrompts prompts;
    prompts.ownAnswers = { 8 };
    test::FakeShell shell;
    int cikis = 0;
    GuncellemeKontrolu k(baglam, prompts, shell, 5000, [&cikis] { ++cikis; });
    bool bitti = false;
    k.baslangicKontrolu([&] { bitti = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return bitti || cikis > 0; }, 10000));
    for (const auto& kayit : prompts.kayitlar)
        std::printf("KUTU:%s:%d:%s\n", kayit.tur.toUtf8().constData(), kayit.mask,
            QString(kayit.metin).replace(u'\n', u' ').replace(u'\r', u' ').toUtf8().constData());
    std::printf("BASLATILAN:%d\nCIKIS:%d\n", static_cast<int>(shell.baslatilanlar.size()), cikis);
    std::fflush(stdout);
}

// An account that cannot write the program folder (a pupil's or a teacher's on a school PC)
// is never offered the update, whose "Evet" would only end its bells: it is told once that a
// new version exists and who can install it.
TEST_F(GuncellemeTest, AnAccountThatCannotWriteTheProgramFolderIsToldWhoCanUpdate)
{
    test::IkinciHesap ikinci(ortam);
    if (const QString neden = ikinci.hazirla(); !neden.isEmpty())
        GTEST_SKIP() << neden.toStdString();
    const QString cikti = QString::fromUtf8(ikinci.calistir(u"GuncellemeCocugu.StartUpCheck"_s));
    QStringList kutular;
    for (const QString& satir : cikti.split(u'\n'))
        if (satir.startsWith(u"KUTU:"_s))
            kutular << satir;
    ASSERT_EQ(kutular.size(), 1) << cikti.toStdString();
    EXPECT_TRUE(kutular.first().startsWith(u"KUTU:own:2:Programın yeni sürümü mevcut."_s))
        << kutular.first().toStdString();
    EXPECT_TRUE(kutular.first().contains(QDir::toNativeSeparators(ortam.programKlasoru())));
    EXPECT_TRUE(kutular.first().contains(u"sahibi (root)"_s)) << kutular.first().toStdString();
    EXPECT_FALSE(kutular.first().contains(yerlesik));
    EXPECT_TRUE(cikti.contains(u"BASLATILAN:0\nCIKIS:0"_s)) << cikti.toStdString();

    // The owner of the folder is offered it as before.
    surum(bizdenYeni().toUtf8());
    soru("no");
    prompts.ownAnswers = { 8 };
    baslangic();
    EXPECT_EQ(sorular(), QStringList { yerlesik });
    EXPECT_TRUE(tivrelBasladi());
}

// A user and password written into a plain http address never cross the network: the
// start-up check asks the server without them, even when the server asks for a login.
TEST_F(GuncellemeTest, NoLoginGoesOutOverPlainHttp)
{
    sunucu.girisIste = true;
    baglam.ayar.guncellemeAdresi = sunucu.adres().replace(u"http://"_s, u"http://okul:gizli@"_s);
    surum(bizdenYeni().toUtf8());
    baslangic();
    ASSERT_FALSE(sunucu.istekMetinleri.isEmpty());
    for (const QByteArray& istek : sunucu.istekMetinleri) {
        EXPECT_FALSE(istek.toLower().contains("authorization")) << istek.constData();
        EXPECT_FALSE(istek.contains("gizli")) << istek.constData();
    }
    EXPECT_TRUE(sorular().isEmpty());
    EXPECT_EQ(cikis, 0);

    // The about box's check says why the server's answer did not come.
    prompts.kayitlar.clear();
    elle();
    ASSERT_EQ(prompts.kayitlar.size(), 1);
    EXPECT_EQ(prompts.kayitlar.first().metin, sifresizGirisMetni());
    // Without a login in the address the same refusal is a plain failure.
    prompts.kayitlar.clear();
    baglam.ayar.guncellemeAdresi = sunucu.adres();
    elle();
    ASSERT_EQ(prompts.kayitlar.size(), 1);
    EXPECT_EQ(prompts.kayitlar.first().metin, u"Lütfen internet bağlantınızı kontrol ederek yeniden deneyiniz."_s);
}

TEST_F(GuncellemeTest, TempCleanUpDeletesOnlyPlainFilesOfTheUsersOwnFolder)
{
    const QString bizim = ShellFolders::temp();
    ASSERT_FALSE(bizim.isEmpty());
    ASSERT_TRUE(bizim.startsWith(ortam.kok() + u"/run/"_s)) << bizim.toStdString();
    EXPECT_EQ(
        QFileInfo(bizim).permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
        QFileDevice::Permissions());
    QDir().mkpath(bizim + u"/alt"_s);
    auto yaz = [](const QString& yol) {
        QFile f(yol);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };
    yaz(bizim + u"/hatamesaji[1].txt"_s);
    yaz(bizim + u"/surumZIL2[1].txt"_s);
    yaz(bizim + u"/Zil.dat"_s);
    yaz(bizim + u"/notlar.txt"_s);
    yaz(bizim + u"/alt/zil.txt"_s);
    // a link named like a server text points at the school's database
    ASSERT_TRUE(QFile::link(Database::dosyaYolu(), bizim + u"/zil.db"_s));

    surum("no");
    baslangic();

    EXPECT_FALSE(QFile::exists(bizim + u"/hatamesaji[1].txt"_s));
    EXPECT_FALSE(QFile::exists(bizim + u"/surumZIL2[1].txt"_s));
    EXPECT_FALSE(QFile::exists(bizim + u"/Zil.dat"_s));
    EXPECT_TRUE(QFile::exists(bizim + u"/notlar.txt"_s));
    EXPECT_TRUE(QFile::exists(bizim + u"/alt/zil.txt"_s));
    EXPECT_TRUE(QFileInfo(Database::dosyaYolu()).isFile());
}

// Another account places links where the program keeps its temporary files: at the old
// predictable name in the shared temporary folder, or in place of the user's own folder.
// The start-up check's clean-up deletes nothing of the program's data through them.
TEST_F(GuncellemeTest, TempCleanUpFollowsNoLinkPlacedByAnotherAccount)
{
    const QString paylasilan = ortam.kok() + u"/tmp"_s;
    QDir().mkpath(paylasilan);
    const QByteArray eskiTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", paylasilan.toUtf8());
    const QString veri = ortam.programKlasoru() + u"/data"_s;
    for (const char* ek : { "-wal", "-shm" }) {
        QFile f(Database::dosyaYolu() + QLatin1StringView(ek));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QFile::link(veri, paylasilan + u"/vantoro-dorvale-"_s + qEnvironmentVariable("USER", u"user"_s)));
    ASSERT_TRUE(QFile::link(veri, ortam.kok() + u"/run/dorvale-gecici"_s));
    EXPECT_TRUE(ShellFolders::temp().isEmpty());

    surum("no");
    baslangic();

    for (const char* ek : { "", "-wal", "-shm" })
        EXPECT_TRUE(QFile::exists(Database::dosyaYolu() + QLatin1StringView(ek))) << ek;

    // a folder of the right name that others may write is not the user's own either
    QFile::remove(ortam.kok() + u"/run/dorvale-gecici"_s);
    QDir().mkpath(ortam.kok() + u"/run/dorvale-gecici"_s);
    QFile::setPermissions(ortam.kok() + u"/run/dorvale-gecici"_s, QFileDevice::Permissions(0x7777));
    EXPECT_TRUE(ShellFolders::temp().isEmpty());
    if (eskiTmp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", eskiTmp);
}

} // namespace
