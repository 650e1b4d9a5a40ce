// Ringing: the teacher bell, play lengths, announcements, the hand-over to break music,
// the default-file fallback, the pop-up and ringing by hand.

#include "kayit.hpp"
#include "motorortami.hpp"
#include "zilkurallari.hpp"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

using namespace Qt::StringLiterals;
using namespace dorvale;
using namespace dorvale::test;

using ZilCalma = MotorTesti;

// The teacher bell's timeline, with and without "Öğretmen zilini tenefüs süresine dahil et".
TEST_F(ZilCalma, OgretmenZiliZamanCizelgesi)
{
    struct Durum {
        bool dahil;
        QTime giris, onAcma, ogretmen;
    } durumlar[] = {
        { false, QTime(8, 30), QTime(8, 31, 9), QTime(8, 31, 12) },
        { true, QTime(8, 28, 48), QTime(8, 29, 57), QTime(8, 30, 0) },
    };
    for (const Durum& d : durumlar) {
        Database::kapat();
        TestOrtami o;
        FakeMediaPlayer z;
        Baglam bg;
        bg.dersListeId = 1;
        bg.ayar = b.ayar;
        bg.ayar.chkDahil = d.dahil;
        ZilMotoru m(bg, clock, prompts, shell, ses, z, muzik, saat);
        ASSERT_TRUE(sqlCalistir(
            u"insert into DersCzlg (listeId, gunkod, derskod, saat, ziltip, acik) values (1,1,1,'08:30',1,1)"_s));
        clock.set(an(8, 0, 0));
        m.uyari();
        ASSERT_EQ(m.gununZilleri().ziller.value(0).saat.time(), d.giris) << d.dahil;

        QDateTime girisAni, onAcmaAni, ogretmenAni, kesmeAni;
        z.log.clear();
        const QDateTime bitis = an(8, 33, 0);
        while (clock.now() < bitis) {
            clock.advanceMs(500);
            const bool tam = clock.now().time().msec() < 500;
            if (m.timerUyari().isActive())
                m.timerUyari_Timer();
            if (m.timerOgrt().isActive())
                m.timerOgrt_Timer();
            if (m.timer1(1).isActive() && tam)
                m.Timer1_Timer(1);
            if (!girisAni.isValid() && z.log.contains(u"play"_s))
                girisAni = clock.now();
            if (girisAni.isValid() && m.timerOgrt().isActive() && bg.sesOnAcik && !onAcmaAni.isValid())
                onAcmaAni = clock.now();
            if (!ogretmenAni.isValid() && z.url().endsWith(u"ogretmen.mp3"_s))
                ogretmenAni = clock.now();
            if (ogretmenAni.isValid() && !kesmeAni.isValid() && z.playState() == MediaPlayer::Stopped)
                kesmeAni = clock.now();
            QCoreApplication::sendPostedEvents();
        }
        EXPECT_EQ(girisAni.time().toString(u"HH:mm:ss"_s), d.giris.toString(u"HH:mm:ss"_s)) << d.dahil;
        EXPECT_EQ(onAcmaAni.time().toString(u"HH:mm:ss"_s), d.onAcma.toString(u"HH:mm:ss"_s)) << d.dahil;
        EXPECT_EQ(ogretmenAni.time().toString(u"HH:mm:ss"_s), d.ogretmen.toString(u"HH:mm:ss"_s)) << d.dahil;
        EXPECT_EQ(kesmeAni.time().toString(u"HH:mm:ss"_s), d.ogretmen.addSecs(52).toString(u"HH:mm:ss"_s)) << d.dahil;
        EXPECT_FALSE(m.timerOgrt().isActive());
    }
}

using IkiYollu = IkiYolluMotorTesti;
INSTANTIATE_TEST_SUITE_P(
    Teslim, IkiYollu, ::testing::Values(FakeMediaPlayer::Teslim::Icinde, FakeMediaPlayer::Teslim::Sonra));

