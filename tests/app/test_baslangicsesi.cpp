// What the start-up does to the PC's sound and to the ring-now page, with the whole program
// built as the composition root builds it on fake platform parts: the output is never opened
// while nothing plays, and the custom bells' files stand on "Şimdi Çal [F10]".
#include "arkaplansesduzeyi.hpp"
#include "ayarsayfasi.hpp"
#include "kayit.hpp"
#include "programfolder.hpp"
#include "simdicalsayfasi.hpp"
#include "uygulama.hpp"
#include "uygulamatesti.hpp"
#include "zilmotoru.hpp"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>

using namespace Qt::StringLiterals;
using namespace dorvale;

namespace {

class BaslangicSesiTest : public test::UygulamaTesti {
protected:
    void SetUp() override { } // each test starts the program when its settings are in place
    void baslat()
    {
        UygulamaTesti::SetUp();
        ASSERT_TRUE(uyg->pencere().baslangicTamam()) << prompts.metinler().join(u'|').toStdString();
        QCoreApplication::processEvents();
    }
    SimdiCalSayfasi* simdiCal() const { return uyg->pencere().findChild<SimdiCalSayfasi*>(); }
};

// The PC's output as the program found it stays untouched until the gate closes it, in
// either way of closing it; the bell level reaches the master volume only where the master
// volume is not the gate, nor the wave-out level itself (a PC with one control: the gate
// tells it once by a single volume step).
TEST_F(BaslangicSesiTest, OutputIsNeverOpenedWhileNothingPlays)
{
    struct Durum {
        const char* ne;
        int soundControl; // 1: the master volume is the gate, 0: the wave-out level
        bool tekDenetim = false;
    } durumlar[] = { { "master volume", 1 }, { "wave-out level", 0 }, { "wave-out level, one control", 0, true } };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ne);
        TearDown();
        regDwordYaz(RegKok::CurrentUser, ayarAnahtari(), u"SoundControl"_s, d.soundControl);
        ses.dalga = 0x60006000u;
        ses.ana = 40; // where the PC's volume stood before the program
        ses.tekDenetim = d.tekDenetim;
        ses.gecmis.clear();
        ses.artirSayisi = 0;
        baslat();
        ASSERT_TRUE(uyg->zil().timer2().isActive()) << "the gate runs once the start-up is done";
        ASSERT_FALSE(uyg->baglam().sesAcik);
        for (const auto& [dalga, ana] : ses.gecmis) {
            if (d.soundControl) {
                EXPECT_LE(ana, 40) << "the master volume was raised while nothing played";
            } else if (d.tekDenetim) {
                EXPECT_LE(ana, 2) << "the output was opened beyond one volume step while nothing played";
            } else {
                EXPECT_TRUE(dalga == 0u || dalga == 0x60006000u)
                    << Qt::hex << dalga << ": the wave-out level was opened while nothing played";
            }
        }
        if (d.soundControl) {
            EXPECT_EQ(ses.artirSayisi, 0);
            EXPECT_EQ(ses.ana, 0);
        } else if (d.tekDenetim) {
            EXPECT_EQ(ses.dalga, 0u);
        } else {
            EXPECT_EQ(ses.dalga, 0u);
            EXPECT_EQ(ses.ana, uyg->baglam().ayar.slider1) << "the bell level reaches the master volume";
        }
        // The gate's seconds keep it closed.
        uyg->zil().Timer2_Timer();
        EXPECT_EQ(d.soundControl ? static_cast<quint32>(ses.ana) : ses.dalga, 0u);
    }
}

// The program drives the PC's volume from a thread of its own, where a level read back right
// after a step is still the one from before it: on a PC whose one control is the master
// volume, the start must not take that for a separate master volume and open the output.
TEST_F(BaslangicSesiTest, AOneControlPCBehindTheVolumeThreadIsNotOpenedAtStart)
{
    // The fake stays the test's own; the thread reaches it through this.
    struct Yonlendiren final : SystemVolume {
        explicit Yonlendiren(SystemVolume& s)
            : s(s)
        { }
        SystemVolume& s;
        int deviceCount() const override { return s.deviceCount(); }
        Caps caps() const override { return s.caps(); }
        quint32 waveVolume() const override { return s.waveVolume(); }
        void setWaveVolume(quint32 v) override { s.setWaveVolume(v); }
        void volumeKeyUp() override { s.volumeKeyUp(); }
        void volumeKeyDown() override { s.volumeKeyDown(); }
        std::optional<bool> anaSesAyri() const override { return s.anaSesAyri(); }
    };
    TearDown();
    regDwordYaz(RegKok::CurrentUser, ayarAnahtari(), u"SoundControl"_s, 0);
    ses.tekDenetim = true;
    ses.bilinenAyrilik = false; // as the ALSA mixer of a sound server tells: "Master" alone
    ses.dalga = 0x60006000u;
    ses.ana = 40;
    ses.gecmis.clear();
    auto katman = std::make_unique<ArkaplanSesDuzeyi>(std::make_unique<Yonlendiren>(ses));
    sesKatmani = katman.get();
    baslat();
    ASSERT_TRUE(uyg->zil().timer2().isActive());
    ASSERT_FALSE(uyg->baglam().sesAcik);
    uyg->zil().Timer2_Timer();
    uyg.reset();
    katman.reset(); // every call posted to the thread is carried out by now
    sesKatmani = nullptr;
    // The end gives the output back at the level found (the last state); never opened before.
    ASSERT_GE(ses.gecmis.size(), 2);
    for (qsizetype i = 0; i + 1 < ses.gecmis.size(); ++i)
        EXPECT_EQ(ses.gecmis.at(i).second, 0) << "the output was opened at start while nothing played";
    EXPECT_EQ(ses.gecmis.constLast().first, 0x60006000u) << "the end did not give the output back";
    EXPECT_EQ(ses.dalga, 0x60006000u);
}

// The custom bells' files stored in the settings file stand on the ring-now page after the
// start and after every settings load; the settings page has no second copy of them.
TEST_F(BaslangicSesiTest, RingNowPageShowsTheCustomBellsFromTheSettings)
{
    const QString yol = programKlasoru() + u"/zil/siren.mp3"_s;
    regYaz(RegKok::CurrentUser, ozelZilAnahtari(), u"RingID-0"_s, yol);
    regYaz(RegKok::CurrentUser, ozelZilAnahtari(), u"RingID-4"_s, u"/okul/özel zil.wav"_s);
    baslat();
    ASSERT_NE(simdiCal(), nullptr);
    EXPECT_EQ(simdiCal()->lblOzelZil(0)->text(), yol);
    EXPECT_EQ(simdiCal()->lblOzelZil(4)->text(), u"/okul/özel zil.wav"_s);
    EXPECT_TRUE(simdiCal()->lblOzelZil(1)->text().isEmpty());

    regYaz(RegKok::CurrentUser, ozelZilAnahtari(), u"RingID-1"_s, yol);
    uyg->ayarSayfasi()->ayarYukle();
    EXPECT_EQ(simdiCal()->lblOzelZil(1)->text(), yol);

    for (const QGroupBox* g : uyg->ayarSayfasi()->findChildren<QGroupBox*>())
        EXPECT_NE(g->title(), u"Özel Zil Sesleri"_s);
}

} // namespace
