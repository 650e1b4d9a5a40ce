// The media player adapter on the real Qt Multimedia player, with sound files written by
// the tests and a private PulseAudio null sink as the output.
#include "eklentiler.hpp"
#include "qtmediaplayer.hpp"
#include "sesortami.hpp"

#include <QAudioDevice>
#include <QDeadlineTimer>
#include <QFile>
#include <QMediaDevices>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QVideoWidget>
#include <functional>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using dorvale::MediaPlayer;
using dorvale::QtMediaPlayer;

namespace {

// Runs the event loop until `kosul` holds or `ms` pass; the result is `kosul`'s.
bool bekle(const std::function<bool()>& kosul, int ms = 10000)
{
    const QDeadlineTimer son(ms);
    while (!kosul() && !son.hasExpired())
        QTest::qWait(10);
    return kosul();
}

QList<int> durumlar(const QSignalSpy& spy)
{
    QList<int> l;
    for (const auto& a : spy)
        l << a.at(0).toInt();
    return l;
}

class GercekOynaticiTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The server must be up before Qt Multimedia looks for outputs the first time.
        dorvale::test::PulseSunucusu::ornek();
    }

    void SetUp() override
    {
        if (!dorvale::test::PulseSunucusu::ornek().calisiyor())
            GTEST_SKIP() << "no PulseAudio server could be started";
        if (QMediaDevices::audioOutputs().isEmpty())
            GTEST_SKIP() << "no audio output";
        ASSERT_TRUE(dir.isValid());
        kisa = dir.filePath(u"kisa.wav"_s);
        orta = dir.filePath(u"orta.wav"_s);
        uzun = dir.filePath(u"uzun.wav"_s);
        ASSERT_TRUE(dorvale::test::sinusWavYaz(kisa, 0.3));
        ASSERT_TRUE(dorvale::test::sinusWavYaz(orta, 0.8, 660));
        ASSERT_TRUE(dorvale::test::sinusWavYaz(uzun, 20, 440));
    }

    // A player whose prepared sound (when `hazirla`) is decoded before the test goes on.
    void hazirla(QtMediaPlayer& p, const QString& yol)
    {
        p.prepare(yol);
        ASSERT_TRUE(bekle([&] { return p.hazir(yol); })) << "decoding did not finish";
    }

    QTemporaryDir dir;
    QString kisa, orta, uzun;
};

TEST_F(GercekOynaticiTest, MissingFileFailsInsideTheCall)
{
    QtMediaPlayer p;
    QSignalSpy durum(&p, &MediaPlayer::playStateChange);
    QSignalSpy hata(&p, &MediaPlayer::mediaError);
    p.setUrl(dir.filePath(u"yok.mp3"_s)); // autoStart is on
    EXPECT_EQ(hata.count(), 1);
    EXPECT_TRUE(durum.isEmpty());
    EXPECT_FALSE(p.errorText().isEmpty());
    EXPECT_NE(p.playState(), MediaPlayer::Playing);
    // A folder is no playable file either.
    p.setUrl(dir.path());
    EXPECT_EQ(hata.count(), 2);
}

TEST_F(GercekOynaticiTest, UnplayableFileReportsOneErrorAndNoCrash)
{
    const QString bozuk = dir.filePath(u"bozuk.mp3"_s);
    {
        QFile f(bozuk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(20000, 'x'));
    }
    for (bool onceden : { false, true }) {
        SCOPED_TRACE(onceden ? "prepared" : "not prepared");
        QtMediaPlayer p;
        if (onceden) {
            p.prepare(bozuk); // decoding fails quietly; the play reports it
            QTest::qWait(300);
            EXPECT_FALSE(p.hazir(bozuk));
        }
        QSignalSpy hata(&p, &MediaPlayer::mediaError);
        QSignalSpy durum(&p, &MediaPlayer::playStateChange);
        p.setUrl(bozuk);
        ASSERT_TRUE(bekle([&] { return hata.count() > 0; }));
        QTest::qWait(300); // a second report would come now
        EXPECT_EQ(hata.count(), 1);
        EXPECT_FALSE(durum.contains(QList<QVariant> { int(MediaPlayer::MediaEnded) }));
        EXPECT_NE(p.playState(), MediaPlayer::Playing);
    }
}

