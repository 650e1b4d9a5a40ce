// The end of a sound: the teacher bell, the play-length watch and its end step, the
// announcements and the hand-over to break music. Every sound plays to its own end and no
// further: a play-length watch ends with the sound it watches, the gate closes when nothing
// plays (also with no tick running), the day ends with its question, the break ends at the
// entry bell's second, and the captions, the error box and the clocks tell the truth.

#include "kayit.hpp"
#include "motorortami.hpp"
#include "zilkurallari.hpp"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

using namespace Qt::StringLiterals;
using namespace dorvale;
using namespace dorvale::test;

class SesinSonu : public MotorTesti {
protected:
    SesinSonu()
    {
        ses.dalga = 0x60006000u;
        motor->sesAl();
    }
    bool cikisAcik() const { return ses.dalga != 0; }
    // A break at hour `h`: the exit bell at h:02 (play length `uzunluk`, no announcement)
    // hands over to break music, the entry bell at h:03, another bell later; the clock at h:01:55.
    void teneffus(int h, const QString& uzunluk)
    {
        sqlCalistir(u"delete from DersCzlg"_s);
        muzik.oynatici.stop();
        muzik.fadeOut = false;
        muzik.fadeOutSayisi = 0;
        b.ayar.chkSes = false;
        b.ayar.chkYayin = true;
        b.ayar.chkZil[2] = false;
        b.ayar.txtSure[1] = uzunluk;
        muzik.listeler = { { u"Öğle"_s, 7 } };
        zilEkle(QTime(h, 2).toString(u"HH:mm"_s), DersCikis);
        zilEkle(QTime(h, 3).toString(u"HH:mm"_s), DersGiris);
        zilEkle(QTime(h, 40).toString(u"HH:mm"_s), DersCikis);
        clock.set(an(h, 1, 55));
        motor->uyari();
    }
    bool oynuyor(const char* ad) const { return zil.url() == dosya(ad) && zil.playState() == MediaPlayer::Playing; }
};

// A sound rung by hand after a scheduled bell's sound ended before its play length: the
// bell's watch ends with the bell, so it neither cuts the new sound nor plays the bell's
// announcement in its place.
TEST_F(SesinSonu, ElleCalinaniOncekiZilinSuresiKesmez)
{
    struct Durum {
        const char* ne;
        bool anons;
        const char* uzunluk; // the exit bell's play length
        bool ozelZil; // a custom bell instead of the siren
        bool sonZil; // the exit bell is the day's last
    } durumlar[] = {
        { "siren after an exit bell, announcements on", true, "20", false, false },
        { "custom bell after the day's last exit bell", false, "45", true, true },
    };
    int h = 9;
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ne);
        ++h;
        sqlCalistir(u"delete from DersCzlg"_s);
        b.ayar.chkSes = d.anons;
        b.ayar.txtSure[1] = QString::fromUtf8(d.uzunluk);
        b.ayar.lblOzelZil[0] = dosya("/zil/siren.mp3");
        zilEkle(QTime(h, 40).toString(u"HH:mm"_s), DersCikis);
        if (!d.sonZil)
            zilEkle(QTime(h, 50).toString(u"HH:mm"_s), DersGiris);
        clock.set(an(h, 39, 50));
        motor->uyari();
        kos(h, 40, 7);
        ASSERT_TRUE(oynuyor("/zil/cikis.mp3"));
        zil.bitir(); // the shipped exit bell is 7.3 s long
        olaylar();
        kos(h, 40, 10);
        if (d.ozelZil)
            motor->barOzelZil_ButtonClick(0, u"play"_s);
        else
            motor->simdiCal(zilkurallari::Siren);
        ASSERT_TRUE(oynuyor("/zil/siren.mp3"));
        const int yuklenen = static_cast<int>(calinanlar().size());
        kos(h, 40, 50); // past the exit bell's play length
        EXPECT_TRUE(oynuyor("/zil/siren.mp3"));
        EXPECT_EQ(calinanlar().size(), yuklenen) << calinanlar().join(u", "_s);
        EXPECT_FALSE(motor->timer1(0).isActive());
        EXPECT_FALSE(motor->timer1(1).isActive());
        zil.bitir();
        olaylar();
        EXPECT_EQ(calinanlar().size(), yuklenen) << "no announcement after a sound that has none";
    }
}

// A preview of another kind replaces a scheduled bell's announcement: the bell's watch has
// ended with the bell, and the preview's announcement comes once, at the preview's own length.
TEST_F(SesinSonu, OnizlemeZilinYerineGecinceTekAnons)
{
    b.ayar.chkSes = true;
    b.ayar.txtSure = { u"32"_s, u"20"_s, u"52"_s, u"42"_s };
    zilEkle(u"10:40"_s, DersCikis);
    zilEkle(u"10:50"_s, DersGiris);
    clock.set(an(10, 39, 50));
    motor->uyari();
    kos(10, 40, 5);
    zil.bitir(); // the exit bell ends: its announcement at once
    olaylar();
    ASSERT_TRUE(oynuyor("/zil/anons/iyitenefusler.mp3"));
    prompts.messageAnswers = { Prompts::Yes };
    motor->chkplay_Click(0, true); // the entry bell's preview, 32 s
    kos(10, 40, 21); // the exit bell's 20 s are over: the preview plays on
    EXPECT_TRUE(oynuyor("/zil/giris.mp3"));
    kos(10, 40, 38);
    EXPECT_EQ(calinanlar().count(dosya("/zil/anons/iyiderslerOgrenci.mp3")), 1);
    EXPECT_EQ(calinanlar().count(dosya("/zil/anons/iyitenefusler.mp3")), 1);
}