// Exit bell: cut at its play length, the break announcement, then break music.
TEST_P(IkiYollu, CikisZiliKesmeAnonsYayin)
{
    struct Durum {
        bool anons;
    } durumlar[] = { { true }, { false } };
    int h = 10; // each case at its own hour: a bell once rung never rings again today
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.anons);
        ++h;
        sqlCalistir(u"delete from DersCzlg"_s);
        zil.log.clear();
        muzik.yayinSayisi = 0;
        muzik.oynatici.stop();
        b.ayar.chkSes = d.anons;
        b.ayar.chkYayin = true;
        b.ayar.yayinListeId = 7;
        muzik.listeler = { { u"Sabah"_s, 3 }, { u"Öğle"_s, 7 } };
        zilEkle(QTime(h, 40).toString(u"HH:mm"_s), DersCikis);
        zilEkle(QTime(h, 50).toString(u"HH:mm"_s), DersGiris);
        clock.set(an(h, 39, 50));
        motor->uyari();
        kos(h, 40, 44);
        EXPECT_EQ(zil.url(), dosya("/zil/cikis.mp3"));
        EXPECT_TRUE(b.sesAcik);
        EXPECT_EQ(muzik.yayinSayisi, 0);
        kos(h, 40, 46); // cut at 45 s
        if (d.anons) {
            EXPECT_EQ(zil.url(), dosya("/zil/anons/iyitenefusler.mp3"));
            EXPECT_TRUE(motor->anonsCaliyor());
            EXPECT_EQ(muzik.yayinSayisi, 0);
            EXPECT_TRUE(b.sesAcik);
            zil.bitir();
            olaylar();
        }
        EXPECT_EQ(muzik.yayinSayisi, 1);
        EXPECT_EQ(muzik.yuklenen, 7);
        EXPECT_TRUE(b.tenefusYayini);
        EXPECT_FALSE(motor->anonsBekleniyor());
        kos(h, 41, 0);
        EXPECT_TRUE(b.sesAcik); // music plays
    }
}

TEST_P(IkiYollu, VarsayilanDosyayaBirKezDonulurSonraHataKutusu)
{
    struct Durum {
        const char* ad;
        bool sonZil;
        bool varsayilanDaBozuk;
    } durumlar[] = {
        { "ozel dosya bozuk", false, false },
        { "gunun son zili", true, false },
        { "varsayilan da bozuk", false, true },
    };
    int h = 9; // each case at its own hour: a bell once rung never rings again today
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        ++h;
        sqlCalistir(u"delete from DersCzlg"_s);
        zil.log.clear();
        zil.stop();
        prompts.kayitlar.clear();
        b.ayar.lblYol[0] = u"/yok/benim.mp3"_s;
        zil.hataliDosyalar = { u"/yok/benim.mp3"_s };
        if (d.varsayilanDaBozuk)
            zil.hataliDosyalar.insert(dosya("/zil/giris.mp3"));
        zilEkle(QTime(h, 0).toString(u"HH:mm"_s), DersGiris);
        if (!d.sonZil)
            zilEkle(QTime(h, 40).toString(u"HH:mm"_s), DersCikis);
        clock.set(an(h - 1, 59, 59));
        motor->uyari();
        kos(h, 0, 2);
        EXPECT_EQ(calinanlar(), (QStringList { u"/yok/benim.mp3"_s, dosya("/zil/giris.mp3") }));
        // One box names the own file that failed, and the default file when it failed too
        // (else it says that the default played in its place).
        const int kutu
            = static_cast<int>(prompts.metinler().filter(QDir::toNativeSeparators(dosya("/zil/giris.mp3"))).size());
        EXPECT_EQ(kutu, d.varsayilanDaBozuk ? 1 : 0);
        ASSERT_EQ(prompts.kayitlar.size(), 1);
        EXPECT_TRUE(prompts.kayitlar[0].metin.contains(u"/yok/benim.mp3"_s)) << prompts.kayitlar[0].metin;
        EXPECT_EQ(prompts.kayitlar[0].metin.contains(u"Yerine varsayılan zil sesi çalındı."_s), !d.varsayilanDaBozuk);
        if (d.varsayilanDaBozuk) {
            EXPECT_FALSE(motor->uyariAcik());
            kos(h, 0, 5);
            EXPECT_FALSE(b.sesAcik && !motor->anonsBekleniyor());
        } else {
            EXPECT_EQ(zil.playState(), MediaPlayer::Playing);
        }
        motor->uyariKapat();
        zil.stop();
        kos(h, 1, 0);
    }
}

