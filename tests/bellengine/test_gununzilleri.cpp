// Today's bell list, the tick's timing, dropping, midnight and the shutdown question.

#include "kayit.hpp"
#include "motorortami.hpp"

using namespace Qt::StringLiterals;
using namespace dorvale;
using namespace dorvale::test;

namespace {

QStringList saatler(const GununZilleri& l)
{
    QStringList r;
    for (const GunZili& z : l.ziller)
        r << z.saat.toString(u"HH:mm:ss"_s) + u'/' + QString::number(z.ziltip);
    return r;
}

} // namespace

using ZilListesi = MotorTesti;

TEST_F(ZilListesi, SecimKurallari)
{
    zilEkle(u"10:05"_s, DersGiris);
    zilEkle(u"10:45"_s, DersCikis);
    zilEkle(u"09:00"_s, DersGiris); // earlier than now
    zilEkle(u"11:00"_s, DersGiris, 1, 1, 0, 0); // switched off
    zilEkle(u"11:10"_s, DersGiris, 1, 1, 0, 1, 1); // removed
    zilEkle(u"11:20"_s, DersGiris, 2); // another weekday
    zilEkle(u"11:30"_s, DersGiris, 1, 2); // another timetable
    zilEkle(u"12:00"_s, SinavBaslangic, 5, 7); // exam rows: any list, any day
    zilEkle(u"12:40"_s, SinavBitis, 3, 9);
    zilEkle(u"13:00"_s, MarsSaatiSozlu, 1, 4); // anthem of today from another timetable
    zilEkle(u"13:10"_s, MarsSaatiSozsuz, 2, 1); // anthem of another weekday
    saatKur(10, 4, 59);
    motor->uyari();
    EXPECT_EQ(saatler(motor->gununZilleri()),
        (QStringList { u"10:05:00/1"_s, u"10:45:00/2"_s, u"12:00:00/3"_s, u"12:40:00/4"_s, u"13:00:00/5"_s }));
    EXPECT_TRUE(motor->timerUyari().isActive());
    EXPECT_FALSE(motor->timerCtrl().isActive());
    EXPECT_EQ(saat.sonraki, u"10:05:00"_s);

    saatKur(10, 5, 20); // a row at the current minute is not taken
    motor->uyari();
    EXPECT_EQ(saatler(motor->gununZilleri()).first(), u"10:45:00/2"_s);

    b.dersListeId = 0; // no active timetable: exam (and anthem) rows only
    motor->uyari();
    EXPECT_EQ(saatler(motor->gununZilleri()), (QStringList { u"12:00:00/3"_s, u"12:40:00/4"_s, u"13:00:00/5"_s }));
}

TEST_F(ZilListesi, DahilTasinmisSaatlerSuzulurVeSiralanir)
{
    b.ayar.chkDahil = true; // 32 + 40 s
    zilEkle(u"10:09"_s, DersCikis);
    zilEkle(u"10:10"_s, DersGiris); // held 10:08:48, before the exit bell
    zilEkle(u"10:50"_s, DersCikis);
    saatKur(10, 0);
    motor->uyari();
    EXPECT_EQ(saatler(motor->gununZilleri()), (QStringList { u"10:08:48/1"_s, u"10:09:00/2"_s, u"10:50:00/2"_s }));

    // A build more than 3 s after the held second never takes the entry bell again (no
    // missed-bell loop), and the exit bell still comes.
    saatKur(10, 8, 52);
    motor->uyari();
    EXPECT_EQ(saatler(motor->gununZilleri()), (QStringList { u"10:09:00/2"_s, u"10:50:00/2"_s }));
    saatKur(10, 9, 30);
    motor->uyari();
    EXPECT_EQ(saatler(motor->gununZilleri()), (QStringList { u"10:50:00/2"_s }));
}

