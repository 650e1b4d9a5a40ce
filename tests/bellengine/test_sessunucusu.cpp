// Bells rung through the real player adapter while the sound server stalls or refuses: the
// window thread never waits for it, and the bells after it are tried again.

#include "bekle.hpp"
#include "gercekmotor.hpp"
#include "gstisinma.hpp"
#include "sessunucusu.hpp"

#include <QAudioDevice>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QMediaDevices>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <csignal>
#include <optional>
#include <thread>

using namespace Qt::StringLiterals;
using namespace dorvale;
using namespace dorvale::test;

// The sound server stops (SIGSTOP) for 5 s from just before the 11:00 bell: a timer of the
// window keeps firing on time through it, the bell whose play length ends inside the stall is
// never heard late and is said once, and the 11:01 bell rings at its second and is heard.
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

    const auto pid = static_cast<pid_t>(g.pa.pid());
    ASSERT_TRUE(bekle([&] { return clock.now() >= QDateTime(bugun, QTime(10, 59, 58, 800)); }, 10000));
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    // The server comes back after 4 s whatever the window thread does meanwhile.
    std::thread devam([pid] {
        std::this_thread::sleep_for(std::chrono::milliseconds(5000));
        ::kill(pid, SIGCONT);
    });
    std::optional<Nabiz> nabiz(std::in_place);
    const bool durdu = bekle([&] { return clock.now() >= QDateTime(bugun, QTime(11, 0, 3, 800)); }, 10000);
    devam.join();
    const qint64 enUzunAra = nabiz->enUzunAra();
    nabiz.reset();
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
    ASSERT_EQ(prompts.kayitlar.size(), 1) << "the bell lost in the stall was not said once";
    EXPECT_TRUE(prompts.kayitlar.first().metin.contains(u"ses çıkışı"_s))
        << prompts.kayitlar.first().metin.toStdString();
}

namespace {

// One recording of the sink from a moment of the shifted clock on: where a moment of that
// clock falls in it.
struct Dinleme {
    explicit Dinleme(KaymisSaat& saat)
        : clock(saat)
    {
        basladi = kayit.baslat();
        baslangic = clock.now();
    }
    double an(const QDateTime& t) const { return static_cast<double>(baslangic.msecsTo(t)); }
    // The first sound heard around `t`, in ms after `t` (the recording's own start is known
    // to some tens of ms); empty when nothing was heard from shortly before `t` on.
    std::optional<double> duyulmaGecikmesi(const QDateTime& t) const
    {
        const SinkKaydi::Ozet o = kayit.ozet();
        if (!o.duyuldu || o.sonMs < an(t) - 100)
            return std::nullopt;
        return o.ilkMs - an(t);
    }
    KaymisSaat& clock;
    SinkKaydi kayit;
    QDateTime baslangic;
    bool basladi = false;
};

} // namespace

