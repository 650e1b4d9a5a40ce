// The media player adapter on the real Qt Multimedia player, with sound files written by
// the tests and a private PulseAudio null sink as the output.
#include "eklentiler.hpp"
#include "gstisinma.hpp"
#include "pcmoynatici.hpp"
#include "qtmediaplayer.hpp"
#include "sesortami.hpp"
#include "sessunucusu.hpp"
#include "tutulandosya.hpp"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMediaDevices>
#include <QProcess>
#include <QSemaphore>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QVideoWidget>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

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
    // The decoders' own libraries are loaded by a first short sound, so that what is measured
    // is the song's share alone.
    const QString kisa = dir.filePath(u"kisa.wav"_s);
    ASSERT_TRUE(dorvale::test::sinusWavYaz(kisa, 1, 523, 0.5, 8000, 1));
    p.prepare(kisa, 0);
    ASSERT_TRUE(bekle([&] { return p.hazir(kisa); }, 20000));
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

// Decoding a long bell ahead (20 s of it, played in full or to its play length) leaves the
// window thread free: its timers run all along, as they must when a bell is due meanwhile.
TEST_F(GercekOynaticiTest, PreparingALongBellLeavesTheWindowThreadFree)
{
    for (const double saniye : { 0.0, 20.0 }) {
        SCOPED_TRACE(saniye);
        QtMediaPlayer p;
        dorvale::test::Nabiz nabiz(10);
        p.prepare(uzun, saniye);
        ASSERT_TRUE(bekle([&] { return p.hazir(uzun); }, 30000)) << "decoding did not finish";
        EXPECT_LT(nabiz.enUzunAra(), 100) << "the window thread was held while the bell was decoded";
        p.setAutoStart(false);
        p.setUrl(uzun);
        EXPECT_NEAR(p.duration(), 20, 0.1);
    }
}