TEST_F(ZilListesi, DahilTasinmisGirisZiliBirKezCalar)
{
    b.ayar.chkDahil = true;
    b.ayar.chkZil[2] = false;
    zilEkle(u"10:10"_s, DersGiris);
    zilEkle(u"10:50"_s, DersCikis);
    saatKur(10, 8, 40);
    motor->uyari();
    kos(10, 8, 49);
    EXPECT_EQ(playSayisi(), 1);
    // Rebuilds in the same minute and the next (a settings save) do not bring it back.
    motor->uyari();
    kos(10, 10, 30);
    motor->uyari();
    kos(10, 11, 0);
    EXPECT_EQ(calinanlar(), QStringList { dosya("/zil/giris.mp3") });
}

// Ticks with jitter at several phases within their half second: one just before the second
// never rings early, and the first one in it rings once.
class TikZamanlamasi : public MotorTesti, public ::testing::WithParamInterface<int> { };
INSTANTIATE_TEST_SUITE_P(Fazlar, TikZamanlamasi, ::testing::Values(5, 40, 250, 495));

TEST_P(TikZamanlamasi, IlkTiktaBirKezCalar)
{
    zilEkle(u"10:00"_s, DersGiris);
    zilEkle(u"10:40"_s, DersCikis);
    saatKur(9, 59, 58, GetParam());
    motor->uyari();
    for (const int adim : { 500, 490, 20, 480, 500, 500 }) {
        clock.advanceMs(adim);
        motor->timerUyari_Timer();
        olaylar();
        const bool icinde = clock.now() >= QDateTime(QDate(2026, 12, 14), QTime(10, 0));
        EXPECT_EQ(playSayisi(), icinde ? 1 : 0) << clock.now().toString(u"HH:mm:ss.zzz"_s);
    }
}

TEST_F(ZilListesi, SesiSaniyesindenOnceHazirlanir)
{
    zilEkle(u"10:00"_s, DersGiris);
    saatKur(9, 59, 50, 5);
    motor->uyari();
    kos(9, 59, 54);
    EXPECT_FALSE(zil.log.contains(u"prepare:"_s + dosya("/zil/giris.mp3")));
    kos(9, 59, 56);
    EXPECT_EQ(zil.log.count(u"prepare:"_s + dosya("/zil/giris.mp3")), 1);
    kos(10, 0, 1);
    EXPECT_EQ(zil.log.count(u"prepare:"_s + dosya("/zil/giris.mp3")), 1);
    EXPECT_EQ(playSayisi(), 1);
}

TEST_F(ZilListesi, KacanZilAtilirSonrakiCalar)
{
    zilEkle(u"10:00"_s, DersGiris);
    zilEkle(u"10:01"_s, DersCikis);
    zilEkle(u"10:40"_s, DersGiris);
    saatKur(9, 59, 59, 5);
    motor->uyari();
    // The machine was busy: the next run comes at 10:01:04.5, more than 3 s after both bells.
    saatKur(10, 1, 4, 505);
    motor->timerUyari_Timer();
    EXPECT_EQ(playSayisi(), 0);
    EXPECT_EQ(motor->gununZilleri().ziller[motor->gununZilleri().siradakiZil].saat.time(), QTime(10, 40));
    kos(10, 40, 1);
    EXPECT_EQ(calinanlar(), QStringList { dosya("/zil/giris.mp3") });
}

TEST_F(ZilListesi, AyniDakikadaIkiZilVeMesgulOynatici)
{
    b.ayar.txtSure[0] = u"0"_s; // plays to its end (30 s here)
    b.ayar.chkZil[2] = false;
    zilEkle(u"10:00"_s, DersGiris);
    zilEkle(u"10:00"_s, DersCikis); // same second: never rings once the first has started
    zilEkle(u"10:05"_s, DersCikis);
    saatKur(9, 59, 59, 505);
    motor->uyari();
    kos(10, 0, 10);
    EXPECT_EQ(calinanlar(), QStringList { dosya("/zil/giris.mp3") });
    zil.bitir();
    olaylar();
    kos(10, 5, 2);
    EXPECT_EQ(calinanlar(), (QStringList { dosya("/zil/giris.mp3"), dosya("/zil/cikis.mp3") }));
}