// A broken or empty file that was prepared fails inside play(), while its caller can still
// fall back to another file; a good file prepared after it is ready from memory.
TEST_F(GercekOynaticiTest, PreparedBrokenFileFailsInsideThePlay)
{
    const QString bozuk = dir.filePath(u"bozuk.mp3"_s);
    const QString bos = dir.filePath(u"bos.mp3"_s);
    {
        QFile f(bozuk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(20000, 'x'));
        QFile e(bos);
        ASSERT_TRUE(e.open(QIODevice::WriteOnly));
    }
    QtMediaPlayer p;
    p.setAutoStart(false);
    QSignalSpy hazir(&p, &QtMediaPlayer::hazirlandi);
    p.prepare(bozuk);
    p.prepare(bos);
    p.prepare(kisa); // decoded after the two: when it is ready, they have been tried
    ASSERT_TRUE(bekle([&] { return p.hazir(kisa); }));
    for (const QString& yol : { bozuk, bos }) {
        QSignalSpy hata(&p, &MediaPlayer::mediaError);
        p.setUrl(yol);
        p.play();
        EXPECT_EQ(hata.count(), 1) << yol.toStdString();
        EXPECT_NE(p.playState(), MediaPlayer::Playing);
    }
    p.setUrl(kisa);
    p.play();
    EXPECT_EQ(p.playState(), MediaPlayer::Playing);
    p.stop();
}

// Several sounds stay prepared at once: a bell, its default file and its announcement.
TEST_F(GercekOynaticiTest, SeveralSoundsStayPrepared)
{
    QtMediaPlayer p;
    p.prepare(kisa);
    p.prepare(orta);
    ASSERT_TRUE(bekle([&] { return p.hazir(kisa) && p.hazir(orta); }));
    p.setAutoStart(false);
    p.setUrl(orta);
    p.play();
    EXPECT_TRUE(p.hazir(kisa));
    EXPECT_TRUE(p.hazir(orta));
    p.stop();
}

// Every case runs on the media player and on the prepared (decoded) sound.
class GercekOynaticiYollari : public GercekOynaticiTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        GercekOynaticiTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (GetParam()) {
            hazirla(p, kisa); // one prepared sound: `orta` and `uzun` go through the media player
        }
    }
    QtMediaPlayer p;
};

TEST_P(GercekOynaticiYollari, StartPauseStopReportInsideTheCall)
{
    QSignalSpy durum(&p, &MediaPlayer::playStateChange);
    p.setAutoStart(false);
    p.setUrl(kisa);
    EXPECT_TRUE(durum.isEmpty());
    EXPECT_EQ(p.playState(), MediaPlayer::Ready);
    p.play();
    EXPECT_EQ(durumlar(durum), (QList<int> { MediaPlayer::Playing }));
    p.play(); // no change, no event
    p.pause();
    EXPECT_EQ(durumlar(durum), (QList<int> { MediaPlayer::Playing, MediaPlayer::Paused }));
    p.play();
    p.stop();
    EXPECT_EQ(durumlar(durum),
        (QList<int> { MediaPlayer::Playing, MediaPlayer::Paused, MediaPlayer::Playing, MediaPlayer::Stopped }));
    p.stop();
    EXPECT_EQ(durum.count(), 4);
    // Nothing of the stopped play arrives afterwards.
    QTest::qWait(600);
    EXPECT_EQ(durum.count(), 4);
    EXPECT_EQ(p.playState(), MediaPlayer::Stopped);
}

TEST_P(GercekOynaticiYollari, EndOfSourceGivesMediaEndedThenStopped)
{
    QSignalSpy durum(&p, &MediaPlayer::playStateChange);
    p.setUrl(kisa);
    ASSERT_TRUE(bekle([&] { return durum.count() >= 3; }));
    EXPECT_EQ(durumlar(durum), (QList<int> { MediaPlayer::Playing, MediaPlayer::MediaEnded, MediaPlayer::Stopped }));
    EXPECT_EQ(p.playState(), MediaPlayer::Stopped);
    // And it plays again from the start.
    durum.clear();
    p.play();
    ASSERT_TRUE(bekle([&] { return durum.count() >= 3; }));
    EXPECT_EQ(durumlar(durum), (QList<int> { MediaPlayer::Playing, MediaPlayer::MediaEnded, MediaPlayer::Stopped }));
}