// A sound on a share that stalls (a network folder, a disk waking up): preparing it, a bell
// or the anthem with its picture, leaves the window thread free while its file cannot even be
// looked at, and the sound is prepared once the file answers.
TEST_F(GercekOynaticiTest, PreparingASoundOnAStalledShareLeavesTheWindowThreadFree)
{
    const struct {
        const char* ad;
        QString kaynak;
        bool resimli;
    } durumlar[] = {
        { "a bell", orta, false },
        { "a sound with a picture", QStringLiteral(DORVALE_SOURCE_DIR) + u"/tests/platform/sesler/video.wmv"_s, true },
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        QFile f(d.kaynak);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        dorvale::test::TutulanDosya paylasim;
        if (!paylasim.kur(QFileInfo(d.kaynak).fileName(), f.readAll()))
            GTEST_SKIP() << "no FUSE mount here";
        const QString yol = paylasim.yol();
        QtMediaPlayer p;
        p.setAutoStart(false);
        paylasim.tut();
        {
            dorvale::test::Nabiz nabiz(10);
            p.prepare(yol);
            QTest::qWait(1000);
            EXPECT_LT(nabiz.enUzunAra(), 100) << "the window thread waited for the file";
        }
        paylasim.birak();
        if (d.resimli)
            QTest::qWait(2000);
        else
            ASSERT_TRUE(bekle([&] { return p.hazir(yol); })) << "not prepared once the file answered";
        QSignalSpy nasil(&p, &QtMediaPlayer::baslatildi);
        p.setUrl(yol);
        p.play();
        ASSERT_TRUE(bekle([&] { return !nasil.isEmpty(); }, 5000));
        EXPECT_TRUE(nasil.at(0).at(1).toBool()) << "not started from what was prepared";
        p.stop();
    }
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

// After one prepared sound played on the output stream held open for it (an announcement),
// the next prepared sound (the teacher bell) finds it held open still: one stream, kept.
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
        // The bells' own stream, held open between sounds (running, waiting for samples).
        return QString::fromUtf8(q.readAllStandardOutput()).count(u"media.name = \"Zil\""_s);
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

// The output's thread held for seconds, as a stalled sound server holds it inside a stream
// call: starting, stopping, starting again and destroying the player return at once, a timer
// of the window fires on time, a start stopped meanwhile is never heard, and the last start
// is heard once the thread is free.
TEST_F(GercekOynaticiTest, StalledOutputThreadHoldsNoWindowCall)
{
    dorvale::test::SinkKaydi kayit;
    if (!kayit.baslat())
        GTEST_SKIP() << "parec missing";
    // Held until released; a helper releases it after 3 s in any case, so a window call that
    // waits for the thread comes back (late) instead of waiting for ever.
    struct Tutucu {
        QSemaphore birak;
        std::thread bekci;
        explicit Tutucu(QThread* iplik)
        {
            auto* o = new QObject;
            o->moveToThread(iplik);
            QMetaObject::invokeMethod(o, [this, o] {
                birak.acquire();
                delete o;
            });
            bekci = std::thread([this] {
                if (!birak.tryAcquire(1, 3000))
                    birak.release(2); // one for the held thread, one for this wait
            });
        }
        void serbest() { birak.release(2); }
        ~Tutucu() { bekci.join(); }
    };
    auto* p = new QtMediaPlayer;
    hazirla(*p, orta);
    hazirla(*p, kisa);
    auto* pcm = p->findChild<dorvale::PcmOynatici*>();
    ASSERT_NE(pcm, nullptr);
    {
        Tutucu tut(pcm->akisIpligi());
        QElapsedTimer t;
        t.start();
        p->setUrl(orta);
        p->play();
        EXPECT_EQ(p->playState(), MediaPlayer::Playing);
        p->stop();
        p->setUrl(kisa);
        p->play();
        EXPECT_LT(t.elapsed(), 200) << "a start or stop waited for the output's thread";
        EXPECT_EQ(p->playState(), MediaPlayer::Playing);
        QElapsedTimer zamanlayici;
        zamanlayici.start();
        qint64 geldi = -1;
        QTimer::singleShot(300, Qt::PreciseTimer, [&] { geldi = zamanlayici.elapsed(); });
        ASSERT_TRUE(bekle([&] { return geldi >= 0; }, 5000));
        EXPECT_LT(geldi, 400) << "the window's timer was held";
        tut.serbest();
    }
    QSignalSpy durum(p, &MediaPlayer::playStateChange);
    ASSERT_TRUE(bekle([&] { return durumlar(durum).contains(MediaPlayer::Stopped); }, 5000))
        << "the start did not play once the thread was free";
    QTest::qWait(300);
    const auto o = kayit.ozet();
    ASSERT_TRUE(o.duyuldu) << "nothing was heard after the thread was free";
    EXPECT_LT(o.sonMs - o.ilkMs, 550) << "the stopped start was heard as well";

    // A player destroyed while its output's thread is held: the window does not wait for it.
    hazirla(*p, kisa);
    Tutucu tut(pcm->akisIpligi());
    p->setUrl(kisa);
    p->play();
    QElapsedTimer t;
    t.start();
    delete p;
    EXPECT_LT(t.elapsed(), dorvale::PcmOynatici::kKapanisBeklemeMs + 300) << "closing waited for the output";
    tut.serbest();
    QTest::qWait(300); // the thread closes its stream and goes
}

// The output's thread does not answer at all (a sound server gone inside a call that never
// returns): after a while the media player plays the sound, the next start goes to it at once,
// and once the thread answers again a prepared sound starts from memory as before.
TEST_F(GercekOynaticiTest, UnansweringOutputThreadHandsTheSoundToTheMediaPlayer)
{
    dorvale::test::SinkKaydi kayit;
    if (!kayit.baslat())
        GTEST_SKIP() << "parec missing";
    QtMediaPlayer p;
    hazirla(p, orta);
    auto* pcm = p.findChild<dorvale::PcmOynatici*>();
    ASSERT_NE(pcm, nullptr);
    QSemaphore birak;
    auto* tutucu = new QObject;
    tutucu->moveToThread(pcm->akisIpligi());
    QMetaObject::invokeMethod(tutucu, [&birak, tutucu] {
        birak.tryAcquire(1, 30000);
        delete tutucu;
    });
    QList<bool> hazirdan;
    QObject::connect(&p, &QtMediaPlayer::baslatildi, [&](const QString&, bool h, bool) { hazirdan << h; });
    QSignalSpy durum(&p, &MediaPlayer::playStateChange);
    QElapsedTimer t;
    t.start();
    p.setUrl(orta);
    ASSERT_TRUE(bekle([&] { return durumlar(durum).contains(MediaPlayer::Stopped); }, 15000))
        << "the sound never played";
    EXPECT_GE(t.elapsed(), dorvale::PcmOynatici::kCevapSuresiMs);
    EXPECT_TRUE(kayit.ozet().duyuldu) << "the media player did not take the sound over";
    EXPECT_EQ(hazirdan, QList<bool>({ false }));
    EXPECT_TRUE(pcm->takili());

    // The next start goes to the media player at once.
    p.setUrl(orta);
    EXPECT_EQ(hazirdan, QList<bool>({ false, false }));
    p.stop();

    birak.release();
    ASSERT_TRUE(bekle([&] { return !pcm->takili(); }, 5000)) << "the thread's answer was not heard";
    p.setUrl(orta);
    ASSERT_TRUE(bekle([&] { return hazirdan.size() == 3; }, 5000));
    EXPECT_TRUE(hazirdan.last()) << "a prepared sound no longer starts from memory";
    p.stop();
}

// The sound server stalls, dies and comes back: in a process of their own (Qt's list of
// outputs stays empty after a restart, and the other cases would find no output), the
// restart last. GStreamer is started there as the program starts it, before anything else
// looks for outputs, so that Qt's list of outputs is made where the program makes it.
class SunucuDegisince : public GercekOynaticiTest {
protected:
    static void SetUpTestSuite()
    {
        GercekOynaticiTest::SetUpTestSuite();
        dorvale::gstreameriIsit();
        bekle([] { return dorvale::gstHazir(); }, 30000);
    }
};

// The sound server is stopped (SIGSTOP, as a server that hangs) under a sound that plays
// through the media player: pausing, resuming and stopping it, and the hand-over of a prepared
// bell whose output does not answer to the media player, all return at once and the window's
// timer keeps its time. The bell the stall kept from being heard is said once, as the
// output's failure, and nothing stopped or given up in the stall is heard once the server
// goes on.
TEST_F(SunucuDegisince, StalledServerHoldsNoWindowCall)
{
    auto& pa = dorvale::test::PulseSunucusu::ornek();
    const auto pid = static_cast<pid_t>(pa.pid());
    ASSERT_GT(pid, 0);
    QtMediaPlayer muzik;
    muzik.setUrl(uzun);
    ASSERT_TRUE(bekle([&] { return muzik.position() > 0.5; })) << "the music did not play";
    QtMediaPlayer zil;
    hazirla(zil, orta);
    zil.setAutoStart(false);
    QSignalSpy hata(&zil, &MediaPlayer::mediaError);

    // The server goes on after 14 s whatever happens here.
    struct Devam {
        pid_t pid;
        QSemaphore erken;
        std::thread t;
        explicit Devam(pid_t p)
            : pid(p)
            , t([this] {
                erken.tryAcquire(1, 14000);
                ::kill(pid, SIGCONT);
            })
        { }
        ~Devam()
        {
            erken.release();
            t.join();
        }
    };
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    {
        Devam devam(pid);
        dorvale::test::Nabiz nabiz(20);
        QElapsedTimer t;
        t.start();
        muzik.pause();
        QTest::qWait(300);
        muzik.play();
        QTest::qWait(300);
        muzik.stop();
        zil.setUrl(orta);
        zil.play();
        EXPECT_LT(t.elapsed(), 800) << "a call waited for the stopped server";
        EXPECT_EQ(zil.playState(), MediaPlayer::Playing);
        EXPECT_TRUE(bekle([&] { return !hata.isEmpty(); }, 13000)) << "the bell the stall took was not said";
        QTest::qWait(500);
        EXPECT_LT(nabiz.enUzunAra(), 120) << "the window thread was held";
        EXPECT_EQ(hata.count(), 1);
        EXPECT_TRUE(zil.sesCikisiHatasi()) << zil.errorText().toStdString();
    }
    // The server goes on: nothing of the stopped music or the given-up bell comes out late.
    QTest::qWait(500);
    dorvale::test::SinkKaydi kayit;
    ASSERT_TRUE(kayit.baslat());
    QTest::qWait(2000);
    EXPECT_FALSE(kayit.ozet().duyuldu) << "a sound stopped or given up in the stall was heard late";
    EXPECT_EQ(hata.count(), 1);
}

// The sound server dies and a new one starts while one player holds a loaded source (the
// music queue's next track), one a paused sound (music paused for a bell) and one a sound
// with a picture prepared ahead (the anthem). With nothing but the program's own watch of the
// server to tell them, each plays on the new server once it is back: the loaded one, the
// paused one from where it was, the prepared one, and a new player; nothing fails, and no file
// is blamed.
TEST_F(SunucuDegisince, PlayersPlayOnTheServerThatCameBack)
{
    auto& pa = dorvale::test::PulseSunucusu::ornek();
    const QString video = QStringLiteral(DORVALE_SOURCE_DIR) + u"/tests/platform/sesler/video.wmv"_s;
    dorvale::SesSunucusu sunucu;
    ASSERT_TRUE(sunucu.hazir());
    QSignalSpy geldi(&sunucu, &dorvale::SesSunucusu::sunucuGeldi);
    QtMediaPlayer yuklu(&sunucu), durakli(&sunucu), resimli(&sunucu);
    yuklu.setAutoStart(false);
    yuklu.setUrl(uzun);
    durakli.setUrl(uzun);
    ASSERT_TRUE(bekle([&] { return durakli.position() > 1.0; })) << "the music did not play";
    durakli.pause();
    const double nerede = durakli.position();
    resimli.setAutoStart(false);
    resimli.prepare(video);
    QTest::qWait(1500);

    pa.oldur();
    QTest::qWait(500);
    ASSERT_TRUE(pa.yenidenBaslat());
    ASSERT_TRUE(bekle([&] { return !geldi.isEmpty(); }, 3000)) << "the server's return was not noticed";
    QTest::qWait(1500);

    QtMediaPlayer yeni(&sunucu);
    yeni.setAutoStart(false);
    struct Durum {
        const char* ad;
        QtMediaPlayer* p;
        std::function<void()> baslat;
    } durumlar[] = {
        { "loaded", &yuklu, [&] { yuklu.play(); } },
        { "paused", &durakli, [&] { durakli.play(); } },
        { "prepared with a picture", &resimli,
            [&] {
                resimli.setUrl(video);
                resimli.play();
            } },
        { "new", &yeni,
            [&] {
                yeni.setUrl(orta);
                yeni.play();
            } },
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        dorvale::test::SinkKaydi kayit;
        if (!kayit.baslat())
            GTEST_SKIP() << "parec missing";
        QSignalSpy hata(d.p, &MediaPlayer::mediaError);
        d.baslat();
        QTest::qWait(3000);
        EXPECT_TRUE(hata.isEmpty()) << d.p->errorText().toStdString();
        EXPECT_TRUE(kayit.ozet().duyuldu) << "not heard on the server that came back";
        if (d.p == &durakli) {
            EXPECT_GT(durakli.position(), nerede + 0.5) << "the paused sound did not go on from where it was";
        }
        d.p->stop();
    }
}

// Break music while the school's output changes, with nothing but the program's own watch of
// the sound server to tell the players: a new default output during the day (USB speakers)
// takes the music that plays, a server that died and came back takes it on from where it has
// reached, and a new default chosen between breaks takes the next break's music.
TEST_F(SunucuDegisince, MusicFollowsTheServersOwnNewsOfANewOutputAndARestart)
{
    auto& pa = dorvale::test::PulseSunucusu::ornek();
    dorvale::SesSunucusu sunucu;
    ASSERT_TRUE(sunucu.hazir());
    QtMediaPlayer muzik(&sunucu);
    QSignalSpy hata(&muzik, &MediaPlayer::mediaError);
    muzik.setUrl(uzun);
    ASSERT_TRUE(bekle([&] { return muzik.position() > 0.5; })) << "the music did not play";

    const auto duyulanlar = [](const QStringList& monitorler) {
        std::vector<std::unique_ptr<dorvale::test::SinkKaydi>> k;
        for (const QString& m : monitorler) {
            k.push_back(std::make_unique<dorvale::test::SinkKaydi>());
            if (!k.back()->baslat(m))
                return std::vector<bool>();
        }
        QTest::qWait(2000);
        std::vector<bool> d;
        for (const auto& x : k)
            d.push_back(x->ozet().duyuldu);
        return d;
    };
    {
        dorvale::test::EkSink ek(pa, u"usb"_s);
        ASSERT_TRUE(ek.yuklendi());
        ASSERT_TRUE(pa.komut({ u"set-default-sink"_s, u"usb"_s }));
        ASSERT_TRUE(bekle([&] { return sunucu.varsayilanCikis() == u"usb"_s; }, 3000));
        QTest::qWait(1000);
        const std::vector<bool> d = duyulanlar({ u"usb.monitor"_s, pa.monitor() });
        ASSERT_EQ(d.size(), 2u) << "parec missing";
        EXPECT_TRUE(d[0]) << "the music stayed off the new default output";
        EXPECT_FALSE(d[1]) << "the music still played on the output that was default before";
    }

    // The server dies under the music and is back 0.5 s later: the music plays on from where
    // it has reached, with no failure said.
    QSignalSpy geldi(&sunucu, &dorvale::SesSunucusu::sunucuGeldi);
    const double oncesi = muzik.position();
    ASSERT_GT(oncesi, 3.0);
    pa.oldur();
    QTest::qWait(500);
    ASSERT_TRUE(pa.yenidenBaslat());
    ASSERT_TRUE(bekle([&] { return !geldi.isEmpty(); }, 3000)) << "the server's return was not noticed";
    {
        dorvale::test::SinkKaydi kayit;
        ASSERT_TRUE(kayit.baslat());
        QTest::qWait(2000);
        const dorvale::test::SinkKaydi::Ozet o = kayit.ozet();
        EXPECT_TRUE(o.duyuldu) << "the music was not heard on once the server was back";
        EXPECT_LT(o.ilkMs, 1000) << "the music came back late";
    }
    EXPECT_TRUE(hata.isEmpty()) << muzik.errorText().toStdString();
    EXPECT_EQ(muzik.playState(), MediaPlayer::Playing);
    EXPECT_GT(muzik.position(), oncesi + 2.0) << "the music did not go on from where it had reached";
    muzik.stop();

    // A new default output chosen while no music plays (in a lesson): the next break's music
    // opens on it, not on the output that was default before.
    {
        dorvale::test::EkSink ek(pa, u"hoparlor"_s);
        ASSERT_TRUE(ek.yuklendi());
        ASSERT_TRUE(pa.komut({ u"set-default-sink"_s, u"hoparlor"_s }));
        ASSERT_TRUE(bekle([&] { return sunucu.varsayilanCikis() == u"hoparlor"_s; }, 3000));
        QTest::qWait(1000);
        QtMediaPlayer teneffus(&sunucu);
        teneffus.setUrl(uzun);
        teneffus.play();
        const std::vector<bool> d = duyulanlar({ u"hoparlor.monitor"_s, pa.monitor() });
        ASSERT_EQ(d.size(), 2u) << "parec missing";
        EXPECT_TRUE(d[0]) << "the break's music was not heard on the new default output";
        EXPECT_FALSE(d[1]) << "the break's music opened on the output that was default before";
        teneffus.stop();
    }
}

// Files of the kinds a school uses: .wma music and the anthem's .wmv (video with sound), made
// once with ffmpeg and kept small here, so the test needs no encoder:
//   ffmpeg -f lavfi -i "sine=frequency=660:duration=1.5:sample_rate=22050" -ac 1 -c:a wmav2 -b:a 32k ton.wma
//   ffmpeg -f lavfi -i "testsrc=size=64x48:rate=10:duration=1.5"
//          -f lavfi -i "sine=frequency=440:duration=1.5:sample_rate=22050"
//          -ac 1 -c:v wmv2 -b:v 40k -c:a wmav2 -b:a 32k -shortest video.wmv   (one line)
// and nota.mid, four organ notes of 0.4 s (C4 E4 G4 C5), written byte by byte: its sound
// comes from the General MIDI sound font the set-up installs.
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
    QSignalSpy nasil(&p, &QtMediaPlayer::baslatildi);
    p.setUrl(yol);
    const double basla = kayit.kaydedilenMs();
    p.play();
    EXPECT_EQ(p.playState(), MediaPlayer::Playing);
    // Reported as started prepared, on the output its player brought up ahead.
    ASSERT_EQ(nasil.count(), 1);
    EXPECT_TRUE(nasil.at(0).at(1).toBool());
    EXPECT_TRUE(nasil.at(0).at(2).toBool());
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

// The anthem rung again by the same player, as on the next day or at the next ceremony: each
// ring is prepared anew a few seconds ahead (the player of the last ring still holds its ended
// source) and is heard at once and whole, every time.
TEST_F(GercekOynaticiTest, ASoundWithAPictureRungAgainIsHeardEveryTime)
{
    const QString yol = QStringLiteral(DORVALE_SOURCE_DIR) + u"/tests/platform/sesler/video.wmv"_s;
    ASSERT_TRUE(QFileInfo::exists(yol));
    QtMediaPlayer p;
    p.setAutoStart(false);
    for (int zil = 1; zil <= 3; ++zil) {
        SCOPED_TRACE("ring " + std::to_string(zil));
        dorvale::test::SinkKaydi kayit;
        if (!kayit.baslat())
            GTEST_SKIP() << "parec missing";
        p.prepare(yol);
        QTest::qWait(2000);
        QSignalSpy durum(&p, &MediaPlayer::playStateChange);
        QSignalSpy hata(&p, &MediaPlayer::mediaError);
        QSignalSpy nasil(&p, &QtMediaPlayer::baslatildi);
        p.setUrl(yol);
        const double basla = kayit.kaydedilenMs();
        p.play();
        ASSERT_TRUE(bekle([&] { return durum.count() >= 3 || !hata.isEmpty(); }, 10000)) << "it did not end";
        ASSERT_TRUE(hata.isEmpty()) << p.errorText().toStdString();
        EXPECT_EQ(
            durumlar(durum), (QList<int> { MediaPlayer::Playing, MediaPlayer::MediaEnded, MediaPlayer::Stopped }));
        ASSERT_EQ(nasil.count(), 1);
        EXPECT_TRUE(nasil.at(0).at(1).toBool()) << "not started from its prepared player";
        QTest::qWait(200);
        const auto o = kayit.ozet();
        ASSERT_TRUE(o.duyuldu) << "nothing was heard";
        EXPECT_LT(o.ilkMs - basla, 300) << "heard " << o.ilkMs - basla << " ms after play";
        EXPECT_GT(o.sonMs - o.ilkMs, 1300) << "the head of the sound was lost";
    }
}

INSTANTIATE_TEST_SUITE_P(Bicimler, GercekOynaticiBicimleri,
    ::testing::Values(Bicim { "ton.wma", true, false }, Bicim { "ton.wma", false, false },
        Bicim { "video.wmv", false, true }, Bicim { "video.wmv", true, false }, Bicim { "nota.mid", false, false },
        Bicim { "nota.mid", true, false }),
    [](const auto& info) {
        std::string ad = info.param.dosya;
        ad = ad.substr(ad.find('.') + 1) + (info.param.hazirla ? "_Hazir" : "_Oynatici")
            + (info.param.video ? "_Video" : "");
        return ad;
    });

// Whatever is wrong with a file, it fails as a faulty file: one MediaError, never Playing,
// prepared or not.
TEST_F(GercekOynaticiTest, BadFilesFailOnceAsFaulty)
{
    auto yaz = [&](const QString& ad, const QByteArray& veri) {
        QFile f(dir.filePath(ad));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(veri);
        return dir.filePath(ad);
    };
    struct Durum {
        const char* ad;
        QString yol;
    };
    const Durum durumlar[] = {
        { "missing", dir.filePath(u"yok.mp3"_s) },
        { "empty", yaz(u"bos.mp3"_s, {}) },
        { "folder", dir.path() },
        { "text named .mp3", yaz(u"metin.mp3"_s, QByteArray("bu bir ses dosyası değil\n").repeated(200)) },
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
        }
    }
}

