// Ringing by hand: ring-now, the custom bells and their files, the previews of the bell rows
// and the question before a sound the classrooms would hear.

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