TEST_P(IkiYollu, OynatmaSuresiIlkTiktaBirKezBiter)
{
    b.ayar.chkSes = true;
    zilEkle(u"10:00"_s, DersGiris);
    zilEkle(u"10:40"_s, DersCikis);
    b.ayar.chkZil[2] = false;
    clock.set(an(9, 59, 59));
    motor->uyari();
    kos(10, 0, 1);
    // Timer1 ticks out of phase with the clock's seconds: the end still comes at the first
    // tick at or after 10:00:32, once.
    clock.set(an(10, 0, 31, 700));
    motor->Timer1_Timer(1);
    EXPECT_EQ(zil.url(), dosya("/zil/giris.mp3"));
    clock.set(an(10, 0, 33, 900)); // the tick of second 32 was lost
    motor->Timer1_Timer(1);
    EXPECT_EQ(zil.url(), dosya("/zil/anons/iyiderslerOgrenci.mp3"));
    EXPECT_FALSE(motor->timer1(1).isActive());
    const qsizetype n = zil.log.size();
    motor->Timer1_Timer(1);
    EXPECT_EQ(zil.log.size(), n);
}

TEST_P(IkiYollu, SifirSureSonunaKadarCalarSonraAnons)
{
    b.ayar.chkSes = true;
    b.ayar.chkZil[2] = false;
    b.ayar.txtSure[0] = u"0"_s;
    zilEkle(u"10:00"_s, DersGiris);
    zilEkle(u"10:40"_s, DersCikis);
    clock.set(an(9, 59, 59));
    motor->uyari();
    kos(10, 2, 0);
    EXPECT_EQ(zil.url(), dosya("/zil/giris.mp3"));
    zil.bitir();
    olaylar();
    EXPECT_EQ(zil.url(), dosya("/zil/anons/iyiderslerOgrenci.mp3"));
    zil.bitir();
    olaylar();
    EXPECT_FALSE(motor->anonsBekleniyor());
    kos(10, 2, 2);
    EXPECT_FALSE(b.sesAcik);
}

TEST_P(IkiYollu, BozukAnonsSonuSayilir)
{
    b.ayar.chkSes = true;
    b.ayar.chkYayin = true;
    muzik.listeler = { { u"Liste"_s, 3 } };
    zil.hataliDosyalar = { dosya("/zil/anons/iyitenefusler.mp3") };
    zilEkle(u"10:40"_s, DersCikis);
    zilEkle(u"10:50"_s, DersGiris);
    clock.set(an(10, 39, 59));
    motor->uyari();
    kos(10, 40, 47);
    EXPECT_FALSE(motor->anonsCaliyor());
    EXPECT_FALSE(motor->anonsBekleniyor());
    EXPECT_EQ(muzik.yayinSayisi, 1);
    EXPECT_TRUE(prompts.kayitlar.isEmpty()); // passes without a message
}

TEST_P(IkiYollu, GirisZiliMuzigiDuraklatirZilBitinceSurer)
{
    b.ayar.chkYayin = true;
    b.ayar.chkDevamEt = true;
    b.ayar.chkSes = false;
    zilEkle(u"10:00"_s, DersGiris);
    zilEkle(u"10:40"_s, DersCikis);
    muzik.cal();
    clock.set(an(9, 59, 59));
    motor->uyari();
    kos(10, 0, 1);
    EXPECT_EQ(muzik.oynatici.playState(), MediaPlayer::Paused);
    EXPECT_TRUE(motor->muzikDuraklatildi());
    muzik.tuslar.clear();
    kos(10, 0, 33); // cut at 32 s
    EXPECT_EQ(muzik.oynatici.playState(), MediaPlayer::Playing);
    EXPECT_FALSE(motor->muzikDuraklatildi());
    // Resumed on the player itself, as it was paused: never through the music page's play
    // key, which may ask a question inside the bell's stop handling.
    EXPECT_FALSE(muzik.tuslar.contains(u"play"_s)) << muzik.tuslar.join(u", "_s);
    kos(10, 1, 13); // the teacher bell stops it for good
    EXPECT_EQ(zil.url(), dosya("/zil/ogretmen.mp3"));
    EXPECT_EQ(muzik.oynatici.playState(), MediaPlayer::Stopped);
}

