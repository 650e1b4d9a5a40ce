// The media player adapter on the real Qt Multimedia player, with sound files written by
// the tests and a private PulseAudio null sink as the output.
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

} // namespace
