// The engine's frame: the sound gate, the PC's volume and its two ways, and the bell pop-up's keys.

#include "motorortami.hpp"

#include <QSignalSpy>

using namespace Qt::StringLiterals;
using namespace dorvale;
using namespace dorvale::test;

using SesKapisiTesti = MotorTesti;

TEST_F(SesKapisiTesti, SesSeviyeAyarlaTablosu)
{
    motor->sesKapisiniBaslat(); // the wave-out level is the gate: the master volume follows every call
    motor->sesSeviyeAyarla(2); // the first call tells that the master volume is a control of its own
    struct Durum {
        int seviye, azalt, artir;
        bool acik;
    } durumlar[] = { { 0, 50, 0, false }, { 1, 50, 1, true }, { 99, 50, 50, true }, { 100, 50, 50, true },
        { 255, 50, 50, true } };
    for (const Durum& d : durumlar) {
        ses.artirSayisi = ses.azaltSayisi = 0;
        motor->sesSeviyeAyarla(d.seviye);
        EXPECT_EQ(ses.azaltSayisi, d.azalt) << d.seviye;
        EXPECT_EQ(ses.artirSayisi, d.artir) << d.seviye;
        EXPECT_EQ(motor->donanimSesAcik(), d.acik) << d.seviye;
    }
    ses.ana = 37;
    motor->sesSeviyeAyarla(30);
    EXPECT_EQ(ses.ana, 30);
}

TEST_F(SesKapisiTesti, SesAlTablosu)
{
    struct Durum {
        int cihaz;
        quint32 dalga, acilis;
    } durumlar[] = { { 1, 0u, 0x7FFF7FFFu }, { 1, 0xFFFF0000u, 0xFFFF7FFFu }, { 1, 0x10002000u, 0x10002000u },
        { 0, 0x1u, 0x1u } };
    motor->sesKapisiniBaslat();
    for (const Durum& d : durumlar) {
        ses.cihazSayisi = d.cihaz;
        ses.dalga = d.dalga;
        motor->sesAl();
        motor->sesAc(true);
        EXPECT_EQ(ses.dalga, d.acilis) << Qt::hex << d.dalga;
    }
}

TEST_F(SesKapisiTesti, DalgaYolu)
{
    b.ayar.chkSesKontrol = false;
    ses.dalga = 0x40003000u;
    motor->sesAl();
    b.sesAcik = false;
    motor->Timer2_Timer();
    EXPECT_EQ(ses.dalga, 0u);
    b.sesAcik = true;
    motor->Timer2_Timer();
    EXPECT_EQ(ses.dalga, 0x40003000u);
    EXPECT_EQ(saat.simdiki, u"08:00:00"_s);
    // Break music is never cut by this way.
    muzik.cal();
    b.sesAcik = false;
    motor->Timer2_Timer();
    EXPECT_EQ(ses.dalga, 0x40003000u);
    EXPECT_EQ(ses.artirSayisi + ses.azaltSayisi, 0);
}

TEST_F(SesKapisiTesti, AnaSesYolu)
{
    b.ayar.chkSesKontrol = true;
    b.ayar.slider1 = 60;
    b.sesAcik = true;
    motor->Timer2_Timer();
    motor->Timer2_Timer();
    EXPECT_EQ(ses.artirSayisi, 30); // raised once per opening
    EXPECT_EQ(ses.ana, 60);
    b.sesAcik = false;
    b.sesOnAcik = true; // opened ahead of a bell: held open
    motor->Timer2_Timer();
    EXPECT_EQ(ses.ana, 60);
    b.sesOnAcik = false;
    motor->Timer2_Timer();
    EXPECT_EQ(ses.ana, 0);
    EXPECT_FALSE(motor->donanimSesAcik());
}

// The sound server restarted and restored levels of its own while the gate stood: the gate's
// state goes on the output again at its next second, whichever way and state it is in.
TEST_F(SesKapisiTesti, YenidenAcilanCikisaKapininDurumuYenidenKonur)
{
    struct Durum {
        bool anaSes, acik;
        quint32 geriYuklenenDalga;
        int geriYuklenenAna;
        quint32 dalga;
        int ana;
    } durumlar[] = {
        { false, false, 0xFFFFFFFFu, 100, 0u, 100 }, // closed, restored at full: closed again
        { false, true, 0u, 0, 0x40003000u, 0 }, // open, restored silent: the saved levels again
        { true, true, 0xFFFFFFFFu, 0, 0xFFFFFFFFu, 60 }, // master way open, restored at 0: raised again
        { true, false, 0xFFFFFFFFu, 100, 0xFFFFFFFFu, 0 }, // master way closed: pushed down again
    };
    motor->sesKapisiniBaslat();
    for (const Durum& d : durumlar) {
        b.ayar.chkSesKontrol = d.anaSes;
        b.ayar.slider1 = 60;
        ses.dalga = 0x40003000u;
        motor->sesAl();
        b.sesAcik = d.acik;
        motor->Timer2_Timer();
        motor->Timer2_Timer();
        ses.dalga = d.geriYuklenenDalga;
        ses.ana = d.geriYuklenenAna;
        ++ses.acilma;
        motor->Timer2_Timer();
        EXPECT_EQ(ses.dalga, d.dalga) << d.anaSes << d.acik;
        EXPECT_EQ(ses.ana, d.ana) << d.anaSes << d.acik;
    }
}