// The teacher bell stops the break music for good, also when the entry bell (played to its
// end here) was still sounding when the teacher bell took over: the end of the teacher bell
// never resumes the music that the entry bell had paused.
TEST_P(IkiYollu, OgretmenZiliDuraklatilmisMuzigiSurdurmez)
{
    b.ayar.chkYayin = true;
    b.ayar.chkDevamEt = true;
    b.ayar.chkSes = false;
    b.ayar.txtSure[0] = u"0"_s; // the entry bell plays to its end
    zilEkle(u"10:00"_s, DersGiris);
    zilEkle(u"10:40"_s, DersCikis);
    muzik.cal();
    clock.set(an(9, 59, 59));
    motor->uyari();
    kos(10, 0, 1);
    EXPECT_EQ(muzik.oynatici.playState(), MediaPlayer::Paused);
    kos(10, 0, 41); // the teacher bell at 10:00:40, the entry bell still sounding
    EXPECT_EQ(zil.url(), dosya("/zil/ogretmen.mp3"));
    EXPECT_EQ(muzik.oynatici.playState(), MediaPlayer::Stopped);
    muzik.tuslar.clear();
    kos(10, 1, 34); // the teacher bell is cut at 52 s
    EXPECT_EQ(zil.playState(), MediaPlayer::Stopped);
    EXPECT_FALSE(muzik.tuslar.contains(u"play"_s));
    EXPECT_NE(muzik.oynatici.playState(), MediaPlayer::Playing);
    EXPECT_FALSE(motor->muzikDuraklatildi());
}

// The pop-up's stop and close keys cancel the announcement: the music paused for the entry
// bell resumes at once, and nothing is left waiting for an announcement.
TEST_P(IkiYollu, PopupDurdurunceDuraklatilmisMuzikSurer)
{
    int h = 9; // each case at its own hour: a bell once rung never rings again today
    for (const bool kapat : { false, true }) {
        SCOPED_TRACE(kapat);
        ++h;
        sqlCalistir(u"delete from DersCzlg"_s);
        zil.stop();
        b.ayar.chkYayin = true;
        b.ayar.chkDevamEt = true;
        b.ayar.chkSes = true;
        zilEkle(QTime(h, 0).toString(u"HH:mm"_s), DersGiris);
        zilEkle(QTime(h, 40).toString(u"HH:mm"_s), DersCikis);
        muzik.cal();
        clock.set(an(h - 1, 59, 59));
        motor->uyari();
        kos(h, 0, 5);
        ASSERT_TRUE(motor->uyariAcik());
        ASSERT_EQ(muzik.oynatici.playState(), MediaPlayer::Paused);
        if (kapat)
            motor->uyariKapatTusu();
        else
            motor->uyariDurTusu();
        olaylar();
        EXPECT_EQ(zil.playState(), MediaPlayer::Stopped);
        EXPECT_FALSE(motor->anonsBekleniyor());
        EXPECT_EQ(muzik.oynatici.playState(), MediaPlayer::Playing);
        EXPECT_FALSE(motor->muzikDuraklatildi());
        kos(h, 0, 40); // the play length runs out: no announcement
        EXPECT_FALSE(zil.url().contains(u"anons"_s));
        EXPECT_EQ(muzik.oynatici.playState(), MediaPlayer::Playing);
        kos(h, 1, 13); // the teacher bell stops the music for good
        EXPECT_EQ(muzik.oynatici.playState(), MediaPlayer::Stopped);
        zil.stop();
        motor->timer1(1).stop();
        kos(h, 2, 0);
    }
}