TEST_F(ZilListesi, GeceYarisiDunkuSaatlerCalmaz)
{
    b.ayar.chkZil[2] = false;
    zilEkle(u"23:00"_s, DersCikis, 1);
    zilEkle(u"10:00"_s, DersGiris, 2); // Tuesday
    saatKur(22, 0);
    motor->uyari();
    // Suspended until Tuesday 08:00: the tick rebuilds the list for Tuesday first.
    clock.set(QDateTime(QDate(2026, 12, 15), QTime(8, 0, 0, 5)));
    motor->timerUyari_Timer();
    EXPECT_EQ(motor->gununZilleri().zilListesiTarihi, QDate(2026, 12, 15));
    ASSERT_EQ(motor->gununZilleri().zilSayisi(), 1);
    EXPECT_EQ(motor->gununZilleri().ziller[0].saat.time(), QTime(10, 0));
    // Suspended again straight into Monday's bell time of another day: nothing rings.
    kos(10, 0, 2);
    EXPECT_EQ(calinanlar(), QStringList { dosya("/zil/giris.mp3") });
    EXPECT_TRUE(motor->timerCtrl().isActive());

    // After the day's last bell, the date watch rebuilds within a second of midnight.
    clock.set(QDateTime(QDate(2026, 12, 15), QTime(23, 59, 59)));
    motor->timerCtrl_Timer();
    EXPECT_TRUE(motor->gununZilleri().zilKalmadi);
    zilEkle(u"08:00"_s, DersGiris, 3);
    clock.set(QDateTime(QDate(2026, 12, 16), QTime(0, 0, 0, 800)));
    motor->timerCtrl_Timer();
    EXPECT_EQ(motor->gununZilleri().zilListesiTarihi, QDate(2026, 12, 16));
    EXPECT_TRUE(motor->timerUyari().isActive());

    // The list of a day that was never rebuilt (the tick slept through midnight) does not
    // ring its times on the next day.
    clock.set(QDateTime(QDate(2026, 12, 17), QTime(8, 0, 0, 5)));
    zil.log.clear();
    motor->timerUyari_Timer();
    EXPECT_EQ(playSayisi(), 0);
    EXPECT_TRUE(motor->gununZilleri().zilKalmadi);
}

TEST_F(ZilListesi, SaatBirSaatIleriGeriAtlar)
{
    zilEkle(u"10:00"_s, DersGiris);
    zilEkle(u"10:40"_s, DersCikis);
    zilEkle(u"11:50"_s, DersGiris);
    saatKur(9, 59, 50, 5);
    motor->uyari();
    kos(10, 0, 1);
    ASSERT_EQ(playSayisi(), 1);
    // Forward an hour: 10:40 is missed, the gate closes, 11:50 still rings.
    saatKur(11, 0, 1, 5);
    kos(11, 1, 0);
    EXPECT_FALSE(b.sesAcik);
    EXPECT_FALSE(motor->timerOgrt().isActive());
    // Back an hour: nothing rings twice.
    saatKur(10, 0, 1, 5);
    kos(10, 1, 0);
    EXPECT_EQ(playSayisi(), 1); // the teacher bell, an hour late, passed silently
    saatKur(11, 49, 50, 5);
    kos(11, 50, 1);
    EXPECT_EQ(calinanlar().last(), dosya("/zil/giris.mp3"));
    EXPECT_FALSE(motor->timerUyari().isActive());
}

TEST_F(ZilListesi, SistemKapaliykenZillerSessizGecer)
{
    b.uyariAktif = false;
    zilEkle(u"10:00"_s, DersGiris);
    zilEkle(u"10:40"_s, DersCikis);
    int popup = 0;
    QObject::connect(motor.get(), &ZilMotoru::uyariAcildi, [&] { ++popup; });
    saatKur(9, 59, 50, 5);
    motor->uyari();
    kos(10, 0, 5);
    EXPECT_EQ(motor->gununZilleri().siradakiZil, 1);
    kos(10, 41, 0);
    EXPECT_TRUE(calinanlar().isEmpty());
    EXPECT_EQ(popup, 0);
    EXPECT_FALSE(b.sesAcik);
    EXPECT_FALSE(motor->timer1(1).isActive());
    EXPECT_TRUE(motor->gununZilleri().zilKalmadi);
    EXPECT_TRUE(motor->timerCtrl().isActive());
}