TEST_P(GercekOynaticiYollari, ReplacedSourceIsSilent)
{
    QSignalSpy durum(&p, &MediaPlayer::playStateChange);
    p.setUrl(kisa); // 0.3 s
    ASSERT_EQ(durumlar(durum), (QList<int> { MediaPlayer::Playing }));
    p.setUrl(orta); // 0.8 s: the end of the first would come before the end of this one
    ASSERT_TRUE(bekle([&] { return durum.count() >= 4; }));
    QTest::qWait(300);
    EXPECT_EQ(durumlar(durum),
        (QList<int> { MediaPlayer::Playing, MediaPlayer::Playing, MediaPlayer::MediaEnded, MediaPlayer::Stopped }));
    EXPECT_EQ(p.url(), orta);
}

TEST_P(GercekOynaticiYollari, LoopStartsAgainWithoutEvents)
{
    QSignalSpy durum(&p, &MediaPlayer::playStateChange);
    p.setLoop(true);
    p.setUrl(kisa);
    // The position runs back to the start twice: two loops, and no end in between.
    int donus = 0;
    double onceki = 0;
    ASSERT_TRUE(bekle([&] {
        const double k = p.position();
        if (k + 0.1 < onceki)
            ++donus;
        onceki = k;
        return donus >= 2;
    })) << "the source did not start again";
    EXPECT_EQ(durumlar(durum), (QList<int> { MediaPlayer::Playing }));
    EXPECT_EQ(p.playState(), MediaPlayer::Playing);
    p.setLoop(false);
    ASSERT_TRUE(bekle([&] { return durum.count() >= 3; }));
    EXPECT_EQ(durumlar(durum), (QList<int> { MediaPlayer::Playing, MediaPlayer::MediaEnded, MediaPlayer::Stopped }));
}

TEST_P(GercekOynaticiYollari, VolumeReadsBackAsSet)
{
    p.setUrl(kisa);
    const std::pair<int, int> durumlar[]
        = { { 0, 0 }, { 1, 1 }, { 37, 37 }, { 99, 99 }, { 100, 100 }, { -5, 0 }, { 250, 100 } };
    for (const auto& [yaz, oku] : durumlar) {
        p.setVolume(yaz);
        EXPECT_EQ(p.volume(), oku) << yaz;
    }
    // A fade stepping by one reaches its goal.
    p.setVolume(0);
    for (int i = 0; i < 50; ++i)
        p.setVolume(p.volume() + 1);
    EXPECT_EQ(p.volume(), 50);
    p.setMute(true);
    EXPECT_TRUE(p.mute());
    EXPECT_EQ(p.volume(), 50);
    p.stop();
}

TEST_P(GercekOynaticiYollari, PositionAndDuration)
{
    p.setAutoStart(false);
    p.setUrl(kisa);
    if (GetParam()) {
        EXPECT_NEAR(p.duration(), 0.3, 0.05); // known from the decoded sound at once
    }
    p.play();
    ASSERT_TRUE(bekle([&] { return p.duration() > 0; }));
    EXPECT_NEAR(p.duration(), 0.3, 0.05);
    p.stop();
    EXPECT_EQ(p.position(), 0);
}

INSTANTIATE_TEST_SUITE_P(Yollar, GercekOynaticiYollari, ::testing::Values(false, true),
    [](const auto& info) { return info.param ? u"Hazir"_s.toStdString() : u"Oynatici"_s.toStdString(); });

