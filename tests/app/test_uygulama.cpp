// The whole program built as the composition root builds it, on fake platform parts: a
// timetable typed in the grid turns into bells that ring at their second, and the exit
// bell hands over to the break music.
#include "ayarsayfasi.hpp"
#include "cizelge.hpp"
#include "cizelgesayfasi.hpp"
#include "database.hpp"
#include "muzikcalar.hpp"
#include "programfolder.hpp"
#include "saatpaneli.hpp"
#include "uygulama.hpp"
#include "uygulamatesti.hpp"
#include "zilmotoru.hpp"

#include "amclock.hpp"
#include "kayit.hpp"

#include <QCheckBox>
#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <tuple>

using namespace Qt::StringLiterals;
using namespace dorvale;

namespace {

class UygulamaTest : public test::UygulamaTesti {
protected:
    QString zil(const QString& dosya) const { return programKlasoru() + u"/zil/"_s + dosya; }

    // Monday's first lesson starts at 08:30; lessons of 40 minutes, breaks of 10.
    void pazartesiDagitVeKaydet()
    {
        Cizelge& cz = uyg->cizelge();
        cz.sayfa()->mskBasla[0]->setText(u"08:30"_s);
        cz.btnDagit_Click();
        cz.cmdDersKaydet_Click(0);
    }
};

TEST_F(UygulamaTest, FirstStartBuildsTheWindowWithEveryPageAndNoBells)
{
    EXPECT_TRUE(uyg->pencere().baslangicTamam());
    EXPECT_EQ(uyg->pencere().tabMenu()->count(), 4);
    EXPECT_NE(uyg->ayarSayfasi(), nullptr);
    // The first load created the settings row and the first timetable.
    EXPECT_NE(uyg->baglam().dersListeId, 0);
    EXPECT_EQ(uyg->baglam().dersListeAdi, u"Başlangıç Ayarları"_s);
    EXPECT_EQ(uyg->zil().gununZilleri().zilSayisi(), 0);
    EXPECT_TRUE(uyg->saatler().kapaliMi());
    EXPECT_TRUE(cikislar.isEmpty());
    // Nothing was changed by hand: no unsaved-change mark on the timetable page.
    EXPECT_FALSE(uyg->cizelge().degisiklikVar());
    uyg->pencere().tabMenu()->setCurrentIndex(1);
    EXPECT_FALSE(uyg->cizelge().degisiklikVar());
}

// The pages after the first start on an empty program folder show what the database and
// the INI file hold, so the second start shows the same.
TEST_F(UygulamaTest, TheSecondStartShowsWhatTheFirstStartShowed)
{
    auto gorunen = [this] {
        QWidget* muzik = uyg->pencere().findChild<QWidget*>(u"muzikSayfasi"_s);
        return std::tuple { muzik->findChild<QRadioButton*>(u"optHata0"_s)->isChecked(),
            muzik->findChild<QCheckBox*>(u"chkOtoEkle"_s)->isChecked(),
            muzik->findChild<QSlider*>(u"sesBar"_s)->value(),
            uyg->ayarSayfasi()->findChild<QSlider*>(u"Slider2"_s)->value(), muzikCalar.volume() };
    };
    const auto ilk = gorunen();
    EXPECT_EQ(ilk, std::make_tuple(true, true, 50, 50, 50));
    Recordset r;
    adoBagla(r, u"select hata, sesDuzey from ayarlar"_s);
    ASSERT_EQ(r.recordCount(), 1);
    EXPECT_EQ(r.field(0, u"hata"_s).toInt(), 1);
    EXPECT_EQ(r.field(0, u"sesDuzey"_s).toInt(), 50);
    EXPECT_EQ(regDwordOku(RegKok::CurrentUser, ayarAnahtari(), u"AutoAdd"_s), 1);

    TearDown();
    muzikCalar.setVolume(0);
    SetUp();
    EXPECT_EQ(gorunen(), ilk);
}

// The music level of the settings page is the music room's: a step by hand sets the music
// at once, the music page's slider and a preview that sounds follow it, and the bells keep
// their own level. At the slider's end a step changes no value but still brings music that a
// fade lowered to the level. The music page's mute key mutes the music only.
TEST_F(UygulamaTest, TheMusicLevelAndMuteReachTheMusicOnly)
{
    QSlider* slider2 = uyg->ayarSayfasi()->findChild<QSlider*>(u"Slider2"_s);
    QSlider* sesBar = uyg->pencere().findChild<QWidget*>(u"muzikSayfasi"_s)->findChild<QSlider*>(u"sesBar"_s);
    ASSERT_EQ(slider2->value(), 50);
    const int zilSeviyesi = zilCalar.volume();
    MuzikCalar& m = uyg->muzik();
    m.lblPath_Change(u"/m/onizleme.mp3"_s);
    m.cmdCal_Click(0);
    ASSERT_EQ(onizleme.playState(), MediaPlayer::Playing);

    slider2->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(muzikCalar.volume(), 60);
    EXPECT_EQ(onizleme.volume(), 60) << "the preview that sounds follows the level";
    EXPECT_EQ(sesBar->value(), 60);
    EXPECT_EQ(uyg->baglam().ayar.slider2, 60);
    EXPECT_EQ(zilCalar.volume(), zilSeviyesi);

    slider2->setValue(100);
    muzikCalar.setVolume(20); // as a fade-out leaves it
    slider2->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(muzikCalar.volume(), 100);
    EXPECT_EQ(zilCalar.volume(), zilSeviyesi);

    m.barPlay_ButtonClick(u"ses"_s);
    EXPECT_TRUE(muzikCalar.mute());
    EXPECT_FALSE(onizleme.mute());
    EXPECT_FALSE(zilCalar.mute());
    EXPECT_EQ(m.sesBasligi(), u"Sesi Aç"_s);
}

// Every clock of the window: dark red small dots, blue large dots, black hour labels, the
// three-tone hands and the time as digits, seen on the drawn face.
TEST_F(UygulamaTest, EveryClockShowsItsTimeInTheWindowsLook)
{
    SaatPaneli& saatler = uyg->saatler();
    for (int i = 0; i < 3; ++i) {
        AMClock* s = saatler.saat(i);
        EXPECT_EQ(s->ColorHourPoints(), 0x000080u) << i;
        EXPECT_EQ(s->ColorMinutePoints(), 0xFF0000u) << i;
        EXPECT_EQ(s->ColorSecondHand(), 0u) << i;
        EXPECT_EQ(s->ColorHourLables(), 0u) << i;
        EXPECT_TRUE(s->HourLabels()) << i;
        EXPECT_EQ(s->ViewHand(), 2) << i;
        EXPECT_FALSE(s->MinuteLabels()) << i;
        EXPECT_TRUE(s->ShowTime()) << i;

        s->setClockTime(u"10:08:30"_s);
        const QImage resim = s->grab().toImage();
        int mavi = 0, koyuKirmizi = 0;
        for (int y = 0; y < resim.height(); ++y)
            for (int x = 0; x < resim.width(); ++x) {
                const QColor c = resim.pixelColor(x, y);
                if (c.blue() > 200 && c.red() < 60 && c.green() < 60)
                    ++mavi;
                if (c.red() > 100 && c.red() < 160 && c.green() < 40 && c.blue() < 40)
                    ++koyuKirmizi;
            }
        EXPECT_GT(mavi, 0) << i;
        EXPECT_GT(koyuKirmizi, 0) << i;
    }
}

TEST_F(UygulamaTest, ATimetableSavedInTheGridRingsAtItsSecond)
{
    pazartesiDagitVeKaydet();
    EXPECT_EQ(uyg->cizelge().hucreMetni(1, 1), u"08:30-09:10"_s);
    ASSERT_GT(uyg->zil().gununZilleri().zilSayisi(), 0) << prompts.metinler().join(u'|').toStdString();
    EXPECT_FALSE(uyg->saatler().kapaliMi());

    // Half a second before the bell nothing rings; at its second the entry bell plays.
    saat.set(QTime(8, 29, 59, 600));
    uyg->zil().timerUyari_Timer();
    EXPECT_FALSE(zilCalar.log.contains(u"setUrl:"_s + zil(u"giris.mp3"_s)));
    saat.set(QTime(8, 30, 0, 100));
    uyg->zil().timerUyari_Timer();
    EXPECT_TRUE(zilCalar.log.contains(u"setUrl:"_s + zil(u"giris.mp3"_s))) << zilCalar.log.join(u' ').toStdString();
    EXPECT_EQ(zilCalar.playState(), MediaPlayer::Playing);
    EXPECT_EQ(uyg->zil().calanTur(), 0);
}

TEST_F(UygulamaTest, ExitBellHandsOverToTheBroadcastPlaylist)
{
    // A playlist with two tracks, chosen for the break broadcast.
    sqlCalistir(u"INSERT INTO listeler (listeAdi, listeTipi) VALUES ('Teneffüs', 3)"_s);
    Recordset r;
    adoBagla(r, u"SELECT ID FROM listeler WHERE listeTipi=3"_s);
    const int liste = r.field(0, u"ID"_s).toInt();
    sqlCalistir(u"INSERT INTO muzikler (listeId, Path, adi) VALUES (?, ?, 'Bir')"_s, { liste, zil(u"s.wav"_s) });
    sqlCalistir(u"INSERT INTO muzikler (listeId, Path, adi) VALUES (?, ?, 'İki')"_s, { liste, zil(u"siren.mp3"_s) });
    uyg->muzik().calmaListeleriYukle();
    uyg->baglam().ayar.chkYayin = true;
    uyg->baglam().ayar.yayinListeId = liste;

    pazartesiDagitVeKaydet();
    saat.set(QTime(9, 9, 50));
    uyg->zil().uyari();
    saat.set(QTime(9, 10, 0, 100));
    uyg->zil().timerUyari_Timer();
    ASSERT_TRUE(zilCalar.log.contains(u"setUrl:"_s + zil(u"cikis.mp3"_s))) << zilCalar.log.join(u' ').toStdString();

    // The exit bell plays to its end; the break music starts from the broadcast playlist.
    zilCalar.bitir();
    QCoreApplication::processEvents(); // the hand-over runs after the player's event
    saat.advanceSeconds(1);
    uyg->zil().Timer1_Timer(1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(uyg->muzik().tenefusYayini());
    EXPECT_EQ(muzikCalar.playState(), MediaPlayer::Playing) << muzikCalar.log.join(u' ').toStdString();
    EXPECT_EQ(uyg->baglam().calmaListeId, 0); // the active playlist is not changed
}

TEST_F(UygulamaTest, AutoAddBoxShowsTheSameOnBothPages)
{
    auto* ayarKutusu = uyg->ayarSayfasi()->findChild<QCheckBox*>(u"chkOtoEkle"_s);
    ASSERT_NE(ayarKutusu, nullptr);
    const bool once = uyg->baglam().ayar.chkOtoEkle;
    // Changed on the music page: the settings page shows it.
    uyg->muzik().chkOtoEkle_Click(!once);
    EXPECT_EQ(ayarKutusu->isChecked(), !once);
    // Changed on the settings page: the music player reads the same value.
    ayarKutusu->setChecked(once);
    EXPECT_EQ(uyg->muzik().chkOtoEkle(), once);
}

} // namespace