TEST_F(SesKapisiTesti, ZilIcinAcilirBitinceKapanir)
{
    b.ayar.chkZil[2] = false;
    zilEkle(u"10:00"_s, DersGiris);
    zilEkle(u"10:40"_s, DersCikis);
    saatKur(9, 59, 50, 5);
    motor->uyari();
    kos(9, 59, 56);
    EXPECT_FALSE(b.sesAcik);
    kos(9, 59, 57);
    EXPECT_TRUE(b.sesOnAcik); // held open ahead of the bell
    kos(10, 0, 1);
    EXPECT_TRUE(b.sesAcik);
    EXPECT_FALSE(b.sesOnAcik);
    kos(10, 0, 34);
    EXPECT_FALSE(b.sesAcik);
    EXPECT_EQ(ses.dalga, 0u);
}

TEST_F(SesKapisiTesti, HicBildirmeyenOynaticiKapiyiAcikBirakmaz)
{
    b.ayar.chkZil[2] = false;
    b.ayar.chkSes = true;
    zilEkle(u"10:00"_s, DersGiris);
    zilEkle(u"10:40"_s, DersCikis);
    saatKur(9, 59, 59, 5);
    motor->uyari();
    kos(10, 0, 1);
    // The announcement starts and the player never reports its end or anything else.
    kos(10, 0, 33);
    ASSERT_TRUE(motor->anonsCaliyor());
    zil.setUrl(QString()); // the player silently lost its source
    kos(10, 0, 36);
    EXPECT_FALSE(b.sesAcik);
    kos(10, 40, 1);
    EXPECT_EQ(zil.url(), dosya("/zil/cikis.mp3"));
}

using UyariPenceresi = MotorTesti;

TEST_F(UyariPenceresi, PopupYalnizKendiZiliniDurdurur)
{
    b.ayar.chkSes = true;
    b.ayar.chkZil[2] = false;
    zilEkle(u"10:00"_s, DersGiris);
    zilEkle(u"10:40"_s, DersCikis);
    clock.set(an(9, 59, 59));
    motor->uyari();
    kos(10, 0, 1);
    ASSERT_TRUE(motor->uyariAcik());
    // The user rings the siren by hand: the bell's pop-up goes with the bell; its keys never
    // act on the siren.
    QSignalSpy kapandi(motor.get(), &ZilMotoru::uyariKapandi);
    motor->simdiCal(8);
    EXPECT_EQ(zil.url(), dosya("/zil/siren.mp3"));
    EXPECT_FALSE(motor->uyariAcik());
    EXPECT_EQ(kapandi.size(), 1);
    motor->uyariKapatTusu();
    EXPECT_EQ(zil.playState(), MediaPlayer::Playing);
    EXPECT_FALSE(motor->uyariAcik());

    // Its own ring: stop ends the bell, no announcement follows.
    zil.stop();
    zilEkle(u"10:50"_s, DersGiris);
    clock.set(an(10, 49, 59));
    motor->uyari();
    kos(10, 50, 1);
    ASSERT_TRUE(motor->uyariAcik());
    motor->uyariDurTusu();
    EXPECT_EQ(zil.playState(), MediaPlayer::Stopped);
    EXPECT_FALSE(motor->uyariAcik());
    kos(10, 50, 40);
    EXPECT_FALSE(zil.url().contains(u"anons"_s));
    EXPECT_FALSE(b.sesAcik);
}

TEST_F(UyariPenceresi, PopupOynatTusu)
{
    zilEkle(u"10:00"_s, DersGiris);
    zilEkle(u"10:40"_s, DersCikis);
    clock.set(an(9, 59, 59));
    motor->uyari();
    kos(10, 0, 1);
    motor->uyariOynatTusu(true);
    EXPECT_EQ(zil.playState(), MediaPlayer::Playing);
    motor->uyariOynatTusu(false);
    EXPECT_EQ(zil.playState(), MediaPlayer::Paused);
    motor->uyariOynatTusu(true);
    EXPECT_EQ(zil.playState(), MediaPlayer::Playing);
}