TEST_F(GercekOynaticiTest, PrepareFollowsTheFile)
{
    QtMediaPlayer p;
    EXPECT_FALSE(p.hazir(kisa));
    p.prepare(dir.filePath(u"yok.wav"_s)); // nothing to prepare, nothing reported
    QSignalSpy hazir(&p, &QtMediaPlayer::hazirlandi);
    p.prepare(kisa);
    ASSERT_TRUE(bekle([&] { return hazir.count() == 1; }));
    EXPECT_TRUE(p.hazir(kisa));
    p.prepare(kisa); // already decoded: nothing to do
    QTest::qWait(100);
    EXPECT_EQ(hazir.count(), 1);
    // The file is replaced by another sound: the decoded one is no longer used.
    ASSERT_TRUE(dorvale::test::sinusWavYaz(kisa, 0.5, 500));
    QFile(kisa).setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
    EXPECT_FALSE(p.hazir(kisa));
}

TEST_F(GercekOynaticiTest, ShippedSoundsDecode)
{
    const QString zil = QStringLiteral(DORVALE_SOURCE_DIR) + u"/resources/zil/"_s;
    for (const QString& ad : { u"giris.mp3"_s, u"cikis.mp3"_s, u"ogretmen.mp3"_s, u"okuma.mp3"_s, u"siren.mp3"_s,
             u"saygidurus.mp3"_s, u"s.wav"_s, u"anons/iyiderslerOgrenci.mp3"_s, u"anons/iyitenefusler.mp3"_s,
             u"anons/iyiderslerOgrt.mp3"_s, u"anons/okumaanons.mp3"_s }) {
        QtMediaPlayer p;
        p.prepare(zil + ad);
        EXPECT_TRUE(bekle([&] { return p.hazir(zil + ad); })) << ad.toStdString();
        p.setUrl(zil + ad);
        p.setAutoStart(false);
        EXPECT_GT(p.duration(), 0.05) << ad.toStdString();
        p.stop();
    }
}

TEST_F(GercekOynaticiTest, PreparedBellIsHeard)
{
    const QString parec = QStandardPaths::findExecutable(u"parec"_s);
    if (parec.isEmpty())
        GTEST_SKIP() << "parec missing";
    QProcess kayit;
    kayit.start(parec,
        { u"--server="_s + dorvale::test::PulseSunucusu::ornek().sunucu(), u"--raw"_s, u"--format=s16le"_s,
            u"--channels=1"_s, u"--rate=48000"_s, u"--device="_s + dorvale::test::PulseSunucusu::ornek().monitor() });
    ASSERT_TRUE(kayit.waitForStarted(5000));
    QtMediaPlayer p;
    hazirla(p, orta);
    QByteArray duyulan;
    auto sesVar = [&] {
        duyulan += kayit.readAllStandardOutput();
        const auto* s = reinterpret_cast<const qint16*>(duyulan.constData());
        for (qsizetype i = 0; i < duyulan.size() / 2; ++i)
            if (qAbs(s[i]) > 2000)
                return true;
        duyulan.clear();
        return false;
    };
    QTest::qWait(200);
    EXPECT_FALSE(sesVar()) << "the sink is not silent before the bell";
    p.setUrl(orta);
    EXPECT_TRUE(bekle(sesVar, 5000)) << "nothing was heard";
    p.stop();
    kayit.kill();
    kayit.waitForFinished(3000);
}

// The resident memory of this test program, in MB.
double yerlesikBellekMb()
{
    QFile f(u"/proc/self/status"_s);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& satir : f.readAll().split('\n'))
        if (satir.startsWith("VmRSS:"))
            return satir.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// A 6-minute song as a bell: what the bell will play (its play length) is prepared, not the
// whole song, and it is heard from memory at once.
TEST_F(GercekOynaticiTest, LongSongIsPreparedForWhatWillBeHeard)
{
    const QString sarki = dir.filePath(u"sarki.wav"_s);
    ASSERT_TRUE(dorvale::test::sinusWavYaz(sarki, 6 * 60, 523, 0.5, 8000, 1));
    dorvale::test::SinkKaydi kayit;
    if (!kayit.baslat())
        GTEST_SKIP() << "parec missing";
    QtMediaPlayer p;
    const double once = yerlesikBellekMb();
    p.prepare(sarki, 3);
    ASSERT_TRUE(bekle([&] { return p.hazir(sarki); }, 20000)) << "a long song was never prepared";
    // 6 minutes decoded would be about 66 MB.
    EXPECT_LT(yerlesikBellekMb() - once, 30.0);
    p.setAutoStart(false);
    p.setUrl(sarki);
    EXPECT_NEAR(p.duration(), 360, 1);
    p.play();
    EXPECT_EQ(p.playState(), MediaPlayer::Playing);
    QTest::qWait(1500);
    EXPECT_EQ(p.playState(), MediaPlayer::Playing);
    EXPECT_GT(p.position(), 0.5);
    p.stop();
    EXPECT_TRUE(kayit.ozet().duyuldu);
}

