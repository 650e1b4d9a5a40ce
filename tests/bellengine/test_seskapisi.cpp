// What the sound gate leaves on the PC's output: the level it gives back when the program
// ends, what the next start reads, and an output that comes after the start.

#include "kayit.hpp"
#include "motorortami.hpp"
#include "seskapisi.hpp"

using namespace Qt::StringLiterals;
using namespace dorvale;
using namespace dorvale::test;

namespace {

class SesGeriVerme : public MotorTesti {
protected:
    // The program ends: the engine (and its gate) goes.
    void programBiter() { motor.reset(); }
    // The next start on the same PC and user.
    void yenidenBaslar()
    {
        motor = std::make_unique<ZilMotoru>(b, clock, prompts, shell, ses, zil, muzik, saat);
        motor->sesAl();
        motor->sesKapisiniBaslat();
    }
    quint32 acilis()
    {
        b.sesAcik = true;
        motor->Timer2_Timer();
        const quint32 d = ses.dalga;
        b.sesAcik = false;
        motor->Timer2_Timer();
        return d;
    }
};

} // namespace

// The gate closed the output between bells; at the end it is left at the level the gate opens
// it at, whichever way closes it: the saved levels the wave-out way, the bell level where the
// master volume is the gate. A gate that never acted leaves the output as it is.
TEST_F(SesGeriVerme, SonundaCikisAcilisDuzeyindeKalir)
{
    struct Durum {
        const char* ad;
        bool anaSes; // "Donanımsal ses kontrolü yap"
        bool kapiBasladi;
        quint32 bulunan;
        int solDiyalog, sagDiyalog; // set in the left/right dialog meanwhile (-1 not)
        quint32 beklenenDalga;
        int beklenenAna;
    } durumlar[] = {
        { "wave-out way", false, true, 0x60006000u, -1, -1, 0x60006000u, -1 },
        { "levels of the dialog", false, true, 0x60006000u, 0x1000, 0x2000, 0x20001000u, -1 },
        { "master volume", true, true, 0x60006000u, -1, -1, 0x60006000u, 70 },
        { "gate never started", false, false, 0x60006000u, -1, -1, 0x60006000u, -1 },
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        regSil(RegKok::CurrentUser, ayarAnahtari(), QString::fromUtf16(SesKapisi::kSonAcikDuzey));
        if (!motor)
            motor = std::make_unique<ZilMotoru>(b, clock, prompts, shell, ses, zil, muzik, saat);
        b.ayar.chkSesKontrol = d.anaSes;
        b.ayar.slider1 = 70;
        ses.dalga = d.bulunan;
        ses.ana = 64;
        motor->sesAl();
        if (d.solDiyalog >= 0) {
            b.sol = d.solDiyalog;
            b.sag = d.sagDiyalog;
        }
        if (d.kapiBasladi) {
            motor->sesKapisiniBaslat();
            b.sesAcik = false;
            motor->Timer2_Timer();
            if (d.anaSes) {
                EXPECT_EQ(ses.ana, 0);
            } else {
                EXPECT_EQ(ses.dalga, 0u);
            }
        }
        programBiter();
        EXPECT_EQ(ses.dalga, d.beklenenDalga) << Qt::hex << ses.dalga;
        if (d.beklenenAna >= 0) {
            EXPECT_EQ(ses.ana, d.beklenenAna);
        }
    }
}

// A start that finds the output silent (the run before could not give it back: a power cut, a
// kill; or a server restored the 0 it had stored) opens it at the last open level known, not
// at the half level; the half level only where none is known.
TEST_F(SesGeriVerme, SessizBulunanCikisBilinenAcikDuzeydeAcilir)
{
    ses.dalga = 0x50005000u;
    motor->sesAl();
    motor->sesKapisiniBaslat();
    EXPECT_EQ(acilis(), 0x50005000u);
    // Ended without giving the output back.
    ses.dalga = 0;
    yenidenBaslar();
    EXPECT_EQ(acilis(), 0x50005000u) << "the second start plays at another level than the first";

    // Nothing known: the half level.
    programBiter();
    regSil(RegKok::CurrentUser, ayarAnahtari(), QString::fromUtf16(SesKapisi::kSonAcikDuzey));
    ses.dalga = 0;
    yenidenBaslar();
    EXPECT_EQ(acilis(), 0x7FFF7FFFu);
}

// Started, rang, ended, started again: the output is back at its level after the end, and the
// second run's bells open it at the level of the first run's.
TEST_F(SesGeriVerme, IkinciCalistirmaBirincininDuzeyinde)
{
    ses.dalga = 0xC000C000u;
    motor->sesAl();
    motor->sesKapisiniBaslat();
    const quint32 birinci = acilis();
    EXPECT_EQ(ses.dalga, 0u);
    programBiter();
    EXPECT_EQ(ses.dalga, 0xC000C000u) << "the output was left closed";
    yenidenBaslar();
    EXPECT_EQ(acilis(), birinci);
}

// No output at start (the sound server is not up yet): when it comes, the gate reads its level
// as the one found, closes it and opens it for a sound at that level.
TEST_F(SesGeriVerme, SonradanGelenCikisinDuzeyiOkunur)
{
    ses.cihazSayisi = 0;
    ses.dalga = 0;
    motor->sesAl();
    motor->sesKapisiniBaslat();
    b.sesAcik = false;
    motor->Timer2_Timer();
    // The server comes, with its output at 30 %.
    ses.cihazSayisi = 1;
    ses.dalga = 0x4CCC4CCCu;
    ++ses.acilma;
    motor->Timer2_Timer();
    EXPECT_EQ(ses.dalga, 0u) << "the gate did not close the output that came";
    EXPECT_EQ(acilis(), 0x4CCC4CCCu);
    programBiter();
    EXPECT_EQ(ses.dalga, 0x4CCC4CCCu);
}