// The gate follows every player with no tick running: after the day's last bell, music
// stopped by the user, a ring by hand stopped in its last seconds, a rebuild that finds no
// bell left just before one was due.
TEST_F(SesinSonu, KapiTiksizDeKapanir)
{
    b.ayar.chkSes = true;
    zilEkle(u"10:00"_s, DersCikis); // the day's last bell
    clock.set(an(9, 59, 50));
    motor->uyari();
    kos(10, 0, 50);
    ASSERT_FALSE(motor->zilVar());

    // Music after the last bell, then stopped.
    muzik.cal();
    olaylar();
    kos(10, 1, 0);
    EXPECT_TRUE(cikisAcik());
    muzik.oynatici.stop();
    olaylar();
    kos(10, 1, 2);
    EXPECT_FALSE(b.sesAcik);
    EXPECT_FALSE(cikisAcik()) << "a video played now would reach the classrooms";

    // A ring by hand stopped in the seconds its announcement is opened for.
    motor->simdiCal(zilkurallari::CikisZili);
    kos(10, 1, 45); // 45 s from 10:01:02: the output is held open for the announcement from +42
    EXPECT_TRUE(b.sesOnAcik);
    motor->zilDurdur();
    olaylar();
    kos(10, 1, 50);
    EXPECT_FALSE(b.sesOnAcik);
    EXPECT_FALSE(b.sesAcik);
    EXPECT_FALSE(cikisAcik());
}

// A bell whose output went away under it (the sound server restarting) is tried again while
// it lasts: one whose output has not come back when its play length ends was not heard to its
// end and is said once, as a bell the output did not take; one whose output came back is not.
TEST_F(SesinSonu, CikisiDonmeyenZilSureSonundaBildirilir)
{
    struct Durum {
        const char* ne;
        int h;
        bool donmedi; // the output is still away at the play length's end
    } durumlar[] = {
        { "output still away", 10, true },
        { "output back in time", 11, false },
    };
    b.ayar.chkSes = false;
    b.ayar.txtSure[1] = u"5"_s;
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ne);
        sqlCalistir(u"delete from DersCzlg"_s);
        prompts.kayitlar.clear();
        zilEkle(QTime(d.h, 0).toString(u"HH:mm"_s), DersCikis);
        zilEkle(QTime(d.h, 40).toString(u"HH:mm"_s), DersCikis);
        clock.set(an(d.h - 1, 59, 55));
        motor->uyari();
        kos(d.h, 0, 1);
        ASSERT_EQ(zil.playState(), MediaPlayer::Playing);
        zil.cikisKesik = true;
        kos(d.h, 0, 3);
        EXPECT_TRUE(prompts.kayitlar.isEmpty()) << "said before its play length ended";
        zil.cikisKesik = d.donmedi;
        kos(d.h, 0, 7);
        olaylar();
        EXPECT_NE(zil.playState(), MediaPlayer::Playing) << "the play length did not end the bell";
        zil.cikisKesik = false;
        if (d.donmedi) {
            ASSERT_EQ(prompts.kayitlar.size(), 1) << "a bell the output lost was not said once";
            EXPECT_TRUE(prompts.kayitlar.last().metin.contains(u"ses çıkışı"_s));
        } else {
            EXPECT_TRUE(prompts.kayitlar.isEmpty()) << "a bell heard again was said lost";
        }
    }
}

TEST_F(SesinSonu, ZilsizKalanYenidenKurmaOnAcmayiBirakir)
{
    zilEkle(u"10:00"_s, DersGiris);
    clock.set(an(9, 59, 50));
    motor->uyari();
    kos(9, 59, 58);
    ASSERT_TRUE(b.sesOnAcik);
    sqlCalistir(u"delete from DersCzlg"_s); // a timetable save removed the bell
    motor->uyari();
    olaylar();
    kos(10, 0, 3);
    EXPECT_FALSE(b.sesOnAcik);
    EXPECT_FALSE(b.sesAcik);
    EXPECT_FALSE(cikisAcik());
}

// An early bell has no announcement, also with announcements on.
TEST_F(SesinSonu, OnceZilindenSonraAnonsYok)
{
    b.ayar.chkSes = true;
    b.ayar.chkOnce[0] = true;
    zilEkle(u"08:25"_s, OnceZili, 1, 1, 0);
    zilEkle(u"08:30"_s, DersGiris);
    clock.set(an(8, 24, 55));
    motor->uyari();
    kos(8, 25, 40);
    EXPECT_TRUE(calinanlar().contains(dosya("/zil/giris.mp3")));
    EXPECT_FALSE(calinanlar().contains(dosya("/zil/anons/iyiderslerOgrenci.mp3"))) << calinanlar().join(u", "_s);
    EXPECT_FALSE(b.sesAcik);
}