TEST_F(ZilListesi, KapaliTurSessizGecerAnonsVeYayinYok)
{
    b.ayar.chkZil[1] = false;
    b.ayar.chkSes = true;
    b.ayar.chkYayin = true;
    muzik.listeler = { { u"Liste"_s, 3 } };
    zilEkle(u"10:00"_s, DersGiris);
    zilEkle(u"10:40"_s, DersCikis);
    zilEkle(u"10:50"_s, DersGiris);
    int popup = 0;
    QObject::connect(motor.get(), &ZilMotoru::uyariAcildi, [&] { ++popup; });
    saatKur(10, 39, 50, 5);
    motor->uyari();
    zil.log.clear();
    kos(10, 41, 30);
    EXPECT_TRUE(calinanlar().isEmpty());
    EXPECT_EQ(popup, 0);
    EXPECT_EQ(muzik.yayinSayisi, 0);
    EXPECT_FALSE(b.sesAcik);
    EXPECT_FALSE(motor->timer1(1).isActive());
}

TEST_F(ZilListesi, OnceZiliKendiAnahtariyla)
{
    // Double shift: the morning row carries 0, the afternoon row the first afternoon lesson.
    zilEkle(u"08:20"_s, OnceZili, 1, 1, 0);
    zilEkle(u"13:00"_s, OnceZili, 1, 1, 6);
    b.ayar.chkOnce = { false, true };
    saatKur(8, 19, 50, 5);
    motor->uyari();
    kos(8, 20, 2);
    EXPECT_EQ(playSayisi(), 0);
    saatKur(12, 59, 50, 5);
    kos(13, 0, 2);
    EXPECT_EQ(playSayisi(), 1);
    EXPECT_EQ(motor->calanTur(), 0);
    EXPECT_FALSE(motor->anonsBekleniyor());
}

TEST_F(ZilListesi, SabahOnceZiliOgleAnahtariylaCalmaz)
{
    // A day with only a morning row: the afternoon switch does not ring it.
    zilEkle(u"08:20"_s, OnceZili, 1, 1, 0);
    b.ayar.chkOnce = { false, true };
    saatKur(8, 19, 50, 5);
    motor->uyari();
    kos(8, 20, 2);
    EXPECT_EQ(playSayisi(), 0);
    b.ayar.chkOnce = { true, false };
    zilEkle(u"08:30"_s, OnceZili, 1, 1, 0);
    motor->uyari();
    kos(8, 30, 2);
    EXPECT_EQ(playSayisi(), 1);
}

TEST_F(ZilListesi, VeritabaniHatasiOncekiListeyiKorur)
{
    zilEkle(u"10:00"_s, DersGiris);
    zilEkle(u"10:40"_s, DersCikis);
    saatKur(9, 0);
    motor->uyari();
    ASSERT_TRUE(sqlCalistir(u"alter table DersCzlg rename to DersCzlgYedek"_s));
    motor->uyari();
    motor->uyari();
    olaylar();
    EXPECT_TRUE(motor->zilListesiOkunamadi());
    EXPECT_EQ(prompts.kayitlar.size(), 1);
    EXPECT_EQ(prompts.kayitlar.value(0).baslik, u"Hata"_s);
    EXPECT_EQ(motor->gununZilleri().zilSayisi(), 2);
    EXPECT_TRUE(motor->timerUyari().isActive());
    EXPECT_FALSE(motor->timerCtrl().isActive());
    EXPECT_FALSE(motor->gununZilleri().zilKalmadi);
    EXPECT_EQ(shell.kapatmaSayisi, 0);
    // The bells of the list in force still ring.
    saatKur(9, 59, 59, 505);
    kos(10, 0, 2);
    EXPECT_EQ(playSayisi(), 1);
    // The retry succeeds once the table is back.
    ASSERT_TRUE(sqlCalistir(u"alter table DersCzlgYedek rename to DersCzlg"_s));
    motor->yenidenDene();
    EXPECT_FALSE(motor->zilListesiOkunamadi());
    EXPECT_EQ(motor->gununZilleri().zilSayisi(), 1);
}