// The sound server is killed (SIGKILL, as a crash) and started again at varied moments around
// the bells: before a bell (and back before it), at its second, while it plays, and while a
// sound plays through a media player (a file not prepared ahead, as break music; it goes on
// once the server is back). The program neither ends nor hangs (its 100 ms timer keeps
// coming), and the bell after each restart is heard at its second. A bell lost with the
// server is said in one box at a time.
TEST(GercekOynatici, OldurulenSesSunucusuSonrakiZilleriAlmaz)
{
    GercekMotor g;
    if (const QString neden = g.kur({ u"11:00"_s, u"11:01"_s, u"11:02"_s, u"11:03"_s, u"11:04"_s }, 3.0);
        !neden.isEmpty())
        GTEST_SKIP() << neden;
    if (QStandardPaths::findExecutable(u"parec"_s).isEmpty())
        GTEST_SKIP() << "parec missing";
    const QDate bugun = g.bugun;
    KaymisSaat& clock = g.clock;
    ZilMotoru& motor = *g.motor;
    const QString serbest = g.ortam.programKlasoru() + u"/zil/serbest.wav"_s;
    ASSERT_TRUE(sinusWavYaz(serbest, 10.0, 440.0));
    // The players follow the server's own news, as in the program.
    SesSunucusu sunucu;
    QtMediaPlayer serbestOynatici(&sunucu); // as the music player is
    gstreameriIsit(); // as the program does at its start
    ASSERT_TRUE(bekle([] { return gstHazir(); }, 30000));
    Nabiz nabiz;

    struct Tur {
        int olumMs; // when the server dies, ms from the bell's second
        int donusMs; // how long it stays away
        bool oynaticida; // a sound not prepared ahead plays through the media player then
        bool zilDuyulur; // the bell itself is heard (the server was back before it)
    } turlar[] = {
        { -4500, 1000, false, true },
        { 0, 800, false, false },
        { 900, 1500, false, false },
        { -4000, 1000, true, true },
    };
    int tur = 0;
    for (const Tur& t : turlar) {
        const QDateTime zil(bugun, QTime(11, tur, 0));
        SCOPED_TRACE(zil.toString(u"HH:mm"_s).toStdString());
        const qsizetype kutuOnce = g.prompts.kayitlar.size();
        clock.kur(zil.addMSecs(-6700));
        if (tur == 0)
            motor.uyari();
        ASSERT_TRUE(motor.timerUyari().isActive());
        std::unique_ptr<Dinleme> dinleme;
        nabiz.disinda([&] { dinleme = std::make_unique<Dinleme>(clock); });
        ASSERT_TRUE(dinleme->basladi);
        const QDateTime olum = zil.addMSecs(t.olumMs);
        if (t.oynaticida) {
            // A sound given to the bell player without being prepared: it goes through the
            // media player, which is playing when the server dies.
            ASSERT_TRUE(bekle([&] { return clock.now() >= olum.addMSecs(-1200); }, 10000));
            serbestOynatici.setUrl(serbest);
            serbestOynatici.play();
        }
        ASSERT_TRUE(bekle([&] { return clock.now() >= olum; }, 10000));
        nabiz.disinda([&] { g.pa.oldur(); });
        ASSERT_TRUE(bekle([&] { return clock.now() >= olum.addMSecs(t.donusMs); }, 10000));
        nabiz.disinda([&] { ASSERT_TRUE(g.pa.yenidenBaslat()); });
        if (!t.zilDuyulur)
            nabiz.disinda([&] { dinleme = std::make_unique<Dinleme>(clock); });
        if (t.oynaticida) {
            // The sound the server took with it waits for the server and goes on once it is
            // back (heard on: SunucuDegisince in the player's tests), and no failure is said.
            ASSERT_TRUE(bekle([&] { return clock.now() >= olum.addMSecs(t.donusMs + 2500); }, 10000));
            EXPECT_TRUE(serbestOynatici.errorText().isEmpty()) << serbestOynatici.errorText().toStdString();
            EXPECT_EQ(serbestOynatici.playState(), MediaPlayer::Playing);
            serbestOynatici.stop();
        }
        if (t.zilDuyulur) {
            nabiz.disinda([&] { dinleme = std::make_unique<Dinleme>(clock); });
            ASSERT_TRUE(bekle([&] { return clock.now() >= zil.addMSecs(1500); }, 10000));
            const std::optional<double> gecikme = dinleme->duyulmaGecikmesi(zil);
            ASSERT_TRUE(gecikme) << "the bell after the server came back was not heard";
            EXPECT_GT(*gecikme, -100) << "a sound was heard before the bell";
            EXPECT_LT(*gecikme, 250) << "the bell after the server came back was heard late";
        }
        ASSERT_TRUE(bekle([&] { return clock.now() >= zil.addMSecs(3000); }, 10000));
        // A bell heard is no failure; a bell the server took with it is heard once the server
        // is back within its play length, or said in exactly one box naming the output.
        const qsizetype kutular = g.prompts.kayitlar.size() - kutuOnce;
        const bool sonraDuyuldu = !t.zilDuyulur && dinleme->duyulmaGecikmesi(olum.addMSecs(t.donusMs));
        if (t.zilDuyulur || sonraDuyuldu) {
            EXPECT_EQ(kutular, 0) << "a bell that was heard was reported lost";
        } else {
            ASSERT_EQ(kutular, 1) << "a bell lost with the server was not said once";
            EXPECT_TRUE(g.prompts.kayitlar.last().metin.contains(u"ses çıkışı"_s))
                << g.prompts.kayitlar.last().metin.toStdString();
        }
        ++tur;
    }
    // The bell after the last restart.
    const QDateTime son(bugun, QTime(11, tur, 0));
    clock.kur(son.addMSecs(-4700));
    std::unique_ptr<Dinleme> dinleme;
    nabiz.disinda([&] { dinleme = std::make_unique<Dinleme>(clock); });
    ASSERT_TRUE(dinleme->basladi);
    ASSERT_TRUE(bekle([&] { return clock.now() >= son.addMSecs(1500); }, 10000));
    const std::optional<double> gecikme = dinleme->duyulmaGecikmesi(son);
    ASSERT_TRUE(gecikme) << "the bell after the last restart was not heard";
    EXPECT_GT(*gecikme, -100) << "a sound was heard before the bell";
    EXPECT_LT(*gecikme, 250) << "the bell after the last restart was heard late";

    // A media player after the restarts (break music): heard too.
    ASSERT_TRUE(bekle([&] { return clock.now() >= son.addMSecs(3000); }, 10000));
    nabiz.disinda([&] { dinleme = std::make_unique<Dinleme>(clock); });
    const QDateTime muzik = clock.now();
    QtMediaPlayer muzikOynatici(&sunucu);
    muzikOynatici.setUrl(serbest);
    muzikOynatici.play();
    ASSERT_TRUE(bekle([&] { return clock.now() >= muzik.addMSecs(2500); }, 10000));
    EXPECT_TRUE(dinleme->duyulmaGecikmesi(muzik)) << "a media player after the restarts was not heard";
    muzikOynatici.stop();

    EXPECT_LT(nabiz.enUzunAra(), 400) << "the window thread stood";
}