// A sound that plays on past what was prepared of it goes on from its file without a gap,
// and ends at the file's end.
TEST_F(GercekOynaticiTest, SoundGoesOnPastItsPreparedHeadWithoutAGap)
{
    const QString ton = dir.filePath(u"ton.wav"_s);
    ASSERT_TRUE(dorvale::test::sinusWavYaz(ton, 6.5, 660, 0.5, 22050, 1));
    dorvale::test::SinkKaydi kayit;
    if (!kayit.baslat())
        GTEST_SKIP() << "parec missing";
    QtMediaPlayer p;
    p.prepare(ton, 1); // about 2 s of it is held
    ASSERT_TRUE(bekle([&] { return p.hazir(ton); }));
    QSignalSpy durum(&p, &MediaPlayer::playStateChange);
    p.setUrl(ton);
    ASSERT_TRUE(bekle([&] { return durum.count() >= 3; }, 15000)) << "the sound did not end";
    EXPECT_EQ(durumlar(durum), (QList<int> { MediaPlayer::Playing, MediaPlayer::MediaEnded, MediaPlayer::Stopped }));
    QTest::qWait(200);
    const auto o = kayit.ozet();
    ASSERT_TRUE(o.duyuldu);
    EXPECT_LT(o.enUzunSessizlikMs, 60) << "a gap in the sound";
    EXPECT_NEAR(o.sonMs - o.ilkMs, 6500, 300);
}

// After one prepared sound took the output stream held open for it (an announcement), the
// next prepared sound (the teacher bell) finds another one held open.
TEST_F(GercekOynaticiTest, AStreamIsHeldOpenAgainAfterAPreparedSound)
{
    const QString pactl = QStandardPaths::findExecutable(u"pactl"_s);
    if (pactl.isEmpty())
        GTEST_SKIP() << "pactl missing";
    auto bekleyenAkislar = [&] {
        QProcess q;
        q.start(
            pactl, { u"--server="_s + dorvale::test::PulseSunucusu::ornek().sunucu(), u"list"_s, u"sink-inputs"_s });
        q.waitForFinished(5000);
        return QString::fromUtf8(q.readAllStandardOutput()).count(u"Corked: yes"_s);
    };
    QtMediaPlayer p;
    p.setAutoStart(false);
    hazirla(p, uzun);
    hazirla(p, kisa);
    ASSERT_TRUE(bekle([&] { return bekleyenAkislar() == 1; }, 5000)) << "no stream held open ahead";
    p.setUrl(uzun);
    p.play();
    EXPECT_TRUE(bekle([&] { return bekleyenAkislar() == 1; }, 5000)) << "no stream held open for the next sound";
    p.stop();
    p.setUrl(kisa);
    p.play();
    EXPECT_EQ(p.playState(), MediaPlayer::Playing);
    p.stop();
}

// A window thread busy for seconds (a long save, a report) while a bell plays: the bell goes
// on without a gap.
TEST_F(GercekOynaticiTest, BusyWindowThreadDoesNotBreakASound)
{
    const QString ton = dir.filePath(u"ton.wav"_s);
    ASSERT_TRUE(dorvale::test::sinusWavYaz(ton, 4, 660, 0.5, 22050, 1));
    dorvale::test::SinkKaydi kayit;
    if (!kayit.baslat())
        GTEST_SKIP() << "parec missing";
    QtMediaPlayer p;
    hazirla(p, ton);
    QSignalSpy durum(&p, &MediaPlayer::playStateChange);
    p.setUrl(ton);
    QTest::qWait(300);
    QThread::msleep(2500); // the window thread does not come back to its event loop
    ASSERT_TRUE(bekle([&] { return durum.count() >= 3; }, 10000)) << "the sound did not end";
    QTest::qWait(200);
    const auto o = kayit.ozet();
    ASSERT_TRUE(o.duyuldu);
    EXPECT_LT(o.enUzunSessizlikMs, 60) << "a gap in the sound";
    EXPECT_NEAR(o.sonMs - o.ilkMs, 4000, 300);
}