TEST_F(ZilListesi, IkinciBaslatmaPencereyiGetirir)
{
    zilEkle(u"10:00"_s, DersGiris);
    saatKur(9, 0);
    motor->uyari();
    int gosterim = 0;
    QObject::connect(motor.get(), &ZilMotoru::pencereGosterIstendi, [&] { ++gosterim; });
    regYaz(RegKok::CurrentUser, ayarAnahtari(), u"Show"_s, u"True"_s);
    motor->timerUyari_Timer();
    motor->timerUyari_Timer();
    EXPECT_EQ(gosterim, 1);
    EXPECT_EQ(regOku(RegKok::CurrentUser, ayarAnahtari(), u"Show"_s), u"false"_s);
}

// The shutdown question: only when a running day moves from "bells remain" to "none"
// after its last bell, at most once a day.
TEST_F(ZilListesi, KapatmaSorusuTablosu)
{
    struct Durum {
        const char* ad;
        bool chkKapat;
        bool gunIcinde; // a running day's last bell rang (else: start-up / day without bells)
        std::deque<int> cevap;
        int soru, kapatma;
    } durumlar[] = {
        { "son zil, Evet", true, true, { 8 }, 1, 1 },
        { "son zil, kendiliginden kapandi", true, true, { 0 }, 1, 1 },
        { "son zil, Hayir", true, true, { 4 }, 1, 0 },
        { "son zil, kapatma dugmesi", true, true, { Prompts::OwnClosed }, 1, 0 },
        { "secenek kapali", false, true, {}, 0, 0 },
        { "baslangicta zil yok", true, false, { 8 }, 0, 0 },
    };
    for (const Durum& d : durumlar) {
        Database::kapat();
        TestOrtami o;
        FakePrompts p;
        FakeShell sh;
        FakeMediaPlayer z;
        Baglam bg;
        bg.dersListeId = 1;
        bg.ayar.chkKapat = d.chkKapat;
        ZilMotoru m(bg, clock, p, sh, ses, z, muzik, saat);
        p.ownAnswers = d.cevap;
        if (d.gunIcinde) {
            ASSERT_TRUE(sqlCalistir(
                u"insert into DersCzlg (listeId, gunkod, derskod, saat, ziltip, acik) values (1,1,0,'15:00',2,1)"_s));
        }
        saatKur(14, 59, 59, 505);
        m.setKapatmaSoruldu(true); // start-up holds it during its build
        m.uyari();
        m.setKapatmaSoruldu(false);
        QCoreApplication::sendPostedEvents();
        for (int i = 0; i < 6; ++i) {
            clock.advanceMs(500);
            if (m.timerUyari().isActive())
                m.timerUyari_Timer();
            if (m.timerCtrl().isActive())
                m.timerCtrl_Timer();
            QCoreApplication::sendPostedEvents();
        }
        // The question waits for the day's last sound to end.
        EXPECT_TRUE(p.kayitlar.isEmpty()) << d.ad;
        z.bitir();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(p.kayitlar.size(), d.soru) << d.ad;
        EXPECT_EQ(sh.kapatmaSayisi, d.kapatma) << d.ad;
        if (d.soru) {
            EXPECT_EQ(p.kayitlar[0].metin,
                u"Gün içinde başka zil yok.Bilgisayarınız Kapatılsınmı(Süre sonunda otomatik kapanır)?"_s);
            EXPECT_EQ(p.kayitlar[0].mask, 12);
        }
        // The next day's last bell asks again, whatever the answer the day before.
        ASSERT_TRUE(sqlCalistir(
            u"insert into DersCzlg (listeId, gunkod, derskod, saat, ziltip, acik) values (1,2,0,'15:00',2,1)"_s));
        clock.set(QDateTime(QDate(2026, 12, 15), QTime(14, 59, 59, 505)));
        m.timerCtrl_Timer();
        for (int i = 0; i < 6; ++i) {
            clock.advanceMs(500);
            if (m.timerUyari().isActive())
                m.timerUyari_Timer();
            QCoreApplication::sendPostedEvents();
        }
        z.bitir();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(p.kayitlar.size(), d.chkKapat ? d.soru + 1 : 0) << d.ad;
    }
}

