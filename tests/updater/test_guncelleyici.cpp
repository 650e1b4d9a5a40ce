// The update procedure against a local HTTP server, with scripted boxes and a recorded shell.
#include "desktopshell.hpp"
#include "fakeprompts.hpp"
#include "fakeshell.hpp"
#include "guncelleyici.hpp"
#include "internetfile.hpp"
#include "testanahtari.hpp"
#include "testortami.hpp"
#include "varsayilanadresler.hpp"
#include "yerelsunucu.hpp"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace Qt::StringLiterals;
using dorvale::Guncelleyici;
using dorvale::Prompts;
using dorvale::test::bekle;
using dorvale::test::FakePrompts;
using dorvale::test::FakeShell;
using dorvale::test::TestAnahtari;
using dorvale::test::YerelSunucu;

namespace {

using Asama = Guncelleyici::Asama;

// A file that is missing, cannot be opened or is a folder reads as empty, the same as an empty
// file. Comparing with a text that isn't empty therefore also proves that the file is there.
QByteArray dosyaOku(const QString& yol)
{
    QFile f(yol);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns void because ASSERT_TRUE needs it. A failed open ends only this helper, not the test
// that called it. Old content is cut off first, and with no `izin` given the permissions stay as
// the system sets them.
void dosyaYaz(const QString& yol, const QByteArray& veri, QFile::Permissions izin = {})
{
    QFile f(yol);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(veri);
    f.close();
    if (izin)
        f.setPermissions(izin);
}

// Start of the box for a failed download; the tests append the cause to it and compare the whole
// text, line break included.
const QString kIndirmeHatasi = u"Dosya İndirme Hatası Oluştu:\n"_s;

// Fixture for the tests here. Its members are public because the table tests change them through a
// plain GuncelleyiciTest& inside lambdas; protected members could not be reached that way from the
// class that TEST_F derives.
class GuncelleyiciTest : public dorvale::test::OrtamliTest {
public:
    // Runs before each test, and the table tests call it again for each row. Whatever a row can
    // change, whether a server resource, a file, the key or a record, has to be put back here, or
    // it leaks into the next row.
    void SetUp() override
    {
        // The old updater goes first, so that it cannot signal or write while the records and
        // files below are being reset. The next g() builds a new one.
        g_.reset();
        bitisKodu = -1;
        prompts.kayitlar.clear();
        shell->baslatilanlar.clear();
        sunucu.istekler.clear();
        imzaAnahtari.clear();
        // Left uninitialized because the loop below fills each byte. The fixed seed gives the same
        // 10000 bytes on each run, with values from 0 to 255, so the program also holds zero bytes
        // and line ends.
        program = QByteArray(10000, Qt::Uninitialized);
        QRandomGenerator r(7);
        for (auto& c : program)
            c = static_cast<char>(r.bounded(256));
        // Inserting whole new resources also drops the fault settings that an earlier row left on
        // them, such as `dur` or `gecici503`. The same holds for the text files below.
        yayinla(program, anahtar.imzala(program));
        sunucu.kaynaklar.insert("/dorvale/surumZil2.txt", metin("v.2.7.0"));
        sunucu.kaynaklar.insert("/dorvale/hatamesaji.txt", metin("no"));
        // This text names the program file: the updater reads it and then asks for
        // /dorvale/Dorvale_v27 and the same name with .sig. It must match the names used in
        // yayinla().
        sunucu.kaynaklar.insert("/dorvale/zildosya2.txt", metin("Dorvale_v27"));

        klasor = ortam.programKlasoru();
        // The three contents differ from each other and from `program`, so a test can tell which
        // file ended up where. The installed one is executable, as the replaced one must be too.
        dosyaYaz(yol(u"Dorvale"_s), "calisan surum", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        dosyaYaz(yol(u"Dorvale_eski"_s), "onceki surum");
        onbellek = ortam.kok() + u"/cache/Vantoro"_s;
        QDir().mkpath(onbellek);
        dosyaYaz(onbellek + u"/Dorvale"_s, "onbellekte");
        // A download left by the previous row would otherwise look like one made by this row.
        QFile::remove(yol(u"dorvale_down"_s));
    }

    static YerelSunucu::Kaynak metin(const QByteArray& govde)
    {
        YerelSunucu::Kaynak k;
        k.govde = govde;
        return k;
    }
    // Publishes the program with any signature, matching or not. A test that changes `program`
    // must call this again, since the server holds its own resources and the signature covers the
    // exact bytes.
    void yayinla(const QByteArray& veri, const QByteArray& imza)
    {
        sunucu.kaynaklar.insert("/dorvale/Dorvale_v27", metin(veri));
        sunucu.kaynaklar.insert("/dorvale/Dorvale_v27.sig", metin(imza));
    }
    QString yol(const QString& ad) const { return QDir(klasor).filePath(ad); }

    // Builds the updater on first use, so a test can still change `imzaAnahtari`, or put its own
    // updater into `g_`, before the first call. A key set after that call has no effect. Tests
    // that fill `g_` themselves get neither Form_Load nor the connection to `bitir`.
    Guncelleyici& g()
    {
        if (!g_) {
            dorvale::GuncelleyiciAyarlari a;
            // The extra slash checks that the address works with one at its end; the test that
            // starts a real program passes it without.
            a.sunucuAdresi = sunucu.adres() + u"/"_s;
            // The blanks around the address are deliberate: TheLinkOpensTheFullSetupAddress
            // expects them to be gone.
            a.tamKurulumAdresi = u"  https://www.vantoro.com.tr/download/VantoroDorvale.exe "_s;
            a.imzaAnahtari = imzaAnahtari.isEmpty() ? anahtar.acikAnahtar() : imzaAnahtari;
            g_ = std::make_unique<Guncelleyici>(prompts, *shell, a, klasor);
            g_->setZamanAsimi(3000);
            // The connection ends with the updater, so a reset updater can no longer change
            // `bitisKodu`.
            QObject::connect(g_.get(), &Guncelleyici::bitir, [this](int kod) { bitisKodu = kod; });
            g_->Form_Load();
        }
        return *g_;
    }
    // Presses "Şimdi Yükselt" and waits until the procedure rests.
    void yukselt()
    {
        g().basla_Click();
        // Rest means ended, back at Hazir, or stopped at Hatali. basla_Click() has to leave Hazir
        // before it returns, or this wait would be over at once. A timeout ends only this helper,
        // so the checks in the test still run.
        ASSERT_TRUE(
            bekle([this] { return bitisKodu >= 0 || g().asama() == Asama::Hazir || g().asama() == Asama::Hatali; }));
    }
    // Buttons at rest: start and close can be used, cancel cannot.
    void dugmelerHazir()
    {
        EXPECT_TRUE(g().gorunum().basla);
        EXPECT_FALSE(g().gorunum().btniptal);
        EXPECT_TRUE(g().gorunum().cmdClose);
    }
    // The exact opposite of dugmelerHazir(). It holds during a run and also after a failed
    // download, where cancel is the way back to Hazir.
    void dugmelerMesgul()
    {
        EXPECT_FALSE(g().gorunum().basla);
        EXPECT_TRUE(g().gorunum().btniptal);
        EXPECT_FALSE(g().gorunum().cmdClose);
    }
    // The installed program and its backup are as before; nothing was started while the
    // updater runs, and the unchanged program once the updater has ended (`bitti`).
    void kurulumDokunulmadi(bool bitti = false)
    {
        EXPECT_EQ(dosyaOku(yol(u"Dorvale"_s)), "calisan surum");
        EXPECT_EQ(dosyaOku(yol(u"Dorvale_eski"_s)), "onceki surum");
        if (bitti) {
            // Stops here on any other count, because the lines below read the first entry.
            ASSERT_EQ(shell->baslatilanlar.size(), 1);
            EXPECT_EQ(shell->baslatilanlar[0].first, yol(u"Dorvale"_s));
            EXPECT_TRUE(shell->baslatilanlar[0].second.isEmpty());
        } else {
            EXPECT_TRUE(shell->baslatilanlar.isEmpty());
            EXPECT_EQ(bitisKodu, -1);
        }
    }

    // The order of these members matters. They are destroyed from the last to the first, so `g_`
    // goes before the boxes, the shell and the server it works with, and `sahteKabuk` must stand
    // before `shell`, which is taken from it.
    YerelSunucu sunucu;
    TestAnahtari anahtar;
    // Empty stands for the public half of `anahtar`; any other text is handed to the updater as it
    // is.
    QString imzaAnahtari;
    QByteArray program;
    QString klasor;
    QString onbellek;
    FakePrompts prompts;
    std::unique_ptr<FakeShell> sahteKabuk = std::make_unique<FakeShell>();
    FakeShell* shell = sahteKabuk.get();
    // -1 until the updater signals `bitir`; the runs here end with 0.
    int bitisKodu = -1;
    std::unique_ptr<Guncelleyici> g_;
};

TEST_F(GuncelleyiciTest, DownloadsVerifiesKeepsTheBackupReplacesAndStartsTheProgram)
{
    dugmelerHazir();
    // The flag that a cancel turns off, as the cancel test checks. It starts on.
    EXPECT_TRUE(g().dosyaKalsin());
    // gorunumDegisti also comes for changes that leave the status text alone, such as progress.
    // Only a text that differs from the last one is recorded, so the list shows the order of the
    // steps and not the number of signals.
    QList<QString> gorulenDurumlar;
    QObject::connect(&g(), &Guncelleyici::gorunumDegisti, [&] {
        if (gorulenDurumlar.isEmpty() || gorulenDurumlar.last() != g().gorunum().durum)
            gorulenDurumlar << g().gorunum().durum;
    });
    yukselt();

    EXPECT_EQ(bitisKodu, 0);
    EXPECT_EQ(dosyaOku(yol(u"Dorvale"_s)), program);
    // The backup holds the program that was just replaced; the older backup is overwritten.
    EXPECT_EQ(dosyaOku(yol(u"Dorvale_eski"_s)), "calisan surum");
    EXPECT_FALSE(QFile::exists(yol(u"dorvale_down"_s)));
    EXPECT_TRUE(QFileInfo(yol(u"Dorvale"_s)).permissions() & QFile::ExeOwner);
    EXPECT_FALSE(QFile::exists(onbellek + u"/Dorvale"_s)) << "the cached program file is deleted first";
    // Only the program files: no temporary files are left behind.
    EXPECT_EQ(QDir(klasor).entryList(QDir::Files | QDir::Hidden | QDir::System),
        (QStringList { u"Dorvale"_s, u"Dorvale_eski"_s }));

    ASSERT_EQ(shell->baslatilanlar.size(), 1);
    EXPECT_EQ(shell->baslatilanlar[0].first, yol(u"Dorvale"_s));
    EXPECT_TRUE(shell->baslatilanlar[0].second.isEmpty());

    ASSERT_EQ(prompts.kayitlar.size(), 1);
    EXPECT_EQ(
        prompts.kayitlar[0].metin, u"Güncelleştirme İşlemi Tamamlandı. Programınız Şimdi Yeniden Başlatılacak."_s);
    EXPECT_EQ(prompts.kayitlar[0].baslik, u"Vantoro"_s);
    EXPECT_EQ(prompts.kayitlar[0].icon, Prompts::Icon::Information);

    EXPECT_EQ(gorulenDurumlar,
        (QList<QString> { u"İnternet bağlantınız kontrol ediliyor"_s, u"Dosya İndiriliyor Lütfen Bekleyiniz"_s,
            u"Güncelleme başarıyla tamamlandı"_s }));
    // The maximum is the size of the published program, 10000 bytes, so the full bar reads 10000
    // of 10000, or 100%.
    EXPECT_EQ(g().gorunum().pbarMax, 10000);
    EXPECT_EQ(g().gorunum().pbarDeger, 10000);
    EXPECT_EQ(g().gorunum().pbarMetin, u"100%"_s);

    // One clean run makes exactly these five requests, each once: version, name, size, program and
    // signature.
    EXPECT_EQ(sunucu.sayi("GET", "/dorvale/surumZil2.txt"), 1);
    EXPECT_EQ(sunucu.sayi("GET", "/dorvale/zildosya2.txt"), 1);
    EXPECT_EQ(sunucu.sayi("HEAD", "/dorvale/Dorvale_v27"), 1);
    EXPECT_EQ(sunucu.sayi("GET", "/dorvale/Dorvale_v27"), 1);
    EXPECT_EQ(sunucu.sayi("GET", "/dorvale/Dorvale_v27.sig"), 1);
}

// Uses the real shell instead of the recorded one. The published program is a script that writes
// the number of its arguments into a file, so "0" and a line end prove both that it ran and that
// it was given none.
TEST_F(GuncelleyiciTest, TheInstalledProgramReallyStartsFromTheProgramFolder)
{
    const QString isaret = ortam.kok() + u"/basladi"_s;
    program = "#!/bin/sh\necho \"$#\" > '" + isaret.toUtf8() + "'\n";
    // The script replaces the random bytes of SetUp(), so it needs a signature of its own.
    yayinla(program, anahtar.imzala(program));
    dorvale::DesktopShell gercek;
    dorvale::GuncelleyiciAyarlari a;
    a.sunucuAdresi = sunucu.adres();
    a.imzaAnahtari = anahtar.acikAnahtar();
    Guncelleyici guncelleyici(prompts, gercek, a, klasor);
    bool bitti = false;
    QObject::connect(&guncelleyici, &Guncelleyici::bitir, [&] { bitti = true; });
    guncelleyici.basla_Click();
    ASSERT_TRUE(bekle([&] { return bitti; }));
    // The started program runs as a process of its own and may write its file after the updater
    // has ended, hence a second wait.
    ASSERT_TRUE(bekle([&] { return dosyaOku(isaret) == "0\n"; })) << "started without arguments";
}

TEST_F(GuncelleyiciTest, AFileThatFailsVerificationIsNeverInstalled)
{
    // `hazirla` spoils one thing after SetUp() and before the first g(), which is why a broken key
    // can still be set there. `neden` is the cause shown after the common first line of the box.
    struct Durum {
        const char* ad;
        std::function<void(GuncelleyiciTest&)> hazirla;
        QString neden;
    };
    // Each way for the signature to fail gives its own text: wrong, absent (the server has no such
    // file) or not fetched. A single 503 is enough for the last, so the signature is not asked for
    // a second time, unlike the version text.
    const QList<Durum> durumlar = {
        { "signature of other bytes",
            [](GuncelleyiciTest& t) { t.yayinla(t.program, t.anahtar.imzala("baska bir dosya")); },
            u"İndirilen dosyanın imzası geçersiz."_s },
        { "signature missing on the server",
            [](GuncelleyiciTest& t) { t.sunucu.kaynaklar.remove("/dorvale/Dorvale_v27.sig"); },
            u"İndirilen dosyanın imzası sunucuda bulunamadı."_s },
        { "signature file cut short",
            [](GuncelleyiciTest& t) { t.yayinla(t.program, t.anahtar.imzala(t.program).left(40)); },
            u"İndirilen dosyanın imzası geçersiz."_s },
        { "signature cannot be fetched",
            [](GuncelleyiciTest& t) { t.sunucu.kaynaklar["/dorvale/Dorvale_v27.sig"].gecici503 = 1; },
            u"İndirilen dosyanın imzası alınamadı."_s },
        { "signed with another key",
            [](GuncelleyiciTest& t) {
                // Signs the right bytes with a key the updater was not given, so only the key is
                // at fault.
                TestAnahtari baska;
                t.yayinla(t.program, baska.imzala(t.program));
            },
            u"İndirilen dosyanın imzası geçersiz."_s },
        { "the key setting is broken", [](GuncelleyiciTest& t) { t.imzaAnahtari = u"bozuk"_s; },
            u"Güncelleme anahtarı geçersiz; indirilen dosya doğrulanamadı."_s },
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // The test framework calls SetUp() once per test, not per row; without this call a row
        // would inherit the spoiled server and the boxes of the row before.
        SetUp();
        d.hazirla(*this);
        yukselt();

        EXPECT_EQ(g().asama(), Asama::Hatali);
        ASSERT_EQ(prompts.kayitlar.size(), 1);
        EXPECT_EQ(prompts.kayitlar[0].metin, kIndirmeHatasi + d.neden);
        EXPECT_EQ(prompts.kayitlar[0].baslik, u"Project1"_s);
        EXPECT_EQ(prompts.kayitlar[0].icon, Prompts::Icon::Exclamation);
        // A complete download that fails verification is deleted, while one that broke off in
        // transfer is kept.
        EXPECT_FALSE(QFile::exists(yol(u"dorvale_down"_s)));
        kurulumDokunulmadi();
        dugmelerMesgul();

        // The updater waits for " İptal", which returns it to Ready.
        g().btniptal_Click();
        EXPECT_EQ(g().asama(), Asama::Hazir);
        dugmelerHazir();
        // Ending it without an install gives the school its unchanged program back, once.
        g().cmdClose_Click();
        g().Form_QueryUnload();
        EXPECT_EQ(bitisKodu, 0);
        kurulumDokunulmadi(true);
    }
}

TEST_F(GuncelleyiciTest, AMissingProgramFileIsADownloadErrorThatTouchesNothing)
{
    sunucu.kaynaklar.remove("/dorvale/Dorvale_v27");
    // Stands in for an earlier download. It must survive, which shows that the target file is not
    // opened or emptied before the server is known to have the program.
    dosyaYaz(yol(u"dorvale_down"_s), "onceki indirme");
    yukselt();
    EXPECT_EQ(g().asama(), Asama::Hatali);
    EXPECT_EQ(prompts.metinler(), QStringList { kIndirmeHatasi + u"Could not find Url"_s });
    EXPECT_EQ(dosyaOku(yol(u"dorvale_down"_s)), "onceki indirme");
    kurulumDokunulmadi();
    dugmelerMesgul();
}

TEST_F(GuncelleyiciTest, NoServerShowsTheConnectionBoxesAndStaysReady)
{
    // Port 0 lets the system choose a free port. Closing the listener at once leaves a port where
    // nothing answers, so the connection is refused without a wait.
    QTcpServer kapali;
    ASSERT_TRUE(kapali.listen(QHostAddress::LocalHost, 0));
    const quint16 port = kapali.serverPort();
    kapali.close();
    dorvale::GuncelleyiciAyarlari a;
    a.sunucuAdresi = u"http://127.0.0.1:"_s + QString::number(port);
    a.imzaAnahtari = anahtar.acikAnahtar();
    // Set directly, so g() returns this updater and does not build its own. `bitir` is not
    // connected here, and yukselt() ends through the return to Hazir.
    g_ = std::make_unique<Guncelleyici>(prompts, *shell, a, klasor);
    yukselt();

    // Two boxes: the first from the failed connection, the second from the procedure that gives
    // up. A blank version text brings only the second, as AnyVersionTextGoesOnButABlankOne shows.
    ASSERT_EQ(prompts.kayitlar.size(), 2);
    EXPECT_EQ(prompts.kayitlar[0].metin,
        u"İletişim Kurulamadı. Lütfen tekrar deneyiniz. Problem devam ederse ürün "
        u"kodununu e-posta ile bayinize iletiniz."_s);
    EXPECT_EQ(prompts.kayitlar[0].baslik, u"Bağlantı Hatası"_s);
    EXPECT_EQ(prompts.kayitlar[1].metin, u"Lütfen internet bağlantınızı kontrol ederek yeniden deneyiniz."_s);
    EXPECT_EQ(prompts.kayitlar[1].baslik, u"Güncelleme Hatası"_s);
    EXPECT_EQ(prompts.kayitlar[1].icon, Prompts::Icon::Information);
    EXPECT_EQ(g().gorunum().durum, u"İnternet bağlantısı sağlanamadı"_s);
    EXPECT_EQ(g().asama(), Asama::Hazir);
    dugmelerHazir();
    kurulumDokunulmadi();
    // The cached program file is deleted in a successful update, but not when the server was never
    // reached.
    EXPECT_TRUE(QFile::exists(onbellek + u"/Dorvale"_s));
}

// A login written into a plain http server address is not sent; when the server asks for it,
// the school is told that, not that the connection failed.
TEST_F(GuncelleyiciTest, AServerAskingForALoginNotSentOverHttpIsNamed)
{
    sunucu.kaynaklar["/dorvale/surumZil2.txt"].kullanici = "okul:gizli";
    // Makes the server ask for the login on GET requests as well, so that fetching the version
    // text runs into it.
    sunucu.kaynaklar["/dorvale/surumZil2.txt"].getDeGiris = true;
    dorvale::GuncelleyiciAyarlari a;
    a.sunucuAdresi = sunucu.adres().replace(u"http://"_s, u"http://okul:gizli@"_s) + u"/"_s;
    a.imzaAnahtari = anahtar.acikAnahtar();
    g_ = std::make_unique<Guncelleyici>(prompts, *shell, a, klasor);
    g_->setZamanAsimi(3000);
    yukselt();

    ASSERT_FALSE(prompts.kayitlar.isEmpty());
    EXPECT_EQ(prompts.kayitlar[0].metin, dorvale::sifresizGirisMetni());
    EXPECT_EQ(prompts.kayitlar[0].baslik, u"Bağlantı Hatası"_s);
    // Goes through all boxes, because the general connection text must not follow the exact one
    // either.
    for (const auto& k : prompts.kayitlar)
        EXPECT_FALSE(k.metin.startsWith(u"İletişim Kurulamadı"_s)) << k.metin.toStdString();
    // Looks at each recorded request, so that a login sent on a later attempt would be found too.
    for (const auto& i : sunucu.istekler)
        EXPECT_FALSE(i.basliklar.contains("authorization"));
    EXPECT_EQ(g().asama(), Asama::Hazir);
    kurulumDokunulmadi();
}

TEST_F(GuncelleyiciTest, TheVersionTextIsFetchedTwiceBeforeGivingUp)
{
    // The first answer is a 503 and the next one is normal, so two GETs are counted and the update
    // goes through.
    sunucu.kaynaklar["/dorvale/surumZil2.txt"].gecici503 = 1;
    yukselt();
    EXPECT_EQ(sunucu.sayi("GET", "/dorvale/surumZil2.txt"), 2);
    EXPECT_EQ(prompts.kayitlar.size(), 1) << "only the completion box";
    EXPECT_EQ(bitisKodu, 0);
    EXPECT_EQ(dosyaOku(yol(u"Dorvale"_s)), program);
}

// The text serves only as a sign that the server answers. It is not compared with the running
// version, and even an HTML page is accepted; blanks alone count as no answer and stop the update
// before the name is asked for.
TEST_F(GuncelleyiciTest, AnyVersionTextGoesOnButABlankOne)
{
    struct Durum {
        QByteArray metin;
        bool devam;
    };
    const Durum durumlar[] = {
        { "no", true },
        { "v.2.6.0", true }, // the same as the running program: no comparison
        { "<html><body>v.2.7.0</body></html>", true },
        { "   ", false },
        { "", false },
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.metin.toStdString());
        SetUp();
        sunucu.kaynaklar["/dorvale/surumZil2.txt"].govde = d.metin;
        yukselt();
        if (d.devam) {
            EXPECT_EQ(bitisKodu, 0);
            EXPECT_EQ(dosyaOku(yol(u"Dorvale"_s)), program);
        } else {
            EXPECT_EQ(prompts.metinler(),
                QStringList { u"Lütfen internet bağlantınızı kontrol ederek yeniden deneyiniz."_s });
            EXPECT_EQ(sunucu.sayi("GET", "/dorvale/zildosya2.txt"), 0);
            EXPECT_EQ(g().asama(), Asama::Hazir);
            kurulumDokunulmadi();
        }
    }
}

TEST_F(GuncelleyiciTest, AProgramNameThatCannotBeFetchedSaysSoAndReturnsToReady)
{
    struct Durum {
        const char* ad;
        std::function<void(GuncelleyiciTest&)> hazirla;
        QString neden;
        // Counted at the server, so it includes a request that the network layer repeats by
        // itself.
        int istek; // GETs of the name file: the updater asks once
    };
    // In the last row `bozukYanit` is 10, more than the two requests sent, so the repeated one
    // fails as well and the error reaches the updater.
    const QList<Durum> durumlar = {
        { "name file missing", [](GuncelleyiciTest& t) { t.sunucu.kaynaklar.remove("/dorvale/zildosya2.txt"); },
            u"Sunucunun yanıtı: HTTP 404"_s, 1 },
        { "server error", [](GuncelleyiciTest& t) { t.sunucu.kaynaklar["/dorvale/zildosya2.txt"].gecici503 = 1; },
            u"Sunucunun yanıtı: HTTP 503"_s, 1 },
        // The network layer itself sends a request once more on a connection closed unanswered.
        { "connection dropped",
            [](GuncelleyiciTest& t) { t.sunucu.kaynaklar["/dorvale/zildosya2.txt"].bozukYanit = 10; },
            u"Sunucuya ulaşılamadı."_s, 2 },
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        SetUp();
        // A file from an earlier download, which must stay untouched because the run stops before
        // any transfer.
        dosyaYaz(yol(u"dorvale_down"_s), "onceki indirme");
        d.hazirla(*this);
        yukselt();
        ASSERT_EQ(prompts.kayitlar.size(), 1);
        EXPECT_EQ(prompts.kayitlar[0].metin,
            u"Güncel programın dosya adı sunucudan alınamadı.\n"_s + d.neden
                + u"\nLütfen internet bağlantınızı kontrol ederek yeniden deneyiniz."_s);
        EXPECT_EQ(prompts.kayitlar[0].baslik, u"Güncelleme Hatası"_s);
        EXPECT_EQ(g().gorunum().durum, u"Program dosyasının adı alınamadı"_s);
        EXPECT_EQ(g().asama(), Asama::Hazir);
        dugmelerHazir();
        EXPECT_EQ(sunucu.sayi("GET", "/dorvale/zildosya2.txt"), d.istek) << "one attempt, no second one";
        EXPECT_EQ(sunucu.sayi("GET", "/dorvale/Dorvale_v27"), 0);
        EXPECT_EQ(dosyaOku(yol(u"dorvale_down"_s)), "onceki indirme");
        kurulumDokunulmadi();
    }
}

TEST_F(GuncelleyiciTest, TheServersFileNameMustBeAPlainFileName)
{
    struct Durum {
        QByteArray ad;
        bool gecerli;
    };
    // The name becomes part of a request path, so whatever could lead elsewhere is refused:
    // separators, two dots in a row, percent signs that could hide a slash, and ? or #, which
    // would end the path. Blanks at the ends are dropped, but a line end is not: "Dorvale_v27"
    // with a newline is refused, not trimmed.
    const Durum durumlar[] = {
        { "../Dorvale_v27", false },
        { "eski/Dorvale_v27", false },
        { "/dorvale/Dorvale_v27", false },
        { "eski\\Dorvale_v27", false },
        { "..", false },
        { ".", false },
        { "Dorvale..v27", false },
        { "Dorvale_v27\n", false },
        { "Dorvale_v27\r\n", false },
        { "Dorvale\tv27", false },
        { "Dorvale_v27\x7f", false },
        { "Dorvale_v27\xc2\x85", false }, // a control character beyond ASCII
        { "Dorvale_v27?surum=2", false },
        { "Dorvale_v27#", false },
        { "..%2fDorvale_v27", false },
        { "Dorvale_v27%2F", false },
        { "", false },
        { "   ", false },
        { "  Dorvale_v27 ", true }, // blanks around the name are dropped
        { "Dorvale_v27", true },
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad.toStdString());
        SetUp();
        sunucu.kaynaklar["/dorvale/zildosya2.txt"].govde = d.ad;
        dosyaYaz(yol(u"dorvale_down"_s), "onceki indirme");
        yukselt();
        if (d.gecerli) {
            EXPECT_EQ(bitisKodu, 0);
            EXPECT_EQ(dosyaOku(yol(u"Dorvale"_s)), program);
            // A valid name ends in an install, so the checks below for a stopped run do not apply.
            continue;
        }
        ASSERT_EQ(prompts.kayitlar.size(), 1);
        EXPECT_EQ(prompts.kayitlar[0].metin,
            u"Sunucunun bildirdiği program dosyası adı geçersiz; güncelleme durduruldu. Lütfen daha sonra yeniden "
            u"deneyiniz."_s);
        EXPECT_EQ(prompts.kayitlar[0].baslik, u"Güncelleme Hatası"_s);
        EXPECT_EQ(prompts.kayitlar[0].icon, Prompts::Icon::Exclamation);
        EXPECT_EQ(g().gorunum().durum, u"Güncelleme durduruldu"_s);
        EXPECT_EQ(g().asama(), Asama::Hazir);
        dugmelerHazir();
        // Nothing past the name was asked for, and nothing was touched.
        EXPECT_EQ(sunucu.istekler.size(), 2);
        EXPECT_EQ(dosyaOku(yol(u"dorvale_down"_s)), "onceki indirme");
        kurulumDokunulmadi();
    }
}

class IptalTest : public GuncelleyiciTest {
protected:
    // Starts an update whose transfer stalls after 4096 bytes.
    void takilanIndirme()
    {
        // The server sends 4096 of the 10000 bytes and then stays silent with the connection open.
        sunucu.kaynaklar["/dorvale/Dorvale_v27"].dur = 4096;
        g().basla_Click();
        // Waits for the exact count, so the tests know how large the partial file is. yukselt()
        // would not do here, as it waits for a rest. What follows must come before the time limit
        // from g() turns the stall into a failure.
        ASSERT_TRUE(bekle([this] { return g().gorunum().pbarDeger == 4096; }));
        // 4096 of 10000 is 40.96%, and the text shows the whole part, not the rounded 41%.
        EXPECT_EQ(g().gorunum().pbarMetin, u"40%"_s);
        dugmelerMesgul();
    }
};

// The cancel itself leaves the 4096 bytes on disk and only turns dosyaKalsin() off; the file is
// deleted later, in Form_QueryUnload().
TEST_F(IptalTest, CancelMidDownloadThenTheCloseBoxDeletesThePartialFile)
{
    takilanIndirme();
    g().btniptal_Click();
    EXPECT_FALSE(g().ctlIFile().calisiyor());
    ASSERT_EQ(prompts.kayitlar.size(), 1);
    EXPECT_EQ(prompts.kayitlar[0].metin, u"Güncelleme iptal edildi"_s);
    EXPECT_EQ(prompts.kayitlar[0].baslik, u"Vantoro"_s);
    EXPECT_EQ(prompts.kayitlar[0].icon, Prompts::Icon::Exclamation);
    EXPECT_EQ(g().gorunum().durum, u"Güncelleme iptal edildi"_s);
    EXPECT_EQ(g().gorunum().pbarDeger, 0);
    EXPECT_TRUE(g().gorunum().pbarMetin.isEmpty());
    EXPECT_FALSE(g().dosyaKalsin());
    dugmelerHazir();
    EXPECT_EQ(QFileInfo(yol(u"dorvale_down"_s)).size(), 4096);

    g().Form_QueryUnload();
    EXPECT_FALSE(QFile::exists(yol(u"dorvale_down"_s)));
    kurulumDokunulmadi(true);
}

// The close button, unlike the close box, does not delete the partial file, although the cancel
// before it was the same.
TEST_F(IptalTest, CancelThenKapatKeepsThePartialFile)
{
    takilanIndirme();
    g().btniptal_Click();
    g().cmdClose_Click();
    EXPECT_EQ(bitisKodu, 0);
    EXPECT_EQ(QFileInfo(yol(u"dorvale_down"_s)).size(), 4096);
    kurulumDokunulmadi(true);
}

// Closing in mid-transfer needs no cancel first: it stops the transfer, deletes the file, shows no
// box and still starts the installed program.
TEST_F(IptalTest, TheCloseBoxDuringTheTransferStopsItAndDeletesTheFile)
{
    takilanIndirme();
    g().Form_QueryUnload();
    EXPECT_FALSE(g().ctlIFile().calisiyor());
    EXPECT_FALSE(QFile::exists(yol(u"dorvale_down"_s)));
    EXPECT_TRUE(prompts.kayitlar.isEmpty());
    kurulumDokunulmadi(true);
}

TEST_F(IptalTest, UpdatingAgainAfterACancelStartsOverAndInstalls)
{
    takilanIndirme();
    g().btniptal_Click();
    // Lifts the stall, so the second transfer can run to its end.
    sunucu.kaynaklar["/dorvale/Dorvale_v27"].dur = -1;
    yukselt();
    EXPECT_EQ(bitisKodu, 0);
    EXPECT_EQ(dosyaOku(yol(u"Dorvale"_s)), program);
    // The second run begins again with the version text, one GET for each run. The size is kept
    // from the first run, hence a single HEAD.
    EXPECT_EQ(sunucu.sayi("GET", "/dorvale/surumZil2.txt"), 2);
    EXPECT_EQ(sunucu.sayi("HEAD", "/dorvale/Dorvale_v27"), 1) << "the size learned first still applies";
}

TEST_F(IptalTest, ACancelWhileTheNameIsFetchedStartsNoTransfer)
{
    sunucu.kaynaklar["/dorvale/zildosya2.txt"].dur = 0; // the answer never comes
    g().basla_Click();
    ASSERT_TRUE(bekle([this] { return g().asama() == Asama::DosyaAdiOkunuyor; }));
    dugmelerMesgul();
    g().btniptal_Click();
    dugmelerHazir();
    // The wait is expected to run out. It gives a late answer time to start a transfer, and a HEAD
    // for the program would be its first sign.
    EXPECT_FALSE(bekle([this] { return sunucu.sayi("HEAD", "/dorvale/Dorvale_v27") > 0; }, 300));
    EXPECT_EQ(g().asama(), Asama::Hazir);
}

TEST_F(GuncelleyiciTest, TransferFailuresLeaveTheUpdaterWaitingForCancel)
{
    struct Durum {
        const char* ad;
        std::function<void(YerelSunucu::Kaynak&)> hazirla;
        // Size of the partial file after the failure.
        qint64 dosyada;
    };
    // In the last row HEAD announces 12000 bytes but the program has 10000. All of them arrive,
    // and the transfer still counts as failed because 2000 are missing.
    const QList<Durum> durumlar = {
        { "connection closed mid-file", [](YerelSunucu::Kaynak& k) { k.kes = 5000; }, 5000 },
        { "server stalls", [](YerelSunucu::Kaynak& k) { k.dur = 3000; }, 3000 },
        { "fewer bytes than announced", [](YerelSunucu::Kaynak& k) { k.headUzunluk = 12000; }, 10000 },
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        SetUp();
        d.hazirla(sunucu.kaynaklar["/dorvale/Dorvale_v27"]);
        // Must come after hazirla and through g(), which sets 3000 when it builds the updater. The
        // shorter limit lets the stalled row fail sooner.
        g().setZamanAsimi(400);
        yukselt();
        EXPECT_EQ(g().asama(), Asama::Hatali);
        EXPECT_EQ(prompts.metinler(), QStringList { kIndirmeHatasi + u"Could not read Url"_s });
        EXPECT_EQ(QFileInfo(yol(u"dorvale_down"_s)).size(), d.dosyada) << "holds what arrived";
        dugmelerMesgul();
        kurulumDokunulmadi();
        // The close box after a failure keeps what arrived, and starts the unchanged program.
        g().Form_QueryUnload();
        // The file is deleted after a cancel or during a transfer, not after a failure.
        EXPECT_TRUE(QFile::exists(yol(u"dorvale_down"_s)));
        kurulumDokunulmadi(true);
    }
}

TEST_F(GuncelleyiciTest, WithoutAnAnnouncedLengthNoProgressIsShown)
{
    auto& k = sunucu.kaynaklar["/dorvale/Dorvale_v27"];
    // Takes the length from both answers, the one to HEAD and the one to GET, so the updater
    // cannot learn the size from either.
    k.headUzunluk = -1;
    k.uzunlukYok = true;
    QStringList durumlar;
    // Records the status during the transfer. With no size known it keeps the text of the
    // connection check and the bar stays at 0, yet the install goes through.
    QObject::connect(&g(), &Guncelleyici::gorunumDegisti, [&] {
        if (g().asama() == Asama::Indiriliyor)
            durumlar << g().gorunum().durum;
    });
    yukselt();
    EXPECT_EQ(bitisKodu, 0);
    EXPECT_EQ(dosyaOku(yol(u"Dorvale"_s)), program);
    EXPECT_EQ(g().gorunum().pbarDeger, 0);
    EXPECT_TRUE(g().gorunum().pbarMetin.isEmpty());
    for (const QString& d : durumlar)
        EXPECT_EQ(d, u"İnternet bağlantınız kontrol ediliyor"_s);
}

TEST_F(GuncelleyiciTest, AFailedReplaceKeepsTheOldProgramAndSaysSo)
{
    // Once the download is in, no file may grow past 5000 bytes: the backup (13 bytes) is
    // written, the new program (10000 bytes) cannot be.
    struct rlimit onceki { };
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &onceki), 0);
    // Writing past the limit raises SIGXFSZ, which ends the process by default. Ignored, it turns
    // into an ordinary write error that the updater can report.
    const auto eskiSinyal = std::signal(SIGXFSZ, SIG_IGN);
    // The limit is set at this moment because the download, 10000 bytes itself, would not fit
    // under it. `onceki` is captured by value.
    QObject::connect(&g().ctlIFile(), &dorvale::InternetFile::DownloadComplete, [onceki] {
        struct rlimit sinir = onceki;
        // Only the soft limit is lowered; the hard one stays, so the old value can be restored
        // without special rights.
        sinir.rlim_cur = 5000;
        ::setrlimit(RLIMIT_FSIZE, &sinir);
    });
    // The limit holds for the whole test process, so it is lifted right after the run and before
    // any check. A failed ASSERT inside yukselt() returns here and does not skip that.
    yukselt();
    ::setrlimit(RLIMIT_FSIZE, &onceki);
    std::signal(SIGXFSZ, eskiSinyal);

    EXPECT_EQ(bitisKodu, 0);
    EXPECT_EQ(dosyaOku(yol(u"Dorvale"_s)), "calisan surum") << "the old one stays as it was";
    // The backup step had already succeeded, so both names now hold the program that was
    // installed.
    EXPECT_EQ(dosyaOku(yol(u"Dorvale_eski"_s)), "calisan surum");
    EXPECT_EQ(QDir(klasor).entryList(QDir::Files | QDir::Hidden | QDir::System),
        (QStringList { u"Dorvale"_s, u"Dorvale_eski"_s }))
        << "no temporary file and no download left";
    ASSERT_EQ(prompts.kayitlar.size(), 1);
    EXPECT_TRUE(prompts.kayitlar[0].metin.startsWith(
        u"Program dosyası güncellenemedi. Programın önceki sürümü yeniden başlatılacak.\n"_s));
    EXPECT_EQ(prompts.kayitlar[0].baslik, u"Güncelleme Hatası"_s);
    EXPECT_NE(g().gorunum().durum, u"Güncelleme başarıyla tamamlandı"_s);
    ASSERT_EQ(shell->baslatilanlar.size(), 1);
}