// Files of the kinds a school uses: .wma music and the anthem's .wmv (video with sound), made
// once with ffmpeg and kept small here, so the test needs no encoder:
//   ffmpeg -f lavfi -i "sine=frequency=660:duration=1.5:sample_rate=22050" -ac 1 -c:a wmav2 -b:a 32k ton.wma
//   ffmpeg -f lavfi -i "testsrc=size=64x48:rate=10:duration=1.5"
//          -f lavfi -i "sine=frequency=440:duration=1.5:sample_rate=22050"
//          -ac 1 -c:v wmv2 -b:v 40k -c:a wmav2 -b:a 32k -shortest video.wmv   (one line)
struct Bicim {
    const char* dosya;
    bool hazirla; // prepared ahead (a bell) or through the media player (music)
    bool video; // shown in a video widget, as the anthem with lyrics is
};

class GercekOynaticiBicimleri : public GercekOynaticiTest, public ::testing::WithParamInterface<Bicim> { };

TEST_P(GercekOynaticiBicimleri, PlaysToItsEndAndIsHeard)
{
    const Bicim b = GetParam();
    const QString yol = QStringLiteral(DORVALE_SOURCE_DIR) + u"/tests/platform/sesler/"_s + QString::fromUtf8(b.dosya);
    ASSERT_TRUE(QFileInfo::exists(yol));
    dorvale::test::SinkKaydi kayit;
    if (!kayit.baslat())
        GTEST_SKIP() << "parec missing";
    QtMediaPlayer p;
    QVideoWidget ekran;
    if (b.video) {
        ekran.resize(160, 120);
        ekran.show();
        p.setVideoOutput(&ekran);
    }
    const bool resimli = yol.endsWith(u".wmv"_s);
    if (b.hazirla && !resimli)
        hazirla(p, yol);
    if (b.hazirla && resimli) {
        // A file with a picture is left to the media player (the audio decoder of Qt 6.4
        // crashes on it once a video output has been used, as in the case before this one).
        p.prepare(yol);
        QTest::qWait(500);
        EXPECT_FALSE(p.hazir(yol));
    }
    QSignalSpy durum(&p, &MediaPlayer::playStateChange);
    QSignalSpy hata(&p, &MediaPlayer::mediaError);
    p.setUrl(yol);
    ASSERT_TRUE(bekle([&] { return durum.count() >= 3 || !hata.isEmpty(); }, 15000)) << "it did not end";
    ASSERT_TRUE(hata.isEmpty()) << p.errorText().toStdString();
    EXPECT_EQ(durumlar(durum), (QList<int> { MediaPlayer::Playing, MediaPlayer::MediaEnded, MediaPlayer::Stopped }));
    QTest::qWait(200);
    const auto o = kayit.ozet();
    EXPECT_TRUE(o.duyuldu);
    EXPECT_GT(o.sonMs - o.ilkMs, 1000);
}