// The end-of-day question comes after the day's last bell whether it rang, passed silently
// or was dropped (player busy, or the machine stalled past its late limit); not when the PC
// wakes long after it (someone is using it, as after a start in the evening).
TEST_F(SesinSonu, GununSonuSorusuDusenZildenSonraDa)
{
    struct Durum {
        const char* ne;
        bool mesgul;
        int gecikme; // seconds the event loop stood still past the bell
        bool sorulur;
    } durumlar[] = { { "player busy", true, 0, true }, { "machine stalled", false, 9, true },
        { "woken from sleep hours later", false, 3 * 3600, false } };
    int h = 10;
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ne);
        ++h;
        Database::kapat();
        TestOrtami o;
        FakeMediaPlayer z;
        FakePrompts p;
        Baglam bg;
        bg.dersListeId = 1;
        bg.ayar = b.ayar;
        bg.ayar.chkKapat = true;
        ZilMotoru m(bg, clock, p, shell, ses, z, muzik, saat);
        ASSERT_TRUE(sqlCalistir(u"insert into DersCzlg (listeId, gunkod, derskod, saat, ziltip, acik) "
                                "values (1,1,1,?,2,1)"_s,
            { QTime(h, 0).toString(u"HH:mm"_s) }));
        clock.set(an(h - 1, 59, 50));
        m.uyari();
        if (d.mesgul) {
            m.simdiCal(zilkurallari::Siren);
            clock.set(an(h, 0, 0, 505));
            m.timerUyari_Timer();
        } else {
            clock.set(an(h, 0, 0).addSecs(d.gecikme));
            m.timerUyari_Timer();
        }
        QCoreApplication::sendPostedEvents();
        ASSERT_FALSE(z.url().endsWith(u"cikis.mp3"_s));
        if (!d.sorulur) {
            EXPECT_TRUE(p.kayitlar.isEmpty());
            EXPECT_EQ(shell.kapatmaSayisi, 0);
            continue;
        }
        if (d.mesgul) {
            // Asked once the sound that kept the bell from ringing has ended.
            EXPECT_TRUE(p.kayitlar.isEmpty());
            z.bitir();
            QCoreApplication::sendPostedEvents();
            QCoreApplication::sendPostedEvents();
        }
        ASSERT_EQ(p.kayitlar.size(), 1);
        EXPECT_EQ(p.kayitlar[0].tur, u"own"_s);
        EXPECT_TRUE(p.kayitlar[0].metin.startsWith(u"Gün içinde başka zil yok"_s));
        EXPECT_EQ(shell.kapatmaSayisi, 1);
        shell.kapatmaSayisi = 0;
    }
}

// The play-error box of a ring by hand names the sound that failed, never the last scheduled
// bell's good file.
TEST_F(SesinSonu, HataKutusuElleCalinanDosyayiAdlandirir)
{
    zil.dosyaKontrol = true;
    zilEkle(u"10:00"_s, DersGiris);
    zilEkle(u"10:40"_s, DersCikis);
    clock.set(an(9, 59, 55));
    motor->uyari();
    kos(10, 0, 40); // the entry bell rang with its own file and was cut
    ASSERT_TRUE(calinanlar().contains(dosya("/zil/giris.mp3")));
    const QString bozuk = klasor() + u"/yok/okuma-zili.mp3"_s;
    b.ayar.lblYol[3] = bozuk;
    zil.hataliDosyalar.insert(dosya("/zil/okuma.mp3"));
    prompts.messageAnswers = { Prompts::Yes };
    motor->chkplay_Click(3, true);
    olaylar();
    const QStringList metinler = prompts.metinler();
    ASSERT_FALSE(metinler.isEmpty());
    const QString kutu = metinler.last();
    EXPECT_TRUE(kutu.contains(QDir::toNativeSeparators(bozuk))) << kutu;
    EXPECT_TRUE(kutu.contains(u"okuma.mp3"_s)) << kutu;
    EXPECT_FALSE(kutu.contains(u"giris.mp3"_s)) << kutu;
}