// The sound server goes away (killed, or stopped) before a bell and stays away past its second:
// the bell is tried for as long as its play length lasts. A server back within it is heard
// from there on, at the place the bell has reached, with no box; a bell whose play length ends
// with the server still away is said once, and nothing of it is heard late.
TEST(GercekOynatici, UzunKesintidekiZilCalmaSuresinceDenenir)
{
    struct Durum {
        const char* ad;
        bool durur; // SIGSTOP (a stall) rather than a kill
        int gidisMs; // when the server goes, ms from the bell's second
        int donusMs; // when it answers again
        int calmaSuresi; // the bell's play length, s
        bool duyulur; // heard from the server's return on; else said once
    } durumlar[] = {
        { "killed 2 s before a 20 s bell, back at +8 s", false, -2000, 8000, 20, true },
        { "stopped 1 s before a 10 s bell, back at +4 s", true, -1000, 4000, 10, true },
        { "stopped 1 s before a 3 s bell for 10 s", true, -1000, 9000, 3, false },
    };
    int dakika = 0;
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        GercekMotor g;
        const QString saat = QTime(11, dakika).toString(u"HH:mm"_s);
        if (const QString neden = g.kur({ saat }, d.calmaSuresi + 2.0); !neden.isEmpty())
            GTEST_SKIP() << neden;
        if (QStandardPaths::findExecutable(u"parec"_s).isEmpty())
            GTEST_SKIP() << "parec missing";
        g.b.ayar.txtSure[0] = QString::number(d.calmaSuresi);
        const QDateTime zil = g.an(11, dakika, 0);
        ++dakika;
        g.clock.kur(zil.addMSecs(-6000)); // prepared ahead, as every day
        // The window's pulse from the bell's preparing on, through the server's going.
        Nabiz nabiz;
        g.motor->uyari();
        ASSERT_TRUE(bekle([&] { return g.clock.now() >= zil.addMSecs(d.gidisMs); }, 10000));
        const auto pid = static_cast<pid_t>(g.pa.pid());
        if (d.durur)
            ASSERT_EQ(::kill(pid, SIGSTOP), 0);
        else
            nabiz.disinda([&] { g.pa.oldur(); });
        ASSERT_TRUE(bekle([&] { return g.clock.now() >= zil.addMSecs(d.donusMs); }, 20000));
        if (d.durur)
            ASSERT_EQ(::kill(pid, SIGCONT), 0);
        else
            nabiz.disinda([&] { ASSERT_TRUE(g.pa.yenidenBaslat()); });
        std::unique_ptr<Dinleme> dinleme;
        nabiz.disinda([&] { dinleme = std::make_unique<Dinleme>(g.clock); });
        ASSERT_TRUE(dinleme->basladi);
        const QDateTime donus = g.clock.now();
        ASSERT_TRUE(bekle([&] { return g.clock.now() >= zil.addSecs(d.calmaSuresi + 2); }, 30000));
        const SinkKaydi::Ozet o = dinleme->kayit.ozet();
        const qsizetype kutular = g.prompts.kayitlar.size();
        if (d.duyulur) {
            ASSERT_TRUE(o.duyuldu) << "the bell was not heard once the server was back";
            EXPECT_LT(o.ilkMs - dinleme->an(donus), 600) << "heard late after the server came back";
            EXPECT_GT(o.sonMs, dinleme->an(zil.addSecs(d.calmaSuresi - 1)))
                << "not heard on to the end of its play length";
            EXPECT_EQ(kutular, 0) << "a bell that was heard was reported lost";
        } else {
            EXPECT_FALSE(o.duyuldu) << "the bell was heard after its play length";
            ASSERT_EQ(kutular, 1) << "the lost bell was not said once";
            EXPECT_TRUE(g.prompts.kayitlar.first().metin.contains(u"ses çıkışı"_s))
                << g.prompts.kayitlar.first().metin.toStdString();
        }
        EXPECT_LT(nabiz.enUzunAra(), 400) << "the window thread stood";
    }
}

