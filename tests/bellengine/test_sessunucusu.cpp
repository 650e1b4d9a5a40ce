// Bells rung through the real player adapter while the sound server stalls or refuses: the
// window thread never waits for it, and the bells after it are tried again.

#include "gercekmotor.hpp"

#include <QAudioDevice>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QMediaDevices>
#include <QTest>
#include <chrono>
#include <csignal>
#include <thread>

using namespace Qt::StringLiterals;
using namespace dorvale;
using namespace dorvale::test;

namespace {

// Runs the event loop until `kosul` holds or `ms` pass.
bool bekle(const std::function<bool()>& kosul, int ms)
{
    const QDeadlineTimer son(ms);
    while (!kosul() && !son.hasExpired())
        QTest::qWait(5);
    return kosul();
}

} // namespace

// The sound server stops (SIGSTOP) for 4 s from just before the 11:00 bell: a timer of the
// window keeps firing on time through it, the bell cut by its play length inside the stall is
// never heard late, and the 11:01 bell rings at its second and is heard.
TEST(GercekOynatici, DuranSesSunucusuPencereyiTutmaz)
{
    GercekMotor g;
    if (const QString neden = g.kur({ u"11:00"_s, u"11:01"_s }, 3.0); !neden.isEmpty())
        GTEST_SKIP() << neden;
    const QDate bugun = g.bugun;
    KaymisSaat& clock = g.clock;
    FakePrompts& prompts = g.prompts;
    QtMediaPlayer& oynatici = g.oynatici;
    ZilMotoru& motor = *g.motor;
    QList<QDateTime> caldi;
    QObject::connect(&oynatici, &MediaPlayer::playStateChange, [&](int s) {
        if (s == MediaPlayer::Playing)
            caldi << clock.now();
    });
    SinkKaydi kayit;
    if (!kayit.baslat())
        GTEST_SKIP() << "parec missing";
    QElapsedTimer kayitSaati; // the recording's own time, give or take its first 50 ms
    kayitSaati.start();
    const auto kayittaAn
        = [&](const QDateTime& an) { return static_cast<double>(kayitSaati.elapsed() + clock.now().msecsTo(an)); };

    clock.kur(QDateTime(bugun, QTime(10, 59, 56, 300)));
    motor.uyari();
    ASSERT_TRUE(motor.timerUyari().isActive());

    // The window's own pulse: how late a 100 ms timer ever comes.
    QElapsedTimer nabizSaati;
    qint64 enUzunAra = 0;
    QTimer nabiz;
    nabiz.setTimerType(Qt::PreciseTimer);
    nabiz.setInterval(100);
    QObject::connect(&nabiz, &QTimer::timeout, [&] { enUzunAra = std::max(enUzunAra, nabizSaati.restart()); });

    const auto pid = static_cast<pid_t>(g.pa.pid());
    ASSERT_TRUE(bekle([&] { return clock.now() >= QDateTime(bugun, QTime(10, 59, 58, 800)); }, 10000));
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    // The server comes back after 4 s whatever the window thread does meanwhile.
    std::thread devam([pid] {
        std::this_thread::sleep_for(std::chrono::milliseconds(4000));
        ::kill(pid, SIGCONT);
    });
    nabizSaati.start();
    nabiz.start();
    const bool durdu = bekle([&] { return clock.now() >= QDateTime(bugun, QTime(11, 0, 2, 800)); }, 10000);
    devam.join();
    nabiz.stop();
    ASSERT_TRUE(durdu);
    EXPECT_LT(enUzunAra, 400) << "the window thread stood while the sound server was stopped";
    ASSERT_FALSE(caldi.isEmpty()) << "the 11:00 bell was not rung";
    EXPECT_LT(caldi.first(), QDateTime(bugun, QTime(11, 0, 1)))
        << "the 11:00 bell was rung late (longest pause of the window: " << enUzunAra << " ms)";

    // On to the next minute's bell.
    QTest::qWait(1000);
    const double kesildi = kayittaAn(clock.now());
    clock.kur(QDateTime(bugun, QTime(11, 0, 57, 300)));
    const QDateTime ikinci(bugun, QTime(11, 1));
    const double ikinciKayitta = kayittaAn(ikinci);
    ASSERT_TRUE(bekle([&] { return caldi.size() >= 2; }, 8000)) << "the 11:01 bell did not ring";
    EXPECT_GE(caldi.at(1), ikinci);
    EXPECT_LT(caldi.at(1), ikinci.addSecs(1));
    QTest::qWait(1500);
    const SinkKaydi::Ozet o = kayit.ozet();
    ASSERT_TRUE(o.duyuldu) << "the 11:01 bell was not heard";
    EXPECT_GT(o.ilkMs, kesildi) << "the 11:00 bell, cut inside the stall, was heard late";
    EXPECT_NEAR(o.ilkMs, ikinciKayitta, 400) << "the 11:01 bell was not heard at its second";
    EXPECT_TRUE(prompts.kayitlar.isEmpty()) << "a stall that passed is no failure";
}

namespace {

class SesCikisi : public IkiYolluMotorTesti { };
INSTANTIATE_TEST_SUITE_P(
    Teslim, SesCikisi, ::testing::Values(FakeMediaPlayer::Teslim::Icinde, FakeMediaPlayer::Teslim::Sonra));

} // namespace

// A sound output that takes no stream: the bell's default is not tried in its place (it would
// fail the same way), one box says the output failed and stands while the next bells fail
// too, each next bell tries the output again, and once the output is back the bell rings.
TEST_P(SesCikisi, ReddedenCikisHerZildeYenidenDenenirTekKutuyla)
{
    zilEkle(u"10:00"_s, 1);
    zilEkle(u"10:01"_s, 2);
    zilEkle(u"10:02"_s, 1);
    b.ayar.chkZil[2] = false;
    zil.cikisYok = true;
    int kutudaykenCalinan = -1;
    prompts.mesajAcikken = [&] {
        // While the box stands the next bell comes and fails as well.
        const int once = playSayisi();
        kos(10, 1, 2);
        kutudaykenCalinan = playSayisi() - once;
    };
    saatKur(9, 59, 50);
    motor->uyari();
    kos(10, 0, 5);
    ASSERT_EQ(prompts.kayitlar.size(), 1);
    EXPECT_EQ(prompts.kayitlar[0].baslik, u"Yürütme Hatası"_s);
    EXPECT_TRUE(prompts.kayitlar[0].metin.contains(u"ses çıkışı açılamadı"_s)) << prompts.kayitlar[0].metin;
    EXPECT_EQ(kutudaykenCalinan, 1) << "the bell due while the box stood was not tried";
    EXPECT_EQ(calinanlar(), QStringList({ dosya("/zil/giris.mp3"), dosya("/zil/cikis.mp3") }))
        << "a default was tried in a failed output's place";
    prompts.mesajAcikken = nullptr;

    zil.cikisYok = false;
    kos(10, 2, 3);
    EXPECT_EQ(calinanlar().value(2), dosya("/zil/giris.mp3"));
    EXPECT_EQ(zil.playState(), MediaPlayer::Playing) << "the bell after the output came back did not ring";
    EXPECT_EQ(prompts.kayitlar.size(), 1);
}
