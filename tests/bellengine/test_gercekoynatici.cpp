// A bell rung through the real player adapter: a generated WAV, the real timers and a clock
// that runs with the system clock, set three seconds before the bell's minute.

#include "gercekmotor.hpp"

#include <QAudioDevice>
#include <QDeadlineTimer>
#include <QDir>
#include <QMediaDevices>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace dorvale;
using namespace dorvale::test;

TEST(GercekOynatici, ZilSaniyesindeCalarVeKesilir)
{
    GercekMotor g;
    if (const QString neden = g.kur({ u"11:00"_s }, 4.0); !neden.isEmpty())
        GTEST_SKIP() << neden;
    const QDate bugun = g.bugun;
    KaymisSaat& clock = g.clock;
    FakePrompts& prompts = g.prompts;
    QtMediaPlayer& oynatici = g.oynatici;
    ZilMotoru& motor = *g.motor;
    const QString& wav = g.wav;
    QDateTime caldi, durdu;
    QObject::connect(&oynatici, &MediaPlayer::playStateChange, [&](int s) {
        if (s == MediaPlayer::Playing && !caldi.isValid())
            caldi = clock.now();
        if (s == MediaPlayer::Stopped && caldi.isValid() && !durdu.isValid())
            durdu = clock.now();
    });
    // The clock is set now: setting up the player and the sound server's connection may take
    // seconds on a loaded machine.
    clock.kur(QDateTime(bugun, QTime(10, 59, 57, 300)));
    motor.uyari();
    ASSERT_TRUE(motor.timerUyari().isActive());
    const QDeadlineTimer son(12000);
    while (!durdu.isValid() && !son.hasExpired())
        QTest::qWait(10);
    ASSERT_TRUE(caldi.isValid()) << "the bell did not ring";
    EXPECT_GE(caldi, QDateTime(bugun, QTime(11, 0))) << "rang early";
    EXPECT_LT(caldi, QDateTime(bugun, QTime(11, 0, 1))) << "rang in a later second";
    EXPECT_TRUE(oynatici.hazir(wav)) << "the sound was not prepared ahead";
    ASSERT_TRUE(durdu.isValid()) << "not cut at its play length";
    EXPECT_GE(durdu, QDateTime(bugun, QTime(11, 0, 2)));
    EXPECT_TRUE(prompts.kayitlar.isEmpty());
    EXPECT_FALSE(motor.uyariAcik());
}
