// The thin widgets: the volume dialog by device capabilities, the bell pop-up and the
// ring-now page.

#include "amclock.hpp"
#include "frmses.hpp"
#include "frmuyari.hpp"
#include "motorortami.hpp"
#include "simdicalsayfasi.hpp"

#include <QCheckBox>
#include <QLabel>
#include <QSlider>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace dorvale;
using namespace dorvale::test;

using Pencereler = MotorTesti;

// Runs the dialog once per row of a table. The rows cross what the device can do with the linked
// or separate setting, and each row checks which sliders show and what reaches the device when
// only the left one moves.
TEST_F(Pencereler, SesDiyaloguAygitYeteneklerineGore)
{
    struct Durum {
        const char* ad;
        SystemVolume::Caps caps;
        bool birlikte;
        bool solGorunur, sagGorunur;
        int solaYaz; // the left slider is moved to this
        // The left level is in the low 16 bits and the right level in the high 16. With left moved
        // to 1000, linked sliders give 1000 in both halves, while separate ones keep 0x2000 on the
        // right.
        quint32 sonuc; // the device's wave-out volume afterwards
    } durumlar[] = {
        { "stereo, birlikte", { 2, true, true }, true, true, true, 1000, (1000u << 16) | 1000u },
        { "stereo, ayri", { 2, true, true }, false, true, true, 1000, (0x2000u << 16) | 1000u },
        { "sol/sag ayri degil, birlikte", { 2, true, false }, true, true, false, 1000, (1000u << 16) | 1000u },
        { "sol/sag ayri degil, ayri", { 2, true, false }, false, true, false, 1000, (0x2000u << 16) | 1000u },
        { "ses ayari yok", { 2, false, false }, true, false, false, 1000, 0x20001000u },
    };
    for (const Durum& d : durumlar) {
        ses.yetenek = d.caps;
        // Set again for each row because the previous row's slider move wrote to the same fake
        // device. The halves differ, so swapped channels would fail the two value checks below.
        ses.dalga = 0x20001000u;
        FrmSes f(b, ses, prompts);
        ASSERT_TRUE(f.yukle()) << d.ad;
        EXPECT_EQ(f.slider(0)->value(), 0x1000) << d.ad;
        EXPECT_EQ(f.slider(1)->value(), 0x2000) << d.ad;
        // The dialog is never shown here, so isVisible() would be false for both sliders;
        // isHidden() tells whether a slider itself was hidden.
        EXPECT_EQ(!f.slider(0)->isHidden(), d.solGorunur) << d.ad;
        EXPECT_EQ(!f.slider(1)->isHidden(), d.sagGorunur) << d.ad;
        // The link has to be set before the slider moves, since it decides whether the right
        // channel follows.
        f.check1()->setChecked(d.birlikte);
        f.slider(0)->setValue(d.solaYaz);
        EXPECT_EQ(ses.dalga, d.sonuc) << d.ad;
        // Without volume control the device word must stay at 0x20001000, and the stored levels
        // are not checked.
        if (d.caps.volume) {
            EXPECT_EQ(b.sol, static_cast<int>(d.sonuc & 0xFFFF)) << d.ad;
            EXPECT_EQ(b.sag, static_cast<int>(d.sonuc >> 16)) << d.ad;
        }
    }
}

TEST_F(Pencereler, SesKartiYoksaDiyalogKapanirProgramSurer)
{
    // Must be zero before ac() runs, as that call is what finds no device and reports it.
    ses.cihazSayisi = 0;
    FrmSes f(b, ses, prompts);
    f.ac(); // returns without showing anything modal
    ASSERT_EQ(prompts.kayitlar.size(), 1);
    EXPECT_EQ(prompts.kayitlar[0].metin, u"Tanımlı ses kartı bulunamadı"_s);
    EXPECT_FALSE(f.isVisible());
}