TEST_F(GuncelleyiciTest, NoInstallWithoutABackup)
{
    struct Durum {
        const char* ad;
        std::function<void(GuncelleyiciTest&)> hazirla;
    };
    const QList<Durum> durumlar = {
        // A folder holds the backup's name: the copy cannot take it.
        { "backup name taken by a folder",
            [](GuncelleyiciTest& t) {
                // The file must go first, since a folder cannot be made under a name in use. The
                // folder inside keeps it from being removed as an empty one.
                QFile::remove(t.yol(u"Dorvale_eski"_s));
                ASSERT_TRUE(QDir(t.klasor).mkpath(u"Dorvale_eski/icerik"_s));
            } },
        // The installed program cannot be read, so there is nothing to keep.
        { "program unreadable",
            [](GuncelleyiciTest& t) {
                // Opening a folder as a file fails, so this stands for an unreadable program
                // without relying on permissions, which would not stop a test run as root.
                QFile::remove(t.yol(u"Dorvale"_s));
                ASSERT_TRUE(QDir(t.klasor).mkpath(u"Dorvale/icerik"_s));
            } },
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // Clears the folders of the previous row before SetUp(), which could not write its files
        // under names taken by folders. The check for an empty `klasor` keeps yol() from pointing
        // into the working directory.
        for (const QString& ad : { u"Dorvale"_s, u"Dorvale_eski"_s })
            if (!klasor.isEmpty() && QFileInfo(yol(ad)).isDir())
                QDir(yol(ad)).removeRecursively();
        SetUp();
        d.hazirla(*this);
        // Taken after hazirla, so the folders it made belong to the expected state. Folders and
        // hidden entries are listed too, which would reveal a leftover temporary file.
        const QStringList once = QDir(klasor).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        // Empty in the second row, where a folder has the program's name; the comparison below
        // then shows that no program was put there.
        const QByteArray calisan = dosyaOku(yol(u"Dorvale"_s));
        yukselt();

        ASSERT_EQ(prompts.kayitlar.size(), 1);
        EXPECT_TRUE(prompts.kayitlar[0].metin.startsWith(
            u"Programın yedeği (Dorvale_eski) alınamadı; program güncellenmedi. Programın önceki sürümü yeniden "
            u"başlatılacak.\n"_s))
            << prompts.kayitlar[0].metin.toStdString();
        EXPECT_EQ(prompts.kayitlar[0].baslik, u"Güncelleme Hatası"_s);
        EXPECT_EQ(prompts.kayitlar[0].icon, Prompts::Icon::Exclamation);
        EXPECT_EQ(g().gorunum().durum, u"Güncelleme durduruldu"_s);
        // The program folder holds what it held before, and nothing else.
        EXPECT_EQ(dosyaOku(yol(u"Dorvale"_s)), calisan);
        EXPECT_EQ(QDir(klasor).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), once);
        // The program that was there runs again.
        EXPECT_EQ(bitisKodu, 0);
        ASSERT_EQ(shell->baslatilanlar.size(), 1);
        EXPECT_EQ(shell->baslatilanlar[0].first, yol(u"Dorvale"_s));
    }
}

