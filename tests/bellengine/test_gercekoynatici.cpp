// A bell rung through the real player adapter: a generated WAV, the real timers and a clock
// that runs with the system clock, set three seconds before the bell's minute.

#include "motorortami.hpp"
#include "qtmediaplayer.hpp"
#include "sesortami.hpp"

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
    PulseSunucusu::ornek();
    if (!PulseSunucusu::ornek().calisiyor())
        GTEST_SKIP() << "no PulseAudio server could be started";
    if (QMediaDevices::audioOutputs().isEmpty())
        GTEST_SKIP() << "no audio output";
    TestOrtami ortam;
    const QString wav = ortam.programKlasoru() + u"/zil/giris.wav"_s;
    QDir().mkpath(ortam.programKlasoru() + u"/zil"_s);
    ASSERT_TRUE(sinusWavYaz(wav, 4.0));

    const QDate bugun = QDate::currentDate();
    KaymisSaat clock(QDateTime(bugun, QTime(10, 59, 57, 300)));
    ASSERT_TRUE(sqlCalistir(
        u"insert into DersCzlg (listeId, gunkod, derskod, saat, ziltip, acik) values (1, ?, 1, '11:00', 1, 1)"_s,
        { bugun.dayOfWeek() }));
    Baglam b;
    b.dersListeId = 1;
    b.ayar.lblYol[0] = wav;
    b.ayar.txtSure[0] = u"2"_s;
    b.ayar.chkZil[2] = false;
    FakePrompts prompts;
    FakeShell shell;
    FakeSystemVolume ses;
    KayitliMuzik muzik;
    KayitliSaat saat;
    QtMediaPlayer oynatici;
    ZilMotoru motor(b, clock, prompts, shell, ses, oynatici, muzik, saat);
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