TEST_F(Pencereler, UyariPenceresiMotoruIzler)
{
    // Built before the bell is due: nothing in the test shows the window by hand, so it must open
    // in answer to the motor.
    FrmUyari u(*motor, clock);
    b.ayar.chkZil[2] = false;
    zilEkle(u"10:00"_s, DersGiris);
    // A later bell keeps the 10:00 one from being the day's last.
    zilEkle(u"10:40"_s, DersCikis);
    saatKur(9, 59, 59, 505);
    // Called after the rows and the clock are set, because the day's bells are worked out from
    // both.
    motor->uyari();
    kos(10, 0, 1);
    EXPECT_TRUE(u.isVisible());
    EXPECT_TRUE(u.kayiyor());
    EXPECT_EQ(u.saatMetni(), u"10:00:00"_s);
    u.oynatTusu()->click(); // up to down: the bell goes on
    EXPECT_EQ(zil.playState(), MediaPlayer::Playing);
    u.oynatTusu()->click();
    EXPECT_EQ(zil.playState(), MediaPlayer::Paused);
    u.close(); // closing is the close key: the bell stops, the window goes
    EXPECT_EQ(zil.playState(), MediaPlayer::Stopped);
    EXPECT_FALSE(u.isVisible());
    EXPECT_FALSE(b.anonsvar);
}

// The pop-up shows a live analog clock with the program's clock look on its own colour.
TEST_F(Pencereler, UyariPenceresiAnalogSaatGosterir)
{
    FrmUyari u(*motor, clock);
    b.ayar.chkZil[2] = false;
    zilEkle(u"10:00"_s, DersGiris);
    zilEkle(u"10:40"_s, DersCikis);
    saatKur(9, 59, 59, 505);
    motor->uyari();
    kos(10, 0, 1);
    ASSERT_TRUE(u.isVisible());
    AMClock* s = u.saat();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->objectName(), u"AMClock1"_s);
    EXPECT_TRUE(s->isVisibleTo(&u));
    EXPECT_FALSE(s->isEnabled());
    EXPECT_EQ(s->ClockBkgColor(), 14990204u);
    EXPECT_EQ(s->ColorHourPoints(), oleRgb(128, 0, 0));
    EXPECT_EQ(s->ColorMinutePoints(), oleRgb(0, 0, 255));
    EXPECT_EQ(s->ColorSecondHand(), 0u);
    EXPECT_EQ(s->ColorMinuteLables(), oleRgb(128, 0, 0));
    EXPECT_EQ(s->ColorHourLables(), 0u);
    EXPECT_TRUE(s->HourLabels());
    EXPECT_EQ(s->ViewHand(), 2);
    EXPECT_FALSE(s->MinuteLabels());
    EXPECT_TRUE(s->ShowTime());
    EXPECT_EQ(s->ClockTime(), u"10:00:00"_s);
    EXPECT_TRUE(u.saatIsliyor());
    clock.advanceMs(1500);
    // Called by hand in place of a timer tick. The run stopped at about 10:00:01, so 1.5 s more
    // makes about 10:00:02.5, shown as whole second 2.
    u.Timer1_Timer();
    EXPECT_EQ(s->ClockTime(), u"10:00:02"_s);
    EXPECT_FLOAT_EQ(s->zaman().saniye, 2.0f);
    // The key is pressed on the motor, not on the window, so this checks that the window follows
    // the motor and stops its clock when it goes.
    motor->uyariKapatTusu();
    EXPECT_FALSE(u.isVisible());
    EXPECT_FALSE(u.saatIsliyor());
}

TEST_F(Pencereler, SimdiCalSayfasi)
{
    // Stored before the page is built, so the label must pick it up from the settings on
    // construction.
    b.ayar.lblOzelZil[1] = u"/okul/ozel.mp3"_s;
    SimdiCalSayfasi s(*motor, b);
    EXPECT_EQ(s.lblOzelZil(1)->text(), u"/okul/ozel.mp3"_s);
    s.calTusu(8)->click();
    EXPECT_EQ(zil.url(), dosya("/zil/siren.mp3"));
    EXPECT_EQ(s.calTusu(8)->text(), u"Çalıyor..."_s);
    s.durTusu(8)->click();
    EXPECT_EQ(zil.playState(), MediaPlayer::Stopped);
    EXPECT_EQ(s.calTusu(8)->text(), u"Şimdi Çal"_s);
    s.ozelCalTusu(1)->click();
    EXPECT_EQ(zil.url(), u"/okul/ozel.mp3"_s);
    EXPECT_EQ(s.ozelCalTusu(1)->text(), u"Çalıyor..."_s);
    s.ozelDurTusu(1)->click();
    EXPECT_EQ(s.ozelCalTusu(1)->text(), u"Şimdi Çal"_s);
    // Queued before the click, which asks for the file and needs its answer at once.
    prompts.fileAnswers = { QStringList { u"/okul/yeni.wav"_s } };
    s.gozatTusu(4)->click();
    EXPECT_EQ(s.lblOzelZil(4)->text(), u"/okul/yeni.wav"_s);
}