// An entry bell whose held time moves after it rang (the teacher bell taken out of the break,
// a new play length or delay) is remembered by its row and does not ring again.
TEST_F(SesinSonu, TasinanGirisZiliIkiKezCalmaz)
{
    struct Durum {
        const char* ne;
        std::function<void(AyarKaydi&)> degistir;
    } durumlar[] = {
        { "teacher bell no longer inside the break", [](AyarKaydi& a) { a.chkDahil = false; } },
        { "shorter entry play length", [](AyarKaydi& a) { a.txtSure[0] = u"10"_s; } },
        { "shorter teacher delay", [](AyarKaydi& a) { a.txtsonra = u"5"_s; } },
    };
    int h = 9;
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ne);
        ++h;
        sqlCalistir(u"delete from DersCzlg"_s);
        b.ayar.chkDahil = true;
        b.ayar.txtSure[0] = u"32"_s;
        b.ayar.txtsonra = u"40"_s;
        b.ayar.chkZil[2] = false;
        zilEkle(QTime(h, 10).toString(u"HH:mm"_s), DersGiris); // held at h:08:48
        zilEkle(QTime(h, 50).toString(u"HH:mm"_s), DersCikis);
        clock.set(an(h, 8, 40));
        motor->uyari();
        zil.log.clear();
        kos(h, 8, 50);
        ASSERT_EQ(calinanlar().count(dosya("/zil/giris.mp3")), 1);
        d.degistir(b.ayar);
        motor->uyari(); // the autosave rebuilds at once
        kos(h, 11, 0);
        EXPECT_EQ(calinanlar().count(dosya("/zil/giris.mp3")), 1) << calinanlar().join(u", "_s);
    }
}

// A refused preview changes nothing: the break music the exit bell hands over still comes.
TEST_F(SesinSonu, ReddedilenOnizlemeYayiniIptalEtmez)
{
    b.ayar.chkSes = false;
    b.ayar.chkYayin = true;
    muzik.listeler = { { u"Öğle"_s, 7 } };
    zilEkle(u"10:40"_s, DersCikis);
    zilEkle(u"10:50"_s, DersGiris);
    clock.set(an(10, 39, 55));
    motor->uyari();
    kos(10, 40, 10);
    prompts.messageAnswers = { Prompts::No };
    motor->chkplay_Click(1, true); // next bell an entry bell: asked, answered No
    EXPECT_FALSE(motor->zilDinleniyor(1));
    kos(10, 40, 47);
    EXPECT_EQ(muzik.yayinSayisi, 1);
    EXPECT_TRUE(muzik.yayin);
}

// The exam-end bell is heard before the settings are written.
TEST_F(SesinSonu, SinavBitisZiliOnceCalarSonraYazar)
{
    b.ayar.chkSinav = true;
    sqlCalistir(u"insert into ayarlar (sinav) values (1)"_s);
    zilEkle(u"11:00"_s, SinavBitis, 4, 9);
    zilEkle(u"11:30"_s, DersGiris);
    int calarkenSinav = -1;
    zil.calarken = [&] {
        Recordset r;
        adoBagla(r, u"select sinav from ayarlar"_s);
        calarkenSinav = r.field(0, u"sinav"_s).toInt();
    };
    clock.set(an(10, 59, 59));
    motor->uyari();
    kos(11, 0, 1);
    EXPECT_EQ(calarkenSinav, 1) << "written before the bell started";
    Recordset r;
    adoBagla(r, u"select sinav from ayarlar"_s);
    EXPECT_EQ(r.field(0, u"sinav"_s).toInt(), 0);
    EXPECT_FALSE(b.ayar.chkSinav);
}

// Captions follow the bell player when one ring by hand replaces another or a preview.
TEST_F(SesinSonu, BasliklarYerineGecenCalmadaDoner)
{
    QSignalSpy calma(motor.get(), &ZilMotoru::calmaDurumu);
    QSignalSpy onizleme(motor.get(), &ZilMotoru::onizlemeDurumu);
    b.ayar.lblOzelZil[2] = dosya("/zil/siren.mp3");
    motor->simdiCal(zilkurallari::SaygiDurusu);
    EXPECT_EQ(motor->barcalBasligi(4), u"Çalıyor..."_s);
    motor->simdiCal(zilkurallari::Siren);
    EXPECT_EQ(motor->barcalBasligi(4), u"Şimdi Çal"_s);
    EXPECT_EQ(motor->barcalBasligi(8), u"Çalıyor..."_s);
    ASSERT_GE(calma.size(), 3);
    EXPECT_EQ(calma[1], (QList<QVariant> { false, 4, false }));
    motor->barOzelZil_ButtonClick(2, u"play"_s);
    EXPECT_EQ(motor->barcalBasligi(8), u"Şimdi Çal"_s);
    EXPECT_EQ(motor->ozelZilBasligi(2), u"Çalıyor..."_s);

    motor->chkplay_Click(1, true); // no bells today: no question
    ASSERT_TRUE(motor->zilDinleniyor(1));
    EXPECT_EQ(motor->ozelZilBasligi(2), u"Şimdi Çal"_s);
    motor->simdiCal(zilkurallari::Siren);
    EXPECT_FALSE(motor->zilDinleniyor(1));
    ASSERT_FALSE(onizleme.isEmpty());
    EXPECT_EQ(onizleme.last(), (QList<QVariant> { 1, false }));
    zil.bitir();
    olaylar();
    EXPECT_EQ(motor->barcalBasligi(8), u"Şimdi Çal"_s);
}