TEST_F(GuncelleyiciTest, TheDownloadNeverWritesThroughALinkNamedLikeIt)
{
    // A link named like the download target, pointing at a file outside the program folder.
    const QString disarida = ortam.kok() + u"/disarida"_s;
    dosyaYaz(disarida, "dokunulmayacak");
    // Writing to the target by its name would follow the link and change the file outside, so the
    // download has to replace the link itself.
    ASSERT_TRUE(QFile::link(disarida, yol(u"dorvale_down"_s)));
    yukselt();
    EXPECT_EQ(bitisKodu, 0);
    EXPECT_EQ(dosyaOku(disarida), "dokunulmayacak");
    EXPECT_EQ(dosyaOku(yol(u"Dorvale"_s)), program);
    EXPECT_EQ(dosyaOku(yol(u"Dorvale_eski"_s)), "calisan surum");
    // exists() follows links and is false for one whose target is gone, so the link itself is
    // checked as well.
    EXPECT_FALSE(QFileInfo::exists(yol(u"dorvale_down"_s)) || QFileInfo(yol(u"dorvale_down"_s)).isSymLink());
}

TEST_F(GuncelleyiciTest, WithoutAnInstalledProgramTheNewOneIsInstalledAsExecutable)
{
    // No program at all is not the same as an unreadable one: there is nothing to back up, so the
    // install goes on and the older backup stays.
    QFile::remove(yol(u"Dorvale"_s));
    yukselt();
    EXPECT_EQ(dosyaOku(yol(u"Dorvale"_s)), program);
    EXPECT_EQ(dosyaOku(yol(u"Dorvale_eski"_s)), "onceki surum");
    // With no old file to take permissions from, the new one must still be executable, for its
    // owner and for others. The mask leaves the other bits out of the comparison.
    EXPECT_EQ(QFileInfo(yol(u"Dorvale"_s)).permissions() & (QFile::ExeOwner | QFile::ExeOther),
        QFile::ExeOwner | QFile::ExeOther);
}

TEST_F(GuncelleyiciTest, ASecondPressWhileAnUpdateRunsDoesNothing)
{
    g().basla_Click();
    // Comes before the event loop has run, so the first press must mark the update as running at
    // once. A second run would show as a second GET of the version text or a second start.
    g().basla_Click();
    ASSERT_TRUE(bekle([this] { return bitisKodu >= 0; }));
    EXPECT_EQ(sunucu.sayi("GET", "/dorvale/surumZil2.txt"), 1);
    EXPECT_EQ(shell->baslatilanlar.size(), 1);
}

TEST_F(GuncelleyiciTest, TheLinkOpensTheFullSetupAddress)
{
    g().lblActive_Click();
    // The address set in g() has blanks at both ends; the shell must be given it without them.
    EXPECT_EQ(shell->acilanlar, QStringList { u"https://www.vantoro.com.tr/download/VantoroDorvale.exe"_s });
}

} // namespace