// The anthem with lyrics (a .wmv) cannot be decoded ahead: it is prepared in the media player
// a few seconds before its second, loaded and paused, and heard at once when played, as a
// bell decoded ahead is.
TEST_F(GercekOynaticiTest, ASoundWithAPictureIsPreparedInTheMediaPlayerAndHeardAtOnce)
{
    const QString yol = QStringLiteral(DORVALE_SOURCE_DIR) + u"/tests/platform/sesler/video.wmv"_s;
    ASSERT_TRUE(QFileInfo::exists(yol));
    dorvale::test::SinkKaydi kayit;
    if (!kayit.baslat())
        GTEST_SKIP() << "parec missing";
    QtMediaPlayer p;
    p.setAutoStart(false);
    p.prepare(yol);
    QTest::qWait(2000); // the bell is prepared a few seconds ahead
    QSignalSpy hata(&p, &MediaPlayer::mediaError);
    p.setUrl(yol);
    const double basla = kayit.kaydedilenMs();
    p.play();
    EXPECT_EQ(p.playState(), MediaPlayer::Playing);
    QTest::qWait(2000);
    p.stop();
    QTest::qWait(100);
    ASSERT_TRUE(hata.isEmpty()) << p.errorText().toStdString();
    const auto o = kayit.ozet();
    ASSERT_TRUE(o.duyuldu);
    // Started cold at its play it is heard 0.8-1 s late here, and merely loaded and paused it
    // loses its first second; prepared it is heard whole, about 170 ms after play (the sound
    // server's stream buffer).
    EXPECT_LT(o.ilkMs - basla, 300) << "heard " << o.ilkMs - basla << " ms after play";
    EXPECT_GT(o.sonMs - o.ilkMs, 1300) << "the head of the sound was lost";
}

INSTANTIATE_TEST_SUITE_P(Bicimler, GercekOynaticiBicimleri,
    ::testing::Values(Bicim { "ton.wma", true, false }, Bicim { "ton.wma", false, false },
        Bicim { "video.wmv", false, true }, Bicim { "video.wmv", true, false }),
    [](const auto& info) {
        std::string ad = info.param.dosya;
        ad = ad.substr(ad.find('.') + 1) + (info.param.hazirla ? "_Hazir" : "_Oynatici")
            + (info.param.video ? "_Video" : "");
        return ad;
    });

// Whatever is wrong with a file, it fails as a faulty file: one MediaError, never Playing,
// prepared or not; where a missing plugin is the cause, its text names it.
TEST_F(GercekOynaticiTest, BadFilesFailOnceAsFaulty)
{
    auto yaz = [&](const QString& ad, const QByteArray& veri) {
        QFile f(dir.filePath(ad));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(veri);
        return dir.filePath(ad);
    };
    // A one-note MIDI file: no plugin of the set-up plays MIDI.
    const QByteArray midi = QByteArray::fromHex("4d546864000000060000000100604d54726b0000000c"
                                                "00903c40600080"
                                                "3c4000ff2f00");
    struct Durum {
        const char* ad;
        QString yol;
    };
    const Durum durumlar[] = {
        { "missing", dir.filePath(u"yok.mp3"_s) },
        { "empty", yaz(u"bos.mp3"_s, {}) },
        { "folder", dir.path() },
        { "text named .mp3", yaz(u"metin.mp3"_s, QByteArray("bu bir ses dosyası değil\n").repeated(200)) },
        { "MIDI", yaz(u"nota.mid"_s, midi) },
    };
    for (const Durum& d : durumlar) {
        for (bool onceden : { false, true }) {
            SCOPED_TRACE(std::string(d.ad) + (onceden ? ", prepared" : ", not prepared"));
            QtMediaPlayer p;
            if (onceden) {
                p.prepare(d.yol);
                p.prepare(kisa); // decoded after it: when it is ready, the bad one was tried
                ASSERT_TRUE(bekle([&] { return p.hazir(kisa); })) << "a bad file held up the preparation";
            }
            QSignalSpy hata(&p, &MediaPlayer::mediaError);
            QSignalSpy durum(&p, &MediaPlayer::playStateChange);
            p.setUrl(d.yol);
            if (onceden && d.yol != dir.filePath(u"yok.mp3"_s)) {
                EXPECT_EQ(hata.count(), 1) << "a prepared bad file fails inside the play";
            }
            ASSERT_TRUE(bekle([&] { return hata.count() > 0; }));
            QTest::qWait(300); // a second report would come now
            EXPECT_EQ(hata.count(), 1);
            EXPECT_FALSE(durum.contains(QList<QVariant> { int(MediaPlayer::MediaEnded) }));
            EXPECT_NE(p.playState(), MediaPlayer::Playing);
            EXPECT_TRUE(p.errorText().contains(d.yol)) << p.errorText().toStdString();
            if (QByteArray(d.ad) == "MIDI") {
                EXPECT_TRUE(p.errorText().contains(u"fluiddec"_s)) << p.errorText().toStdString();
            }
        }
    }
}

} // namespace