// The next-bell clocks show the next bell that rings: a row of an unknown kind is not one.
TEST_F(SesinSonu, SaatlerCalacakZileSayar)
{
    zilEkle(u"10:00"_s, 9);
    zilEkle(u"10:30"_s, DersGiris);
    clock.set(an(9, 50, 0));
    motor->uyari();
    EXPECT_EQ(saat.sonraki, u"10:30:00"_s);
    kos(10, 0, 10);
    EXPECT_EQ(saat.sonraki, u"10:30:00"_s);
}

// The break ends at the entry bell's second whether that bell is heard or not.
TEST_F(SesinSonu, TenefusGirisSaniyesindeBiter)
{
    struct Durum {
        const char* ne;
        bool girisSesi; // "Giriş Zili" ticked
        bool mesgul; // the bell player is busy with a custom bell at the entry second
        bool fade;
        int durak = 0; // seconds the event loop stood still over the entry second
    } durumlar[] = {
        { "entry sound unticked", false, false, false },
        { "entry sound unticked, fade-out on", false, false, true },
        { "entry bell dropped, player busy", true, true, false },
        { "entry sound unticked, dropped, player busy", false, true, false },
        { "entry sound unticked, dropped after a stall", false, false, false, 5 },
        { "entry bell dropped after a stall", true, false, false, 5 },
    };
    int h = 9;
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ne);
        ++h;
        b.ayar.chkFadeOut = d.fade;
        b.ayar.slider2 = 20;
        b.ayar.chkZil[0] = d.girisSesi;
        b.ayar.lblOzelZil[0] = dosya("/zil/siren.mp3");
        teneffus(h, u"10"_s);
        kos(h, 2, 12);
        ASSERT_EQ(muzik.oynatici.playState(), MediaPlayer::Playing);
        ASSERT_TRUE(muzik.yayin);
        if (d.mesgul) {
            kos(h, 2, 55);
            motor->barOzelZil_ButtonClick(0, u"play"_s);
            muzik.oynatici.play(); // the user started the music again meanwhile
            olaylar();
        }
        if (d.durak) {
            kos(h, 2, 59);
            zaman.durakla(d.durak * 1000); // a stall over the entry second
        }
        kos(h, 3, d.durak + 1);
        EXPECT_NE(muzik.oynatici.playState(), MediaPlayer::Playing);
        if (d.mesgul) {
            zil.bitir();
            olaylar();
        }
        kos(h, 3, d.durak + 4);
        EXPECT_NE(muzik.oynatici.playState(), MediaPlayer::Playing);
        EXPECT_FALSE(muzik.yayin);
        EXPECT_FALSE(b.sesAcik);
        EXPECT_FALSE(cikisAcik());
    }
}

// The fade-out towards a bell starts at the first tick at or past its start second, also
// when the music started after it, and when the music plays on to a teacher bell that is off.
TEST_F(SesinSonu, FadeBaslangiciKacmaz)
{
    struct Durum {
        const char* ne;
        int seviye; // the music level: the fade starts that many seconds before the bell
        bool ogretmeneKadar; // "Öğretmen ziline kadar çal", with the teacher bell off
        int durakla; // ms the event loop stands still over the start second
    } durumlar[] = {
        { "music starts after the start second", 60, false, 0 },
        { "to the teacher bell, which is off", 20, true, 0 },
        { "the start second gets no tick", 20, false, 1500 },
    };
    int h = 9;
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ne);
        ++h;
        b.ayar.chkFadeOut = true;
        b.ayar.chkDevamEt = d.ogretmeneKadar;
        b.ayar.slider2 = d.seviye;
        teneffus(h, u"15"_s);
        kos(h, 2, 20);
        ASSERT_EQ(muzik.oynatici.playState(), MediaPlayer::Playing);
        if (d.durakla > 0) {
            kos(QDateTime(an(h, 2, 39, 400)));
            zaman.durakla(d.durakla);
        }
        kos(h, 2, 59);
        EXPECT_EQ(muzik.fadeOutSayisi, 1);
    }
}

