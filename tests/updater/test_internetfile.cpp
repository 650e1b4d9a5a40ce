// The download component against a local HTTP server.
#include "internetfile.hpp"
#include "varsayilanadresler.hpp"
#include "yerelsunucu.hpp"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using dorvale::InternetFile;
using dorvale::sifresizGirisMetni;
using dorvale::test::bekle;
using dorvale::test::YerelSunucu;

namespace {

// The length is also the seed, so a given length yields the same bytes in every run and a failure
// can be repeated. The loop sets each byte, which is why the array may start uninitialized.
QByteArray rastgeleVeri(qsizetype boy)
{
    QByteArray v(boy, Qt::Uninitialized);
    QRandomGenerator r(boy);
    for (auto& c : v)
        c = static_cast<char>(r.bounded(256));
    return v;
}

// A missing or unreadable file gives the same empty result as an empty one, so a test that expects
// an empty file must check its existence separately.
QByteArray dosyaOku(const QString& yol)
{
    QFile f(yol);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The file is closed on return, so the component finds all the bytes. A failed ASSERT_TRUE leaves
// only this helper; the calling test goes on.
void dosyaYaz(const QString& yol, const QByteArray& veri)
{
    QFile f(yol);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(veri);
}

// One component, its events in order, and the server.
class InternetFileTest : public ::testing::Test {
protected:
    // Only the fixture's own dosya is connected here. Tests that create another InternetFile have
    // to connect its signals themselves, and bitti() and calistir() do not apply to it.
    void SetUp() override
    {
        veri = rastgeleVeri(10000); // not a multiple of the 2048-byte chunk
        YerelSunucu::Kaynak k;
        k.govde = veri;
        k.basliklar = { { "Last-Modified", "Mon, 02 Sep 2024 08:00:00 GMT" } };
        sunucu.kaynaklar.insert("/dorvale/Dorvale", k);
        dosya.setZamanAsimi(3000);
        dosya.setUrl(sunucu.adres() + u"/dorvale/Dorvale"_s);
        dosya.setLocalFile(hedef());
        QObject::connect(&dosya, &InternetFile::DownloadProgress, [this](qint64 n) { ilerleme.append(n); });
        QObject::connect(&dosya, &InternetFile::DownloadComplete, [this] { olaylar << u"complete"_s; });
        QObject::connect(
            &dosya, &InternetFile::DownloadError, [this](const QString& h) { olaylar << u"error:"_s + h; });
        QObject::connect(&dosya, &InternetFile::DownloadCancelled,
            [this](qint64 n) { olaylar << u"cancelled:"_s + QString::number(n); });
    }

    QString hedef() const { return QDir(klasor.path()).filePath(u"dorvale_down"_s); }
    // Progress goes to its own list, so anything in olaylar is a final event. The second condition
    // waits until the component is idle as well, so that the next transfer can start.
    bool bitti() const { return !olaylar.isEmpty() && !dosya.calisiyor(); }
    // Runs one transfer of dosya to its end. The lists are emptied first so that bitti() cannot be
    // satisfied by an earlier run, and they must still be empty after the call, because events may
    // arrive only once bekle lets the event loop run.
    void calistir(bool devam = false)
    {
        olaylar.clear();
        ilerleme.clear();
        devam ? dosya.ResumeDownload() : dosya.StartDownload();
        ASSERT_TRUE(olaylar.isEmpty()) << "no event may arrive inside the call";
        ASSERT_TRUE(bekle([this] { return bitti(); }));
    }

    // Members are destroyed in reverse order, so dosya goes before the server it talks to and
    // before the folder it writes in.
    QTemporaryDir klasor;
    YerelSunucu sunucu;
    InternetFile dosya;
    QByteArray veri;
    QStringList olaylar;
    QList<qint64> ilerleme;
};

TEST_F(InternetFileTest, WholeFileInChunksWithTheHeadFactsFirst)
{
    calistir();
    EXPECT_EQ(olaylar, QStringList { u"complete"_s });
    EXPECT_EQ(dosyaOku(hedef()), veri);
    // One event per chunk of at most 2048 bytes, the last repeating the final count.
    ASSERT_GE(ilerleme.size(), 6);
    // The minimum of 6 comes from 10000 = 4 * 2048 + 1808, which is five chunks, plus the repeated
    // final count. More events are allowed, since a chunk may be smaller than 2048 bytes.
    for (qsizetype i = 1; i < ilerleme.size(); ++i) {
        EXPECT_GE(ilerleme[i], ilerleme[i - 1]);
        EXPECT_LE(ilerleme[i] - ilerleme[i - 1], 2048);
    }
    EXPECT_EQ(ilerleme.last(), 10000);
    // The entry before the last already holds the full count, which shows that the closing event
    // repeats it and brings no new bytes.
    EXPECT_EQ(ilerleme[ilerleme.size() - 2], 10000);

    EXPECT_TRUE(dosya.FileExists());
    EXPECT_EQ(dosya.FileSize(), 10000);
    EXPECT_EQ(dosya.LastModified(), u"Mon, 02 Sep 2024 08:00:00 GMT"_s);
    // Exactly two requests: the facts come from a HEAD, and the GET follows only after it.
    ASSERT_EQ(sunucu.istekler.size(), 2);
    EXPECT_EQ(sunucu.istekler[0].yontem, "HEAD");
    EXPECT_EQ(sunucu.istekler[1].yontem, "GET");
    EXPECT_EQ(sunucu.istekler[1].basliklar.value("user-agent"), InternetFile::kAjan);
}

TEST_F(InternetFileTest, ALongerLocalFileEndsUpHoldingExactlyTheResource)
{
    // Writing 10000 bytes over the start of a 50000-byte file without cutting it would leave 40000
    // old bytes at the end.
    dosyaYaz(hedef(), rastgeleVeri(50000));
    calistir();
    EXPECT_EQ(olaylar, QStringList { u"complete"_s });
    EXPECT_EQ(dosyaOku(hedef()), veri);
}

TEST_F(InternetFileTest, AnEmptyResourceGivesOneProgressEventAndAnEmptyFile)
{
    sunucu.kaynaklar["/dorvale/Dorvale"].govde.clear();
    calistir();
    EXPECT_EQ(olaylar, QStringList { u"complete"_s });
    // No chunk arrives, so the only event is the closing one, with a count of 0.
    EXPECT_EQ(ilerleme, QList<qint64> { 0 });
    // dosyaOku returns the same for a missing file and an empty one, so existence is checked on
    // its own.
    EXPECT_TRUE(QFileInfo(hedef()).isFile());
    EXPECT_EQ(QFileInfo(hedef()).size(), 0);
}

TEST_F(InternetFileTest, AnErrorStatusLeavesTheLocalFileAlone)
{
    for (const int durum : { 404, 500 }) {
        sunucu.kaynaklar["/dorvale/Dorvale"].durum = durum;
        sunucu.kaynaklar["/dorvale/Dorvale"].neden = "Error";
        // The file is written anew in each round, so the 500 case does not depend on what the 404
        // case left behind.
        dosyaYaz(hedef(), "eski");
        calistir();
        EXPECT_EQ(olaylar, QStringList { u"error:Could not find Url"_s }) << durum;
        EXPECT_EQ(dosyaOku(hedef()), "eski") << durum;
    }
}

TEST_F(InternetFileTest, ACutConnectionOrAMissingPartIsAReadError)
{
    struct Durum {
        const char* ad;
        qint64 kes;
        qint64 headUzunluk;
        qint64 dosyada;
    };
    // In the first row the connection breaks halfway. In the second the body arrives without a
    // break, but it is 2000 bytes short of the length the HEAD announced, and that alone makes it
    // a read error.
    const Durum durumlar[] = {
        { "connection closed after 5000 bytes", 5000, -2, 5000 },
        { "announced 12000 bytes, sent 10000", -1, 12000, 10000 },
    };
    for (const Durum& d : durumlar) {
        InternetFile yeni; // the HEAD facts hold for an instance's whole life
        yeni.setUrl(dosya.Url());
        yeni.setLocalFile(hedef());
        yeni.setZamanAsimi(3000);
        sunucu.kaynaklar["/dorvale/Dorvale"].kes = d.kes;
        sunucu.kaynaklar["/dorvale/Dorvale"].headUzunluk = d.headUzunluk;
        QString sonuc;
        QObject::connect(&yeni, &InternetFile::DownloadError, [&](const QString& h) { sonuc = h; });
        // A transfer that wrongly completes also ends the wait, so the test fails at the
        // comparison with a clear value instead of running into the wait's limit.
        QObject::connect(&yeni, &InternetFile::DownloadComplete, [&] { sonuc = u"complete"_s; });
        yeni.StartDownload();
        ASSERT_TRUE(bekle([&] { return !sonuc.isEmpty(); })) << d.ad;
        EXPECT_EQ(sonuc, u"Could not read Url"_s) << d.ad;
        // The error does not discard what was received: the local file keeps the bytes that
        // arrived.
        EXPECT_EQ(QFileInfo(hedef()).size(), d.dosyada) << d.ad;
    }
}

TEST_F(InternetFileTest, AStalledServerEndsTheTransferAfterTheTimeOut)
{
    // This 3000 is a byte count after which the server goes silent. The 300 on the next line is
    // the time-out, lowered from the fixture's 3000 so that the test ends quickly.
    sunucu.kaynaklar["/dorvale/Dorvale"].dur = 3000;
    dosya.setZamanAsimi(300);
    calistir();
    EXPECT_EQ(olaylar, QStringList { u"error:Could not read Url"_s });
    EXPECT_EQ(dosyaOku(hedef()), veri.left(3000));
}

TEST_F(InternetFileTest, ResumeGoesOnAfterTheBytesTheLocalFileHolds)
{
    struct Durum {
        const char* ad;
        bool aralikDestegi;
        qint64 yerelde;
        QString beklenen;
    };
    // With 10000 bytes held, the request asks for "bytes=10000-", while the last byte of the
    // resource has index 9999. The server has nothing to send, and the component reports an error
    // although the local file is whole.
    const Durum durumlar[] = {
        { "server sends the rest (206)", true, 3000, u"complete"_s },
        { "server ignores the range (200)", false, 3000, u"complete"_s },
        { "local file already whole (416)", true, 10000, u"error:Error, while setting position"_s },
    };
    for (const Durum& d : durumlar) {
        sunucu.kaynaklar["/dorvale/Dorvale"].aralikDestegi = d.aralikDestegi;
        // dosya asks for the HEAD facts only once in its life, so later rounds may hold a single
        // request. Clearing the list and looking at last() finds the GET in either case.
        sunucu.istekler.clear();
        dosyaYaz(hedef(), veri.left(d.yerelde));
        calistir(true);
        EXPECT_EQ(olaylar, QStringList { d.beklenen }) << d.ad;
        EXPECT_EQ(dosyaOku(hedef()), d.yerelde < 10000 ? veri : veri.left(d.yerelde)) << d.ad;
        ASSERT_FALSE(sunucu.istekler.isEmpty()) << d.ad;
        EXPECT_EQ(sunucu.istekler.last().basliklar.value("range"), "bytes=" + QByteArray::number(d.yerelde) + '-')
            << d.ad;
        if (d.beklenen == u"complete"_s) {
            ASSERT_FALSE(ilerleme.isEmpty());
            // Counts include the bytes already held. Even when the server ignores the range and
            // sends everything from byte 0, the first 3000 bytes are not reported as progress.
            EXPECT_GT(ilerleme.first(), d.yerelde) << d.ad;
            EXPECT_EQ(ilerleme.last(), 10000) << d.ad;
        }
    }
}

TEST_F(InternetFileTest, CancelStopsAtOnceAndASecondTransferAsksNoHeadAgain)
{
    // 4096 is two full chunks. The server then stops sending, so the transfer is certain to be
    // still under way when it is cancelled.
    sunucu.kaynaklar["/dorvale/Dorvale"].dur = 4096;
    olaylar.clear();
    dosya.StartDownload();
    // Waiting for exactly 4096 makes the count in the cancelled event predictable; cancelling
    // earlier could give a smaller one.
    ASSERT_TRUE(bekle([this] { return !ilerleme.isEmpty() && ilerleme.last() == 4096; }));
    dosya.CancelDownload();
    // There is no wait between the call and this check: unlike the other final events, the
    // cancelled event arrives inside CancelDownload itself, and the partial file is in place by
    // then too.
    EXPECT_EQ(olaylar, QStringList { u"cancelled:4096"_s });
    EXPECT_FALSE(dosya.calisiyor());
    EXPECT_EQ(dosyaOku(hedef()), veri.left(4096));

    // A cancel asked before a transfer is cleared by its start.
    dosya.CancelDownload();
    sunucu.kaynaklar["/dorvale/Dorvale"].dur = -1;
    calistir();
    EXPECT_EQ(olaylar, QStringList { u"complete"_s });
    EXPECT_EQ(dosyaOku(hedef()), veri);
    // The request list was not cleared between the two transfers, so a count of 1 shows that the
    // second one used the facts the first had fetched.
    EXPECT_EQ(sunucu.sayi("HEAD", "/dorvale/Dorvale"), 1);
}

TEST_F(InternetFileTest, HeadFactsFromTheHeaderTextOrFromTheStatusAlone)
{
    // The status line "HTTP/1.1 404 File Not Found": the file does not exist, the transfer is tried all the same.
    {
        auto& k = sunucu.kaynaklar["/dorvale/Dorvale"];
        k.durum = 404;
        k.neden = "File Not Found";
        calistir();
        EXPECT_FALSE(dosya.FileExists());
        EXPECT_EQ(olaylar, QStringList { u"error:Could not find Url"_s });
    }
    // A header text longer than 1024 bytes: existence from the status, no date, no size, no length check.
    {
        // A new instance is needed because dosya already holds the facts of the 404 answer and
        // would not ask again.
        InternetFile yeni;
        yeni.setUrl(dosya.Url());
        yeni.setLocalFile(hedef());
        auto& k = sunucu.kaynaklar["/dorvale/Dorvale"];
        // The resource still carries the 404 from the block above, so both status and reason have
        // to be set back.
        k.durum = 200;
        k.neden = "OK";
        // A length of 5 would fail the check against the 10000 bytes received. That the transfer
        // completes shows the announced length was not used.
        k.headUzunluk = 5;
        // The value alone is 1100 bytes, which puts the header text over 1024 whatever other
        // headers the server adds.
        k.headBasliklari = { { "X-Dolgu", QByteArray(1100, 'a') } };
        bool tamam = false;
        QObject::connect(&yeni, &InternetFile::DownloadComplete, [&] { tamam = true; });
        yeni.StartDownload();
        ASSERT_TRUE(bekle([&] { return tamam; }));
        EXPECT_TRUE(yeni.FileExists());
        EXPECT_EQ(yeni.LastModified(), u"Not Available"_s);
        EXPECT_EQ(yeni.FileSize(), -1);
        EXPECT_EQ(dosyaOku(hedef()), veri);
    }
}

TEST_F(InternetFileTest, NoHeadLengthMeansNoLengthCheck)
{
    auto& k = sunucu.kaynaklar["/dorvale/Dorvale"];
    k.headUzunluk = -1;
    k.uzunlukYok = true;
    calistir();
    // -1 stands for an unknown size. With nothing to compare against, the transfer counts as
    // complete with the bytes that arrived.
    EXPECT_EQ(dosya.FileSize(), -1);
    EXPECT_EQ(olaylar, QStringList { u"complete"_s });
    EXPECT_EQ(dosyaOku(hedef()), veri);
}

TEST_F(InternetFileTest, ConnectTypes)
{
    // An unknown connect type reaches nothing.
    dosya.setConnectType(3);
    calistir();
    EXPECT_EQ(olaylar, QStringList { u"error:Could not find Url"_s });
    // The error text is the same as for a bad status, so only the empty request list shows that
    // the network was not used.
    EXPECT_TRUE(sunucu.istekler.isEmpty());

    // The named proxy: the request goes to it with the whole address.
    InternetFile vekilli;
    vekilli.setConnectType(1);
    vekilli.setProxyServer(u"127.0.0.1"_s);
    // A port above 32767 turns negative in this cast, for example 40000 becomes -25536. The
    // request arrives only if the component reads the same 16 bits back as unsigned.
    vekilli.setProxyPort(static_cast<qint16>(sunucu.port()));
    // Names under .invalid are reserved and never resolve, so the file can only arrive if the
    // request goes through the proxy.
    vekilli.setUrl(u"http://guncelleme.invalid/dorvale/Dorvale"_s);
    vekilli.setLocalFile(hedef());
    bool tamam = false;
    QObject::connect(&vekilli, &InternetFile::DownloadComplete, [&] { tamam = true; });
    vekilli.StartDownload();
    ASSERT_TRUE(bekle([&] { return tamam; }));
    EXPECT_EQ(dosyaOku(hedef()), veri);
    ASSERT_FALSE(sunucu.istekler.isEmpty());
    EXPECT_EQ(sunucu.istekler.last().hedef, "http://guncelleme.invalid/dorvale/Dorvale");

    // Direct.
    InternetFile dogrudan;
    dogrudan.setConnectType(2);
    dogrudan.setUrl(dosya.Url());
    dogrudan.setLocalFile(hedef());
    // The flag is shared with the proxy case. Left at true, it would end the wait below before the
    // direct transfer had finished.
    tamam = false;
    QObject::connect(&dogrudan, &InternetFile::DownloadComplete, [&] { tamam = true; });
    dogrudan.StartDownload();
    EXPECT_TRUE(bekle([&] { return tamam; }));
}

// A user and password written into a plain http address are dropped before any request,
// also when the server asks for a login.
// A login written into a plain http address never crosses the network; when the server then
// asks for it, the transfer ends saying so (not "Could not find Url"), whether the facts were
// asked for with the download or before it.
TEST_F(InternetFileTest, ALoginWrittenIntoAPlainHttpAddressIsNeverSentAndItIsSaid)
{
    sunucu.kaynaklar["/dorvale/Dorvale"].kullanici = "okul:gizli";
    sunucu.kaynaklar["/dorvale/Dorvale"].getDeGiris = true;
    // The refusal must read the same on both routes: when StartDownload fetches the facts itself,
    // and when RequestInformation has already met the server's demand for a login.
    for (const bool onceBilgi : { false, true }) {
        SCOPED_TRACE(onceBilgi ? "facts first" : "download alone");
        sunucu.istekler.clear();
        InternetFile duz;
        duz.setUrl(dosya.Url().replace(u"http://"_s, u"http://okul:gizli@"_s));
        duz.setLocalFile(hedef());
        if (onceBilgi) {
            bool sorgulandi = false;
            QObject::connect(&duz, &InternetFile::bilgiAlindi, [&] { sorgulandi = true; });
            duz.RequestInformation();
            ASSERT_TRUE(bekle([&] { return sorgulandi; }));
        }
        QStringList hatalar;
        bool bitti = false;
        QObject::connect(&duz, &InternetFile::DownloadError, [&](const QString& h) {
            hatalar << h;
            bitti = true;
        });
        QObject::connect(&duz, &InternetFile::DownloadComplete, [&] { bitti = true; });
        duz.StartDownload();
        ASSERT_TRUE(bekle([&] { return bitti && !duz.calisiyor(); }));
        // Comparing the whole list also shows that the error is reported once, not once for the
        // HEAD and again for the GET.
        EXPECT_EQ(hatalar, QStringList { sifresizGirisMetni() });
        ASSERT_FALSE(sunucu.istekler.isEmpty());
        for (const auto& i : sunucu.istekler)
            EXPECT_FALSE(i.basliklar.contains("authorization")) << i.yontem.constData();
    }
}

TEST_F(InternetFileTest, SiteCredentialsAreSentOnlyWithAUserAndOnlyOverHttps)
{
    // A password without a user is never sent.
    sunucu.kaynaklar["/dorvale/Dorvale"].kullanici = "okul:gizli";
    dosya.setSitePassword(u"gizli"_s);
    bool sorgulandi = false;
    QObject::connect(&dosya, &InternetFile::bilgiAlindi, [&] { sorgulandi = true; });
    dosya.RequestInformation();
    ASSERT_TRUE(bekle([&] { return sorgulandi; }));
    // The server asked for a login and got none, so its answer gives no facts about the resource,
    // and the date falls back to this text.
    EXPECT_EQ(dosya.LastModified(), u"Not Available"_s);
    for (const auto& i : sunucu.istekler)
        EXPECT_FALSE(i.basliklar.contains("authorization"));

    // Over plain http the login is refused: the password never leaves the PC in clear, and the
    // transfer ends with a description that says why, leaving the local file alone.
    sunucu.istekler.clear();
    dosyaYaz(hedef(), "eski");
    dosya.setSiteUser(u"okul"_s);
    // A fresh instance, because dosya has already asked for its facts without a user and keeps
    // them.
    InternetFile duz;
    duz.setUrl(dosya.Url());
    duz.setLocalFile(hedef());
    duz.setSiteUser(u"okul"_s);
    duz.setSitePassword(u"gizli"_s);
    QStringList sonuc;
    QObject::connect(&duz, &InternetFile::DownloadError, [&](const QString& h) { sonuc << h; });
    QObject::connect(&duz, &InternetFile::DownloadComplete, [&] { sonuc << u"complete"_s; });
    duz.StartDownload();
    ASSERT_TRUE(bekle([&] { return !sonuc.isEmpty() && !duz.calisiyor(); }));
    EXPECT_EQ(sonuc,
        QStringList {
            u"Sitenin kullanıcı adı ve şifresi gönderilmedi: bu bilgiler yalnızca https ile başlayan adreslere gönderilir."_s });
    EXPECT_FALSE(sunucu.istekler.isEmpty());
    for (const auto& i : sunucu.istekler)
        EXPECT_FALSE(i.basliklar.contains("authorization")) << i.yontem.constData();
    // The refusal comes at the HEAD stage, so no GET is made and "eski" stays in the local file.
    EXPECT_EQ(sunucu.sayi("GET", "/dorvale/Dorvale"), 0);
    EXPECT_EQ(dosyaOku(hedef()), "eski");

    // Over https they answer the server's challenge, and the file arrives.
    YerelSunucu guvenli(dorvale::test::testSertifikasiUret());
    // The resource is taken over with its login requirement, so the scheme of the address is what
    // differs from the refused case.
    guvenli.kaynaklar.insert("/dorvale/Dorvale", sunucu.kaynaklar.value("/dorvale/Dorvale"));
    InternetFile sifreli;
    sifreli.setUrl(guvenli.adres() + u"/dorvale/Dorvale"_s);
    sifreli.setLocalFile(hedef());
    sifreli.setSiteUser(u"okul"_s);
    sifreli.setSitePassword(u"gizli"_s);
    // The list still holds the refusal from above, which would end the next wait at once.
    sonuc.clear();
    QObject::connect(&sifreli, &InternetFile::DownloadError, [&](const QString& h) { sonuc << h; });
    QObject::connect(&sifreli, &InternetFile::DownloadComplete, [&] { sonuc << u"complete"_s; });
    sifreli.StartDownload();
    ASSERT_TRUE(bekle([&] { return !sonuc.isEmpty() && !sifreli.calisiyor(); }));
    EXPECT_EQ(sonuc, QStringList { u"complete"_s });
    EXPECT_EQ(sifreli.FileSize(), 10000);
    EXPECT_EQ(sifreli.LastModified(), u"Mon, 02 Sep 2024 08:00:00 GMT"_s);
    EXPECT_EQ(dosyaOku(hedef()), veri);
    ASSERT_FALSE(guvenli.istekler.isEmpty());
    EXPECT_EQ(guvenli.istekler.first().yontem, "HEAD");
    EXPECT_EQ(guvenli.sayi("HEAD", "/dorvale/Dorvale"), 2) << "the challenge, then the answer with the login";
}

TEST_F(InternetFileTest, TheTransferNeverWritesThroughWhatAlreadyBearsTheName)
{
    // Whatever bears the local file's name (a link to another file, a second name of another
    // file) keeps that file as it was; the name ends up on a new file of its own.
    const QString baska = QDir(klasor.path()).filePath(u"baska"_s);
    struct Durum {
        const char* ad;
        bool sembolik;
        qint64 kes;
        qint64 dosyada;
    };
    // Each kind of link is tried with a full and with a cut transfer, because a partial result is
    // also put under the name and must not reach the other file either.
    const Durum durumlar[] = {
        { "symbolic link, whole transfer", true, -1, 10000 },
        { "symbolic link, connection cut", true, 5000, 5000 },
        { "hard link, whole transfer", false, -1, 10000 },
        { "hard link, connection cut", false, 5000, 5000 },
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // Making a link fails if its name is taken, so the previous round's result has to go
        // first. Removing a link takes away the name only, not the file it leads to.
        QFile::remove(hedef());
        dosyaYaz(baska, "dokunulmayacak");
        // Both calls take the existing file first and the new name second. ::link wants a path in
        // the file system's own encoding, hence encodeName, and returns 0 on success.
        if (d.sembolik)
            ASSERT_TRUE(QFile::link(baska, hedef()));
        else
            ASSERT_EQ(::link(QFile::encodeName(baska).constData(), QFile::encodeName(hedef()).constData()), 0);
        InternetFile yeni;
        yeni.setUrl(dosya.Url());
        yeni.setLocalFile(hedef());
        yeni.setZamanAsimi(3000);
        sunucu.kaynaklar["/dorvale/Dorvale"].kes = d.kes;
        bool bitti = false;
        QObject::connect(&yeni, &InternetFile::DownloadError, [&] { bitti = true; });
        QObject::connect(&yeni, &InternetFile::DownloadComplete, [&] { bitti = true; });
        yeni.StartDownload();
        ASSERT_TRUE(bekle([&] { return bitti && !yeni.calisiyor(); }));
        EXPECT_EQ(dosyaOku(baska), "dokunulmayacak");
        EXPECT_FALSE(QFileInfo(hedef()).isSymLink());
        EXPECT_EQ(dosyaOku(hedef()), veri.left(d.dosyada)) << "holds what arrived";
        // The list is sorted by name, so baska comes first. Hidden and System widen it so that a
        // leftover of another kind would show up as well.
        EXPECT_EQ(QDir(klasor.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
            (QStringList { u"baska"_s, u"dorvale_down"_s }))
            << "no temporary file is left";
    }
}

TEST_F(InternetFileTest, ResumeNeverWritesThroughWhatAlreadyBearsTheName)
{
    // A second name of another file: the bytes it holds are the start, the other file stays.
    sunucu.kaynaklar["/dorvale/Dorvale"].aralikDestegi = true;
    const QString baska = QDir(klasor.path()).filePath(u"baska"_s);
    // These are the true first 3000 bytes of the resource, so adding the remaining 7000 gives
    // exactly veri.
    dosyaYaz(baska, veri.left(3000));
    ASSERT_EQ(::link(QFile::encodeName(baska).constData(), QFile::encodeName(hedef()).constData()), 0);
    calistir(true);
    EXPECT_EQ(olaylar, QStringList { u"complete"_s });
    EXPECT_EQ(dosyaOku(hedef()), veri);
    // The other file still ends at 3000 bytes, so the rest was added to a separate copy and not to
    // the file the two names shared.
    EXPECT_EQ(dosyaOku(baska), veri.left(3000));

    // A symbolic link is no local file to go on from: the transfer starts from the first byte.
    QFile::remove(hedef());
    ASSERT_TRUE(QFile::link(baska, hedef()));
    // Without this, last() could still find the ranged request of the first part if no new one
    // were made.
    sunucu.istekler.clear();
    calistir(true);
    EXPECT_EQ(olaylar, QStringList { u"complete"_s });
    EXPECT_FALSE(sunucu.istekler.last().basliklar.contains("range"));
    EXPECT_FALSE(QFileInfo(hedef()).isSymLink());
    EXPECT_EQ(dosyaOku(hedef()), veri);
    EXPECT_EQ(dosyaOku(baska), veri.left(3000));
}

TEST_F(InternetFileTest, ACancelledTransferLeavesWhatArrivedUnderTheNameAndNoTemporaryFile)
{
    sunucu.kaynaklar["/dorvale/Dorvale"].dur = 4096;
    dosya.StartDownload();
    ASSERT_TRUE(bekle([this] { return !ilerleme.isEmpty() && ilerleme.last() == 4096; }));
    // Hidden is left out of this filter, so a temporary file under a dot name does not count here.
    // The check after the cancel includes it.
    EXPECT_EQ(QDir(klasor.path()).entryList(QDir::Files), QStringList {}) << "the name appears only at the end";
    dosya.CancelDownload();
    EXPECT_EQ(dosyaOku(hedef()), veri.left(4096));
    EXPECT_EQ(
        QDir(klasor.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList { u"dorvale_down"_s });
}

TEST_F(InternetFileTest, AnUnwritableLocalFileIsReportedAsAnError)
{
    // The folder "yok" is never created, so the file cannot be made there whatever rights the test
    // runs with.
    dosya.setLocalFile(klasor.path() + u"/yok/dorvale_down"_s);
    calistir();
    EXPECT_EQ(olaylar, QStringList { u"error:İndirilen dosya bilgisayara yazılamadı."_s });
}

} // namespace