// Which plugin a file lacks, from its first bytes and what the installed plugins decode.
TEST(EksikEklenti, NamesThePluginAFileNeeds)
{
    using dorvale::DosyaTuru;
    const QByteArray asf = QByteArray::fromHex("3026b2758e66cf11a6d900aa0062ce6c") + QByteArray(20, '\0');
    EXPECT_EQ(dorvale::dosyaTuru(asf), DosyaTuru::Asf);
    EXPECT_EQ(dorvale::dosyaTuru(QByteArray("MThd\0\0\0\x06")), DosyaTuru::Midi);
    EXPECT_EQ(dorvale::dosyaTuru(QByteArray("ID3\x04")), DosyaTuru::Bilinmiyor);
    EXPECT_EQ(dorvale::dosyaTuru({}), DosyaTuru::Bilinmiyor);

    // Files that may hold a picture, by their first bytes; the fixtures as they are.
    auto dosya = [](const char* ad) {
        QFile f(QStringLiteral(DORVALE_SOURCE_DIR) + u"/tests/platform/sesler/"_s + QString::fromUtf8(ad));
        return f.open(QIODevice::ReadOnly) ? f.read(64 * 1024) : QByteArray();
    };
    EXPECT_TRUE(dorvale::videoOlabilir(dosya("video.wmv")));
    EXPECT_FALSE(dorvale::videoOlabilir(dosya("ton.wma")));
    EXPECT_TRUE(dorvale::videoOlabilir(QByteArrayLiteral("RIFF\0\0\0\0AVI LIST")));
    EXPECT_FALSE(dorvale::videoOlabilir(QByteArrayLiteral("RIFF\0\0\0\0WAVEfmt ")));
    EXPECT_TRUE(dorvale::videoOlabilir(QByteArrayLiteral("\0\0\0\x20"
                                                         "ftypisom")));
    EXPECT_FALSE(dorvale::videoOlabilir(QByteArrayLiteral("\0\0\0\x20"
                                                          "ftypM4A ")));
    EXPECT_TRUE(dorvale::videoOlabilir(QByteArray::fromHex("1a45dfa3a3")));
    EXPECT_FALSE(dorvale::videoOlabilir(QByteArrayLiteral("ID3\x04\0\0")));
    EXPECT_FALSE(dorvale::videoOlabilir({}));

    const struct {
        DosyaTuru tur;
        QStringList yuklu; // the elements installed; "?" where that cannot be told
        QString beklenen; // a part of the answer; empty: nothing known to be missing
    } durumlar[] = {
        { DosyaTuru::Asf, { u"avdec_wmav2"_s }, u"gstreamer1.0-plugins-ugly"_s },
        { DosyaTuru::Asf, { u"avdec_wmav2"_s }, u"asfdemux"_s },
        { DosyaTuru::Asf, { u"asfdemux"_s }, u"gstreamer1.0-libav"_s },
        { DosyaTuru::Asf, { u"asfdemux"_s, u"avdec_wmav2"_s }, {} },
        { DosyaTuru::Asf, { u"?"_s }, {} },
        { DosyaTuru::Midi, { u"asfdemux"_s }, u"fluiddec"_s },
        { DosyaTuru::Midi, { u"midiparse"_s }, u"gstreamer1.0-plugins-bad"_s },
        { DosyaTuru::Midi, { u"midiparse"_s, u"wildmididec"_s }, {} },
        { DosyaTuru::Bilinmiyor, {}, {} },
    };
    for (const auto& d : durumlar) {
        const QString sonuc = dorvale::eksikEklenti(d.tur, [&](const char* oge) -> std::optional<bool> {
            if (d.yuklu.contains(u"?"_s))
                return std::nullopt;
            return d.yuklu.contains(QString::fromUtf8(oge));
        });
        if (d.beklenen.isEmpty())
            EXPECT_TRUE(sonuc.isEmpty()) << sonuc.toStdString();
        else
            EXPECT_TRUE(sonuc.contains(d.beklenen)) << sonuc.toStdString();
    }
}