// A bad sound file (missing, empty, a folder, not sound), scheduled and rung by hand: the
// default rings at the bell's second, the paused music resumes, and one box names the file
// that failed and what is wrong with it.
TEST_F(SesinSonu, BozukDosyaVarsayilanCalarKutuDosyayiAdlandirir)
{
    ortam.sesleriKopyala();
    const QString kok = klasor() + u"/okul"_s;
    QDir().mkpath(kok + u"/klasor.mp3"_s);
    QFile bos(kok + u"/bos.mp3"_s);
    ASSERT_TRUE(bos.open(QIODevice::WriteOnly));
    bos.close();
    QFile metin(kok + u"/metin.mp3"_s);
    ASSERT_TRUE(metin.open(QIODevice::WriteOnly));
    metin.write("bu bir ses dosyası değil");
    metin.close();
    struct Durum {
        QString yol;
        QString neden;
    } durumlar[] = {
        { kok + u"/yok.mp3"_s, u"Dosya bulunamadı"_s },
        { kok + u"/bos.mp3"_s, u"Dosya boş"_s },
        { kok + u"/klasor.mp3"_s, u"klasör"_s },
        { kok + u"/metin.mp3"_s, u"Dosya bozuk"_s },
    };
    zil.dosyaKontrol = true; // as the real player: only a readable file plays
    b.ayar.chkYayin = true;
    b.ayar.chkDevamEt = true;
    b.ayar.txtsonra = u"600"_s; // the teacher bell comes long after
    int h = 8;
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.yol);
        ++h;
        sqlCalistir(u"delete from DersCzlg"_s);
        prompts.kayitlar.clear();
        zil.hataliDosyalar = { kok + u"/bos.mp3"_s, kok + u"/metin.mp3"_s }; // the real player fails them
        b.ayar.lblYol[0] = d.yol;
        zilEkle(QTime(h, 0).toString(u"HH:mm"_s), DersGiris);
        zilEkle(QTime(h, 40).toString(u"HH:mm"_s), DersCikis);
        muzik.cal();
        clock.set(an(h - 1, 59, 50));
        motor->uyari();
        kos(h, 0, 1);
        EXPECT_TRUE(oynuyor("/zil/giris.mp3")) << "the default rings at the second";
        EXPECT_FALSE(zil.sogukCalmalar.contains(dosya("/zil/giris.mp3")));
        kos(h, 0, 34);
        EXPECT_EQ(muzik.oynatici.playState(), MediaPlayer::Playing) << "the paused music resumes";
        ASSERT_EQ(prompts.metinler().size(), 1);
        EXPECT_TRUE(prompts.metinler()[0].contains(QDir::toNativeSeparators(d.yol))) << prompts.metinler()[0];
        EXPECT_TRUE(prompts.metinler()[0].contains(d.neden)) << prompts.metinler()[0];
        motor->timerOgrt().stop();

        // The same file as a custom bell: no default, one box, the music plays on.
        prompts.kayitlar.clear();
        b.ayar.lblOzelZil[1] = d.yol;
        motor->barOzelZil_ButtonClick(1, u"play"_s);
        olaylar();
        ASSERT_EQ(prompts.metinler().size(), 1);
        EXPECT_TRUE(prompts.metinler()[0].contains(d.neden)) << prompts.metinler()[0];
        EXPECT_EQ(muzik.oynatici.playState(), MediaPlayer::Playing);
        EXPECT_EQ(motor->ozelZilBasligi(1), u"Şimdi Çal"_s);
    }
}

// A sound shorter than its play length (every shipped sound is) has its end step when it
// ends: the announcement at once, the break music after the exit bell (or its announcement)
// at once, or the output closed at once; nothing waits out the length with the output open.
TEST_F(SesinSonu, KisaSesinBitisAdimiSesBitinceGelir)
{
    struct Durum {
        const char* ne;
        int ziltip;
        bool anons;
        const char* zilDosyasi;
        const char* anonsDosyasi; // null: none follows
        bool yayin; // break music follows
    } durumlar[] = {
        { "exit bell, announcement, then music", DersCikis, true, "/zil/cikis.mp3", "/zil/anons/iyitenefusler.mp3",
            true },
        { "exit bell without announcement: music at once", DersCikis, false, "/zil/cikis.mp3", nullptr, true },
        { "entry bell, announcement", DersGiris, true, "/zil/giris.mp3", "/zil/anons/iyiderslerOgrenci.mp3", false },
        { "entry bell without announcement: output closed", DersGiris, false, "/zil/giris.mp3", nullptr, false },
    };
    int h = 9;
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ne);
        ++h;
        sqlCalistir(u"delete from DersCzlg"_s);
        muzik.oynatici.stop();
        muzik.yayinSayisi = 0;
        b.ayar.chkSes = d.anons;
        b.ayar.chkYayin = true;
        b.ayar.chkZil[2] = false;
        muzik.listeler = { { u"Öğle"_s, 7 } };
        zilEkle(QTime(h, 10).toString(u"HH:mm"_s), d.ziltip);
        zilEkle(QTime(h, 50).toString(u"HH:mm"_s), d.ziltip == DersCikis ? DersGiris : DersCikis);
        clock.set(an(h, 9, 50));
        motor->uyari();
        kos(h, 10, 7);
        ASSERT_TRUE(oynuyor(d.zilDosyasi));
        zil.bitir(); // the shipped sounds are 4-12 s long, their play lengths 32-52 s
        olaylar();
        kos(h, 10, 8);
        if (d.anonsDosyasi) {
            EXPECT_TRUE(oynuyor(d.anonsDosyasi)) << zil.url();
            EXPECT_TRUE(cikisAcik());
            EXPECT_EQ(muzik.yayinSayisi, 0) << "the music waits for the announcement";
            zil.bitir();
            olaylar();
            kos(h, 10, 12);
        }
        EXPECT_EQ(muzik.yayinSayisi, d.yayin ? 1 : 0);
        EXPECT_FALSE(motor->timer1(1).isActive()) << "the watch ended with the sound";
        if (d.yayin) {
            EXPECT_TRUE(cikisAcik()) << "music plays";
        } else {
            EXPECT_FALSE(b.sesAcik);
            EXPECT_FALSE(cikisAcik()) << "the output closes once nothing is left to play";
        }
        // Nothing more comes at the end of the play length.
        const auto yuklenen = calinanlar().size();
        kos(h, 11, 0);
        EXPECT_EQ(calinanlar().size(), yuklenen) << calinanlar().join(u", "_s);
    }
}