// A preview stopped or paused before its play length ends has no announcement to wait for:
// the sound gate closes, also when no bell remains today and the bell tick is not running.
TEST_F(ZilCalma, OnizlemeDurunceSesKapisiKapanir)
{
    b.ayar.chkSes = true;
    clock.set(an(18, 0, 0));
    motor->uyari(); // no bells remain today
    ASSERT_TRUE(motor->gununZilleri().zilKalmadi);
    motor->zilDinle(1, true);
    EXPECT_TRUE(b.sesAcik);
    motor->zilDinlemeyiDurdur(1);
    EXPECT_FALSE(motor->anonsBekleniyor());
    EXPECT_FALSE(b.sesAcik);

    motor->zilDinle(0, true);
    EXPECT_TRUE(b.sesAcik);
    motor->zilDinle(0, false); // released: the preview pauses
    EXPECT_EQ(zil.playState(), MediaPlayer::Paused);
    EXPECT_FALSE(b.sesAcik);
    motor->zilDinle(0, true); // resumed: its announcement is due again at its end
    EXPECT_TRUE(b.sesAcik);
    EXPECT_TRUE(motor->anonsBekleniyor());
    clock.set(an(18, 0, 33));
    motor->Timer1_Timer(0);
    EXPECT_EQ(zil.url(), dosya("/zil/anons/iyiderslerOgrenci.mp3"));
    zil.bitir();
    olaylar();
    EXPECT_FALSE(b.sesAcik);
}

TEST_F(ZilCalma, GununSonCikisZiliAnonsVeYayinYok)
{
    b.ayar.chkSes = true;
    b.ayar.chkYayin = true;
    muzik.listeler = { { u"Liste"_s, 3 } };
    zilEkle(u"15:00"_s, DersCikis);
    clock.set(an(14, 59, 59));
    motor->uyari();
    kos(15, 0, 50);
    EXPECT_EQ(calinanlar(), QStringList { dosya("/zil/cikis.mp3") });
    EXPECT_EQ(muzik.yayinSayisi, 0);
    EXPECT_FALSE(b.sesAcik);
    EXPECT_EQ(saat.sonraki, u"Kapalı"_s);
}

TEST_F(ZilCalma, CikisVeOnceZiliArasindaAnonsYok)
{
    b.ayar.chkSes = true;
    b.ayar.chkOnce = { true, true };
    zilEkle(u"12:00"_s, DersCikis);
    zilEkle(u"12:50"_s, OnceZili);
    zilEkle(u"13:00"_s, DersGiris);
    clock.set(an(11, 59, 59));
    motor->uyari();
    kos(12, 1, 0);
    EXPECT_EQ(calinanlar(), QStringList { dosya("/zil/cikis.mp3") });
    EXPECT_FALSE(b.anonsvar == false && motor->anonsCaliyor());
}

TEST_F(ZilCalma, SinavBitisZiliSinaviKapatir)
{
    b.ayar.chkSinav = true;
    sqlCalistir(u"insert into ayarlar (sinav) values (1)"_s);
    zilEkle(u"11:00"_s, SinavBitis, 4, 9);
    zilEkle(u"11:30"_s, DersGiris);
    clock.set(an(10, 59, 59));
    motor->uyari();
    kos(11, 0, 1);
    EXPECT_EQ(zil.url(), dosya("/zil/cikis.mp3"));
    EXPECT_FALSE(b.ayar.chkSinav);
    Recordset r;
    adoBagla(r, u"select sinav from ayarlar"_s);
    EXPECT_EQ(r.field(0, u"sinav"_s).toInt(), 0);
}

TEST_F(ZilCalma, MarsSonunaKadarCalarSureIzlenmez)
{
    zilEkle(u"09:00"_s, MarsSaatiSozsuz, 1, 5);
    zilEkle(u"09:40"_s, DersCikis);
    muzik.cal();
    clock.set(an(8, 59, 59));
    motor->uyari();
    kos(9, 0, 1);
    EXPECT_EQ(zil.url(), dosya("/zil/marssozsuz.wmv"));
    EXPECT_EQ(motor->calanTur(), 4);
    EXPECT_FALSE(motor->timer1(1).isActive());
    EXPECT_EQ(muzik.oynatici.playState(), MediaPlayer::Stopped);
    kos(9, 3, 0);
    EXPECT_EQ(zil.playState(), MediaPlayer::Playing);
}

TEST_F(ZilCalma, PopupYalnizKendiZiliniDurdurur)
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

TEST_F(ZilCalma, PopupOynatTusu)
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

