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

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTabWidget>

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
    EXPECT_TRUE(uyg->baglam().tenefusYayini);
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