// Every stop by the user ends the stopped bell's watch and its announcement: the output
// closes at once and nothing follows at the end of the play length.
TEST_F(SesinSonu, KullaniciDurdurunceIzlemeVeAnonsBiter)
{
    struct Durum {
        const char* ne;
        std::function<void(ZilMotoru&)> durdur;
    } durumlar[] = {
        { "\"Durdur\" on the ring-now page", [](ZilMotoru& m) { m.zilDurdur(); } },
        { "a custom bell's stop key", [](ZilMotoru& m) { m.barOzelZil_ButtonClick(2, u"stop"_s); } },
        { "the pop-up's stop key", [](ZilMotoru& m) { m.uyariDurTusu(); } },
        { "the pop-up's close key", [](ZilMotoru& m) { m.uyariKapatTusu(); } },
    };
    int h = 9;
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ne);
        ++h;
        sqlCalistir(u"delete from DersCzlg"_s);
        muzik.yayinSayisi = 0;
        b.ayar.chkSes = true;
        b.ayar.chkYayin = true;
        muzik.listeler = { { u"Öğle"_s, 7 } };
        zilEkle(QTime(h, 10).toString(u"HH:mm"_s), DersCikis);
        zilEkle(QTime(h, 20).toString(u"HH:mm"_s), DersGiris);
        clock.set(an(h, 9, 50));
        motor->uyari();
        kos(h, 10, 3);
        ASSERT_TRUE(oynuyor("/zil/cikis.mp3"));
        d.durdur(*motor);
        olaylar();
        kos(h, 10, 5);
        EXPECT_FALSE(motor->timer1(1).isActive());
        EXPECT_FALSE(b.sesAcik);
        EXPECT_FALSE(cikisAcik());
        kos(h, 11, 0);
        EXPECT_FALSE(calinanlar().contains(dosya("/zil/anons/iyitenefusler.mp3"))) << calinanlar().join(u", "_s);
        EXPECT_EQ(muzik.yayinSayisi, 0);
        EXPECT_FALSE(cikisAcik());
    }
}

// A ring by hand is followed by its kind's announcement when "Zillerin Sonuna Anons Ekle" is
// on, however long after the day's last exit bell (which has none) it comes.
TEST_F(SesinSonu, ElleCalinaninAnonsuOncekiZileBagliDegil)
{
    struct Durum {
        const char* ne;
        bool anons;
        int sonra; // seconds after the day's last exit bell
    } durumlar[] = {
        { "10 s after, announcements on", true, 10 },
        { "60 s after, announcements on", true, 60 },
        { "10 s after, announcements off", false, 10 },
    };
    int h = 9;
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ne);
        ++h;
        sqlCalistir(u"delete from DersCzlg"_s);
        b.ayar.chkSes = d.anons;
        zil.log.clear();
        zilEkle(QTime(h, 10).toString(u"HH:mm"_s), DersCikis); // the day's last bell
        clock.set(an(h, 9, 50));
        motor->uyari();
        kos(an(h, 10, 0).addSecs(d.sonra));
        motor->simdiCal(zilkurallari::GirisZili);
        ASSERT_TRUE(oynuyor("/zil/giris.mp3"));
        kos(clock.now().addSecs(34));
        EXPECT_EQ(calinanlar().contains(dosya("/zil/anons/iyiderslerOgrenci.mp3")), d.anons)
            << calinanlar().join(u", "_s);
        zil.stop();
        olaylar();
    }
}

// A row moved later by a timetable save that keeps its ID rings at its new time.
TEST_F(SesinSonu, KaydedilenSatirYeniSaatindeCalar)
{
    zilEkle(u"10:10"_s, DersGiris);
    zilEkle(u"10:50"_s, DersCikis);
    clock.set(an(10, 9, 50));
    motor->uyari();
    kos(10, 10, 5);
    ASSERT_EQ(calinanlar().count(dosya("/zil/giris.mp3")), 1);
    zil.stop();
    olaylar();
    kos(10, 15, 0);
    // The save writes lesson 3 at 10:30 into the same row.
    ASSERT_TRUE(sqlCalistir(u"update DersCzlg set saat='10:30' where saat='10:10'"_s));
    motor->uyari();
    kos(10, 30, 5);
    EXPECT_EQ(calinanlar().count(dosya("/zil/giris.mp3")), 2) << calinanlar().join(u", "_s);
    EXPECT_EQ(motor->gununZilleri().ziller.value(motor->gununZilleri().siradakiZil).kayitliSaat, u"10:50"_s);
}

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
        EXPECT_TRUE(muzik.yayin);
        EXPECT_FALSE(motor->anonsBekleniyor());
        kos(h, 41, 0);
        EXPECT_TRUE(b.sesAcik); // music plays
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