TEST_F(ZilCalma, SimdiCalMuzigiDuraklatirYayinYok)
{
    b.ayar.chkSes = true;
    b.ayar.chkYayin = true;
    muzik.listeler = { { u"Liste"_s, 3 } };
    QStringList basliklar;
    QObject::connect(motor.get(), &ZilMotoru::calmaDurumu,
        [&](bool ozel, int i, bool c) { basliklar << u"%1%2%3"_s.arg(ozel).arg(i).arg(c); });
    muzik.cal();
    b.anonsvar = true; // as after any scheduled bell
    clock.set(an(10, 0, 0));
    motor->simdiCal(1);
    EXPECT_EQ(muzik.oynatici.playState(), MediaPlayer::Paused);
    EXPECT_EQ(motor->barcalBasligi(1), u"Çalıyor..."_s);
    for (int i = 0; i < 46; ++i) {
        clock.advanceSeconds(1);
        if (motor->timer1(0).isActive())
            motor->Timer1_Timer(0);
    }
    EXPECT_EQ(zil.url(), dosya("/zil/anons/iyitenefusler.mp3"));
    EXPECT_EQ(motor->barcalBasligi(1), u"Şimdi Çal"_s);
    zil.bitir();
    olaylar();
    EXPECT_EQ(muzik.yayinSayisi, 0);
    EXPECT_FALSE(motor->elleCalindi());
    EXPECT_EQ(muzik.oynatici.playState(), MediaPlayer::Paused); // stays paused after a bell rung by hand
    EXPECT_EQ(basliklar, (QStringList { u"011"_s, u"010"_s }));
}

// A ring by hand whose file cannot play (the anthem files are not shipped): one box that
// names the missing file and its folder, the music it paused plays on, no play length or
// announcement follows, and the ring-now caption comes back.
TEST_F(ZilCalma, ElleCalinanDosyaCalinamazsaMuzikDevamEder)
{
    const struct {
        const char* ad;
        int tur;
        QString eksik; // the file the box must name
        bool varsayilanSil; // kinds 0..3: the default file is missing too
    } durumlar[] = {
        { "sozlu mars", 6, u"marssozlu.wmv"_s, false },
        { "giris zili, varsayilan da yok", 0, u"giris.mp3"_s, true },
    };
    for (const auto& d : durumlar) {
        prompts.kayitlar.clear();
        zil.dosyaKontrol = true;
        b.ayar.chkSes = true;
        b.anonsvar = true;
        if (d.varsayilanSil) {
            b.ayar.lblYol[0] = u"/okul/yok/giris.mp3"_s;
            QFile::remove(klasor() + u"/zil/giris.mp3"_s);
        }
        muzik.cal();
        motor->simdiCal(d.tur);
        olaylar();
        const QStringList kutular = prompts.metinler();
        ASSERT_EQ(kutular.size(), 1) << d.ad;
        EXPECT_EQ(prompts.kayitlar[0].baslik, u"Yürütme Hatası"_s) << d.ad;
        EXPECT_TRUE(kutular[0].contains(QDir::toNativeSeparators(klasor() + u"/zil"_s))) << kutular[0];
        EXPECT_TRUE(kutular[0].contains(d.eksik)) << kutular[0];
        EXPECT_TRUE(kutular[0].contains(u"bulunamadı"_s)) << kutular[0];
        EXPECT_EQ(muzik.oynatici.playState(), MediaPlayer::Playing) << d.ad;
        EXPECT_EQ(motor->barcalBasligi(d.tur), u"Şimdi Çal"_s) << d.ad;
        EXPECT_FALSE(motor->timer1(0).isActive()) << d.ad;
        EXPECT_TRUE(b.sesAcik) << d.ad; // the output stays open for the music that plays on
    }
}