// The end-of-day question and its countdown come when the day's last sound has ended, never
// while it plays: the anthem played to its end, a bell stopped by its play length, an entry
// bell with the teacher bell it arms and their announcements. Each sound of the stand-in
// player lasts `sure` and ends by itself unless its play length stops it first.
TEST_F(ZilListesi, KapatmaSorusuGununSonSesiBitinceGelir)
{
    struct Durum {
        const char* ad;
        int ziltip;
        double sure; // seconds each sound lasts
        bool ogretmen, anons;
        QTime sesBitisi; // when the last sound is over
    } durumlar[] = {
        { "60 sn marş", MarsSaatiSozlu, 60, false, false, QTime(15, 1, 0) },
        { "uzunluğuyla kesilen çıkış zili", DersCikis, 60, false, false, QTime(15, 0, 45) },
        { "giriş, öğretmen zili ve anonsları", DersGiris, 30, true, true, QTime(15, 2, 12) },
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        Database::kapat();
        TestOrtami o;
        FakePrompts p;
        FakeShell sh;
        FakeMediaPlayer z;
        z.sure = d.sure;
        Baglam bg;
        bg.dersListeId = 1;
        bg.ayar = b.ayar;
        bg.ayar.chkKapat = true;
        bg.ayar.chkZil[2] = d.ogretmen;
        bg.ayar.chkSes = d.anons;
        ZilMotoru m(bg, clock, p, sh, ses, z, muzik, saat);
        SanalZaman zmn { clock, [&] {
                            z.teslimEt();
                            QCoreApplication::sendPostedEvents();
                        } };
        for (QTimer* t : m.zamanlayicilar())
            zmn.ekle(t);
        p.ownAnswers = { 8 };
        ASSERT_TRUE(sqlCalistir(u"insert into DersCzlg (listeId, gunkod, derskod, saat, ziltip, acik) "
                                "values (1,1,0,'15:00',?,1)"_s,
            { d.ziltip }));
        QDateTime basladi;
        z.calarken = [&] { basladi = clock.now(); };
        saatKur(14, 59, 59, 505);
        m.uyari();
        QDateTime sonCalma, soru, kapatma;
        while (clock.now().time() < QTime(15, 5)) {
            zmn.kos(clock.now().addMSecs(250));
            if (z.playState() == MediaPlayer::Playing && basladi.msecsTo(clock.now()) >= d.sure * 1000) {
                z.bitir();
                QCoreApplication::sendPostedEvents();
            }
            if (z.playState() == MediaPlayer::Playing)
                sonCalma = clock.now();
            if (!soru.isValid() && !p.kayitlar.isEmpty())
                soru = clock.now();
            if (!kapatma.isValid() && sh.kapatmaSayisi > 0)
                kapatma = clock.now();
        }
        ASSERT_TRUE(sonCalma.isValid());
        EXPECT_NEAR(sonCalma.time().msecsTo(d.sesBitisi), 0, 1000);
        ASSERT_TRUE(soru.isValid());
        EXPECT_GT(soru, sonCalma);
        EXPECT_LE(sonCalma.msecsTo(soru), 1500);
        EXPECT_EQ(p.kayitlar.size(), 1);
        EXPECT_EQ(sh.kapatmaSayisi, 1);
        EXPECT_GE(kapatma, soru);
    }
}