// The end of the exit bell (or of its announcement) hands over to the break music: the PC's
// output stays open from the bell to the music, never closed for the moment in between.
TEST_F(ZilCalma, CikisZilindenYayinaCikisKapanmaz)
{
    int h = 9; // each case at its own hour: a bell once rung never rings again today
    for (const bool anons : { true, false }) {
        SCOPED_TRACE(anons);
        ++h;
        sqlCalistir(u"delete from DersCzlg"_s);
        muzik.oynatici.stop();
        muzik.yayinSayisi = 0;
        b.ayar.chkSes = anons;
        b.ayar.chkYayin = true;
        b.ayar.txtSure[1] = u"3"_s;
        muzik.listeler = { { u"Teneffüs"_s, 7 } };
        zilEkle(QTime(h, 40).toString(u"HH:mm"_s), DersCikis);
        zilEkle(QTime(h, 50).toString(u"HH:mm"_s), DersGiris);
        clock.set(an(h, 39, 50));
        motor->uyari();
        kos(h, 40, 1);
        ASSERT_EQ(zil.url(), dosya("/zil/cikis.mp3"));
        ASSERT_NE(ses.dalga, 0u);
        ses.gecmis.clear();
        kos(h, 40, 4); // cut at 3 s
        if (anons) {
            ASSERT_EQ(zil.url(), dosya("/zil/anons/iyitenefusler.mp3"));
            zil.bitir();
            olaylar();
        }
        ASSERT_EQ(muzik.yayinSayisi, 1);
        ASSERT_EQ(muzik.oynatici.playState(), MediaPlayer::Playing);
        kos(h, 40, 10);
        for (const auto& [dalga, ana] : ses.gecmis)
            EXPECT_NE(dalga, 0u) << "closed between the bell and the break music";
        EXPECT_NE(ses.dalga, 0u);
    }
}

// An exam begins in a break with "Öğretmen ziline kadar çal": no teacher bell follows an exam
// bell, so the exam's start ends the break music as the teacher bell would, faded out towards
// it where the fade-out is on; the music never plays on into the exam.
TEST_F(SesinSonu, SinavBaslangiciTenefusMuziginiBitirir)
{
    int h = 9;
    for (const bool fade : { false, true }) {
        SCOPED_TRACE(fade);
        ++h;
        teneffus(h, u"10"_s);
        b.ayar.chkZil[2] = true;
        b.ayar.chkDevamEt = true;
        b.ayar.chkFadeOut = fade;
        b.ayar.slider2 = 20;
        b.ayar.chkSinav = true;
        zilEkle(QTime(h, 2, 30).toString(u"HH:mm:ss"_s), SinavBaslangic);
        zilEkle(QTime(h, 20).toString(u"HH:mm"_s), SinavBitis);
        motor->uyari();
        kos(h, 2, 12);
        ASSERT_EQ(muzik.oynatici.playState(), MediaPlayer::Playing);
        kos(h, 2, 29);
        EXPECT_EQ(muzik.fadeOutSayisi, fade ? 1 : 0);
        kos(h, 2, 31);
        EXPECT_EQ(zil.url(), dosya("/zil/giris.mp3"));
        EXPECT_EQ(muzik.oynatici.playState(), MediaPlayer::Stopped);
        EXPECT_FALSE(muzik.yayin);
        kos(h, 3, 10); // the exam bell has been cut; nothing resumes the music
        EXPECT_EQ(muzik.oynatici.playState(), MediaPlayer::Stopped);
        EXPECT_FALSE(motor->muzikDuraklatildi());
    }
}

// A timetable save in a break that leaves no bell for the rest of the day: the break music
// ends as after the day's last bell, also when the save comes while the hand-over is due.
TEST_F(SesinSonu, ZilKalmayanKayitTenefusMuziginiBitirir)
{
    int h = 9;
    for (const bool devirde : { false, true }) {
        SCOPED_TRACE(devirde);
        ++h;
        teneffus(h, u"10"_s);
        if (devirde) {
            kos(QDateTime(an(h, 2, 10, 0)));
            ASSERT_EQ(zil.url(), dosya("/zil/cikis.mp3"));
            motor->Timer1_Timer(1); // the cut; the hand-over is posted
        } else {
            kos(h, 2, 12);
            ASSERT_EQ(muzik.oynatici.playState(), MediaPlayer::Playing);
        }
        sqlCalistir(u"delete from DersCzlg where saat > ?"_s, { QTime(h, 2).toString(u"HH:mm"_s) });
        motor->uyari();
        olaylar();
        EXPECT_NE(muzik.oynatici.playState(), MediaPlayer::Playing);
        EXPECT_FALSE(muzik.yayin);
        kos(h, 2, 20);
        EXPECT_NE(muzik.oynatici.playState(), MediaPlayer::Playing);
        EXPECT_FALSE(b.sesAcik);
        EXPECT_FALSE(cikisAcik());
    }
}