// Failures while the box stands open add no second box.
TEST_F(ZilCalma, YurutmeHatasiKutusuBirTane)
{
    int ic = 0;
    struct IcIce final : public Prompts {
        ZilMotoru* m;
        int* sayi;
        Answer message(const QString&, Icon, Buttons, const QString&) override
        {
            if (++*sayi == 1)
                m->yurutmeHatasi(u"/okul/ikinci.mp3"_s); // another failure while this box is open
            return Ok;
        }
        int ownMessage(const QString&, const QString&, const QString&, int) override { return OwnClosed; }
        std::optional<QString> input(const QString&, const QString&, const QString&) override { return {}; }
        QString openFile(const QString&, const QString&, const QString&) override { return {}; }
        QStringList openFiles(const QString&, const QString&, const QString&) override { return {}; }
        QString saveFile(const QString&, const QString&, const QString&) override { return {}; }
    } p;
    ZilMotoru m2(b, clock, p, shell, ses, zil, muzik, saat);
    p.m = &m2;
    p.sayi = &ic;
    m2.yurutmeHatasi(u"/okul/birinci.mp3"_s);
    EXPECT_EQ(ic, 1);
    m2.yurutmeHatasi(u"/okul/ucuncu.mp3"_s); // after it was closed: shown again
    EXPECT_EQ(ic, 2);
}

TEST_F(ZilCalma, SirenSonunaKadarCalar)
{
    motor->simdiCal(0);
    motor->simdiCal(8); // the entry bell's watch does not cut the siren
    clock.advanceSeconds(40);
    EXPECT_FALSE(motor->timer1(0).isActive());
    EXPECT_EQ(zil.url(), dosya("/zil/siren.mp3"));
    EXPECT_EQ(zil.playState(), MediaPlayer::Playing);
    zil.bitir();
    EXPECT_EQ(motor->barcalBasligi(8), u"Şimdi Çal"_s);
}

TEST_F(ZilCalma, OnizlemeSoruVeReddedilince)
{
    zilEkle(u"10:00"_s, OnceZili);
    zilEkle(u"10:10"_s, DersGiris);
    b.ayar.chkOnce = { true, false };
    clock.set(an(9, 0, 0));
    motor->uyari();
    // A scheduled sound plays (an announcement, say); a refused preview leaves it alone.
    zil.setUrl(u"/baska.mp3"_s);
    zil.play();
    prompts.messageAnswers = { Prompts::No };
    QList<std::pair<int, bool>> dugme;
    QObject::connect(motor.get(), &ZilMotoru::onizlemeDurumu, [&](int i, bool d) { dugme.append({ i, d }); });
    motor->zilDinle(0, true);
    ASSERT_EQ(prompts.kayitlar.size(), 1); // an early bell next: the generic question, not silence
    EXPECT_EQ(prompts.kayitlar[0].baslik, u"Ses Çal"_s);
    EXPECT_EQ(zil.playState(), MediaPlayer::Playing);
    EXPECT_EQ(zil.url(), u"/baska.mp3"_s);
    EXPECT_FALSE(motor->zilDinleniyor(0));
    EXPECT_EQ(dugme, (QList<std::pair<int, bool>> { { 0, false } }));

    // Yes: the row's file plays; another row's preview takes over.
    zil.stop();
    prompts.messageAnswers = { Prompts::Yes, Prompts::Yes };
    b.ayar.lblYol[0] = u""_s;
    motor->zilDinle(0, true);
    EXPECT_EQ(zil.url(), dosya("/zil/giris.mp3"));
    EXPECT_TRUE(motor->zilDinleniyor(0));
    motor->zilDinle(2, true);
    EXPECT_FALSE(motor->zilDinleniyor(0));
    EXPECT_EQ(zil.url(), dosya("/zil/ogretmen.mp3"));
    motor->zilDinle(2, false);
    EXPECT_EQ(zil.playState(), MediaPlayer::Paused);
    motor->zilDinlemeyiDurdur(2); // not down any more: nothing
    EXPECT_EQ(zil.playState(), MediaPlayer::Paused);
}

TEST_F(ZilCalma, ListeYokkenOnizlemeSormadanCalar)
{
    motor->zilDinle(1, true);
    EXPECT_TRUE(prompts.kayitlar.isEmpty());
    EXPECT_EQ(zil.playState(), MediaPlayer::Playing);
    motor->zilDinlemeyiDurdur(1);
    EXPECT_EQ(zil.playState(), MediaPlayer::Stopped);
    EXPECT_FALSE(motor->zilDinleniyor(1));
}

TEST_F(ZilCalma, SesCalSorulari)
{
    zilEkle(u"10:00"_s, DersCikis);
    zilEkle(u"10:05"_s, OkumaSaati);
    clock.set(an(9, 30, 0));
    motor->uyari();
    prompts.messageAnswers = { Prompts::No, Prompts::Yes };
    EXPECT_TRUE(motor->sesCal());
    EXPECT_EQ(prompts.kayitlar.size(), 2);
    prompts.messageAnswers = { Prompts::No, Prompts::No };
    EXPECT_FALSE(motor->sesCal());
}