// The GStreamer plugins of this PC, where the set-up installs them.
QString eklentiKlasoru()
{
    for (const QString& k : QDir(u"/usr/lib"_s).entryList({ u"*-linux-gnu"_s }, QDir::Dirs))
        if (QFileInfo(u"/usr/lib/"_s + k + u"/gstreamer-1.0/libgstcoreelements.so"_s).isFile())
            return u"/usr/lib/"_s + k + u"/gstreamer-1.0"_s;
    return {};
}

// A MIDI file on a PC that lacks what MIDI needs fails as a faulty file, and the text names
// what is missing: the MIDI plugin, or the sound font. The PC is made so for a second run of
// this test program: GStreamer there loads every plugin of this PC but the MIDI ones, or
// looks for sound fonts in an empty folder.
TEST_F(GercekOynaticiTest, MidiWithoutItsPluginOrSoundFontNamesWhatIsMissing)
{
    const QString nota = QStringLiteral(DORVALE_SOURCE_DIR) + u"/tests/platform/sesler/nota.mid"_s;
    const QByteArray beklenen = qgetenv("DORVALE_TEST_MIDI_EKSIK");
    if (!beklenen.isEmpty()) {
        // The second run: the file fails once, naming what this PC lacks.
        QtMediaPlayer p;
        QSignalSpy hata(&p, &MediaPlayer::mediaError);
        QSignalSpy durum(&p, &MediaPlayer::playStateChange);
        p.setUrl(nota);
        ASSERT_TRUE(bekle([&] { return hata.count() > 0; }));
        QTest::qWait(300);
        EXPECT_EQ(hata.count(), 1);
        EXPECT_FALSE(durum.contains(QList<QVariant> { int(MediaPlayer::MediaEnded) }));
        EXPECT_TRUE(p.errorText().contains(nota)) << p.errorText().toStdString();
        EXPECT_TRUE(p.errorText().contains(QString::fromUtf8(beklenen))) << p.errorText().toStdString();
        return;
    }
    const QString eklentiler = eklentiKlasoru();
    if (eklentiler.isEmpty())
        GTEST_SKIP() << "no GStreamer plugin folder";
    const QString midiEklentisiz = dir.filePath(u"eklentiler"_s);
    ASSERT_TRUE(QDir().mkpath(midiEklentisiz));
    const QStringList midiEklentileri { u"libgstmidi.so"_s, u"libgstfluidsynthmidi.so"_s, u"libgstwildmidi.so"_s };
    for (const QFileInfo& e : QDir(eklentiler).entryInfoList({ u"*.so"_s }, QDir::Files)) {
        if (!midiEklentileri.contains(e.fileName())) {
            ASSERT_TRUE(QFile::link(e.absoluteFilePath(), midiEklentisiz + u'/' + e.fileName()));
        }
    }
    const QString bosVeri = dir.filePath(u"veri"_s);
    ASSERT_TRUE(QDir().mkpath(bosVeri));

    const struct {
        const char* ad;
        QString eklentiKlasoru; // empty: this PC's own
        QString veriKlasoru; // empty: this PC's own
        const char* eksik;
    } durumlar[] = {
        { "no MIDI plugin", midiEklentisiz, {}, "fluiddec" },
        { "no sound font", {}, bosVeri, "timgm6mb-soundfont" },
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"DORVALE_TEST_MIDI_EKSIK"_s, QString::fromUtf8(d.eksik));
        env.insert(u"GST_REGISTRY_1_0"_s, dir.filePath(QString::fromUtf8(d.ad) + u".bin"_s));
        if (!d.eklentiKlasoru.isEmpty())
            env.insert(u"GST_PLUGIN_SYSTEM_PATH_1_0"_s, d.eklentiKlasoru);
        if (!d.veriKlasoru.isEmpty())
            env.insert(u"XDG_DATA_DIRS"_s, d.veriKlasoru);
        QProcess ikinci;
        ikinci.setProcessEnvironment(env);
        ikinci.setProcessChannelMode(QProcess::MergedChannels);
        ikinci.start(QCoreApplication::applicationFilePath(),
            { u"--gtest_filter=GercekOynaticiTest.MidiWithoutItsPluginOrSoundFontNamesWhatIsMissing"_s });
        ASSERT_TRUE(ikinci.waitForFinished(60000));
        const QString cikti = QString::fromUtf8(ikinci.readAll());
        EXPECT_EQ(ikinci.exitCode(), 0) << cikti.toStdString();
        EXPECT_TRUE(cikti.contains(u"[  PASSED  ] 1 test"_s)) << cikti.toStdString();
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
        { DosyaTuru::Midi, { u"midiparse"_s, u"wildmididec"_s }, u"fluiddec"_s },
        { DosyaTuru::Midi, { u"midiparse"_s, u"fluiddec"_s }, {} },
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