// A server that restores the sink's level (as a desktop's does: the level the gate left, 0)
// and one that starts at full level: the gate acts on the PC's volume as the program reaches
// it, through its one connection to the server. The bell after each restart is heard, and the
// output is closed again between bells.
TEST(GercekOynatici, YenidenBaslayanSunucudaKapiCikisiYenidenTutar)
{
    if (!PulseSunucusu::ornek().calisiyor())
        GTEST_SKIP() << "no PulseAudio server could be started";
    // It outlives the engine that uses it.
    SesSunucusu sunucu;
    SunucuSesDuzeyi karti(sunucu, nullptr);
    if (karti.deviceCount() <= 0)
        GTEST_SKIP() << "no output on the sound server";
    GercekMotor g;
    if (const QString neden = g.kur({ u"11:00"_s, u"11:01"_s, u"11:02"_s }, 3.0, &karti); !neden.isEmpty())
        GTEST_SKIP() << neden;
    const QDate bugun = g.bugun;
    KaymisSaat& clock = g.clock;
    ZilMotoru& motor = *g.motor;
    g.b.ayar.chkSesKontrol = false; // the wave-out level is the gate
    ASSERT_TRUE(g.pa.sinkSeviyesi(100));
    ASSERT_TRUE(bekle([&] { return karti.waveVolume() == 0xFFFFFFFFu; }, 3000));
    motor.sesAl();
    clock.kur(QDateTime(bugun, QTime(10, 59, 50)));
    motor.sesKapisiniBaslat();
    motor.uyari();
    ASSERT_TRUE(bekle([&] { return g.pa.sinkSeviyesi() == 0; }, 3000)) << "the gate did not close the output";

    // Restored at the gate's 0, then at full level.
    const int geriYuklenen[] = { 0, 100 };
    for (int i = 0; i < 2; ++i) {
        const QDateTime zil(bugun, QTime(11, i + 1, 0));
        SCOPED_TRACE(geriYuklenen[i]);
        clock.kur(zil.addMSecs(-9000));
        g.pa.oldur();
        QTest::qWait(500);
        ASSERT_TRUE(g.pa.yenidenBaslat());
        ASSERT_TRUE(g.pa.sinkSeviyesi(geriYuklenen[i]));
        EXPECT_TRUE(bekle([&] { return g.pa.sinkSeviyesi() == 0; }, 3000))
            << "the output stayed open after the restart";
        Dinleme dinleme(clock);
        ASSERT_TRUE(dinleme.basladi);
        ASSERT_TRUE(bekle([&] { return clock.now() >= zil.addMSecs(1000); }, 12000));
        const std::optional<double> gecikme = dinleme.duyulmaGecikmesi(zil);
        ASSERT_TRUE(gecikme) << "the bell after the restart was not heard";
        EXPECT_GT(*gecikme, -100) << "a sound was heard before the bell";
        EXPECT_LT(*gecikme, 250) << "the bell after the restart was heard late";
        EXPECT_EQ(g.pa.sinkSeviyesi(), 100) << "the gate did not open the output for the bell";
        EXPECT_TRUE(bekle([&] { return g.pa.sinkSeviyesi() == 0; }, 5000)) << "not closed again after the bell";
    }
    EXPECT_TRUE(g.prompts.kayitlar.isEmpty());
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