TEST_F(ZilCalma, OzelZilBozukDosyaHataKutusu)
{
    b.ayar.lblOzelZil[2] = u"/yok/ozel.mp3"_s;
    zil.dosyaKontrol = true;
    motor->barOzelZil_ButtonClick(2, u"play"_s);
    EXPECT_EQ(motor->ozelZilBasligi(2), u"Çalıyor..."_s);
    olaylar();
    // The box names the file and where it belongs.
    ASSERT_EQ(prompts.metinler().filter(u"/yok/ozel.mp3"_s).size(), 1);
    EXPECT_TRUE(prompts.metinler().filter(u"/yok/ozel.mp3"_s).first().contains(u"Dosya bulunamadı"_s));
    EXPECT_EQ(motor->ozelZilBasligi(2), u"Şimdi Çal"_s);
    EXPECT_FALSE(b.sesAcik);
    b.ayar.lblOzelZil[3] = u""_s;
    motor->barOzelZil_ButtonClick(3, u"play"_s); // no path: nothing
    EXPECT_EQ(motor->ozelZilBasligi(3), u"Şimdi Çal"_s);
}

TEST_F(ZilCalma, OzelZilDosyasiSecilir)
{
    prompts.fileAnswers = { QStringList { u"/muzik/okul/zil3.mp3"_s } };
    motor->btnGozatZil_Click(3);
    EXPECT_EQ(b.ayar.lblOzelZil[3], u"/muzik/okul/zil3.mp3"_s);
    EXPECT_EQ(regOku(RegKok::CurrentUser, ozelZilAnahtari(), u"RingID-3"_s), u"/muzik/okul/zil3.mp3"_s);
    EXPECT_EQ(regOku(RegKok::CurrentUser, ayarAnahtari(), u"mp3dir"_s), u"/muzik/okul/"_s);
    motor->btnGozatZil_Click(1); // cancelled: nothing changes
    EXPECT_TRUE(b.ayar.lblOzelZil[1].isEmpty());
}

// The teacher bell whose second comes while a sound rung by hand plays is dropped, as every
// other bell is: the anthem is never cut. The lesson begins, so the break music ends.
TEST_F(ZilCalma, OgretmenZiliElleCalinaniKesmez)
{
    b.ayar.chkZil[2] = true;
    b.ayar.chkYayin = true;
    b.ayar.chkDevamEt = true;
    zilEkle(u"10:00"_s, DersGiris); // teacher bell at 10:01:12
    zilEkle(u"10:40"_s, DersCikis);
    clock.set(an(9, 59, 50));
    muzik.cal();
    motor->uyari();
    kos(10, 0, 1);
    ASSERT_TRUE(motor->timerOgrt().isActive());
    ASSERT_EQ(muzik.oynatici.playState(), MediaPlayer::Paused); // paused for the entry bell
    zil.bitir(); // the entry bell ends; the music plays on towards the teacher bell
    olaylar();
    ASSERT_EQ(muzik.oynatici.playState(), MediaPlayer::Playing);
    kos(10, 1, 0);
    motor->simdiCal(zilkurallari::SaygiDurusu);
    muzik.oynatici.play(); // the user let the music go on under the anthem
    kos(10, 1, 20);
    EXPECT_EQ(zil.url(), dosya("/zil/saygidurus.mp3"));
    EXPECT_EQ(zil.playState(), MediaPlayer::Playing);
    EXPECT_FALSE(calinanlar().contains(dosya("/zil/ogretmen.mp3"))) << calinanlar().join(u", "_s);
    EXPECT_FALSE(motor->timerOgrt().isActive());
    EXPECT_NE(muzik.oynatici.playState(), MediaPlayer::Playing);
    EXPECT_FALSE(motor->uyariAcik());
    zil.bitir();
    olaylar();
    kos(10, 1, 25);
    EXPECT_FALSE(b.sesAcik);
    EXPECT_FALSE(b.sesOnAcik);
}
