// The break music in the whole program: the exit bell's hand-over never lets a save write
// the broadcast playlist into the active one, and a settings reload never makes the music
// player loop a track by itself. An edit begun before the bell never lands in the broadcast
// playlist, unsaved additions are still offered at the hide, a playlist save leaves a running
// fade and the PC's volume alone, and a playlist load that stops the music shows "Yürüt".
#include "muzikdevritesti.hpp"
#include "uygulama.hpp"
#include "zilkurallari.hpp"

#include <QMenu>

using namespace Qt::StringLiterals;
using namespace dorvale;

namespace {

class MuzikDevriTest : public test::MuzikDevriTesti { };

TEST_F(MuzikDevriTest, HandOverThenHideAndSaveLeaveTheActivePlaylistAsStored)
{
    listelerKur();
    const QStringList sabahSatirlari = satirlar(sabah);
    const QStringList teneffusSatirlari = satirlar(teneffus);

    // Staff add a track to the active playlist and leave it unsaved; then the break comes.
    MuzikCalar& m = uyg->muzik();
    m.lblPath_Change(zil(u"siren.mp3"_s));
    m.txtAciklama_Change(u"eklenen"_s);
    m.btnEkle_Click();
    ASSERT_TRUE(uyg->muzik().calmaListesiDegisti());
    cikisZiliCalipBiter();
    ASSERT_EQ(muzikCalar.playState(), MediaPlayer::Playing) << muzikCalar.log.join(u' ').toStdString();
    EXPECT_EQ(muzikCalar.url(), zil(u"siren.mp3"_s));
    EXPECT_EQ(m.frameYurutmeBasligi(), u"Yürütme Listesi(Teneffüs)"_s);
    EXPECT_EQ(m.lblAktif(), u"Sabah"_s);

    // Hiding the window: the unsaved addition is offered, and Yes saves it into "Sabah".
    ASSERT_TRUE(uyg->muzik().calmaListesiDegisti());
    prompts.messageAnswers.push_back(Prompts::Yes);
    uyg->pencere().gizle();
    // "Listeyi Kaydet" pressed during the break.
    m.cmdSave_Click(0);

    const QStringList yeniSabah = satirlar(sabah);
    ASSERT_EQ(yeniSabah.size(), sabahSatirlari.size() + 1);
    EXPECT_EQ(yeniSabah.mid(0, sabahSatirlari.size()), sabahSatirlari)
        << "the broadcast tracks never land in the active playlist";
    EXPECT_TRUE(yeniSabah.last().endsWith(u"|eklenen"_s));
    EXPECT_EQ(satirlar(teneffus), teneffusSatirlari);
    Recordset r;
    adoBagla(r, u"SELECT calmaId FROM ayarlar"_s);
    EXPECT_EQ(r.field(0, u"calmaId"_s).toInt(), sabah);
    EXPECT_EQ(uyg->baglam().calmaListeId, sabah);
}

TEST_F(MuzikDevriTest, RepeatSongAfterASettingsReloadRepeatsByTheNextTrackRule)
{
    const int liste = listeEkle(u"Teneffüs"_s, { u"siren.mp3"_s, u"okuma.mp3"_s });
    aktifYap(liste);
    // "Şarkıyı Yinele" stored ticked, then the settings are loaded again (as after a save).
    sqlCalistir(u"UPDATE ayarlar SET SarkiYinele=1"_s);
    ASSERT_TRUE(uyg->muzik().tiklamaAktif());
    uyg->ayarSayfasi()->ayarYukle();
    MuzikCalar& m = uyg->muzik();
    ASSERT_EQ(m.chkSarki(), 1);
    EXPECT_FALSE(muzikCalar.loop());

    m.mediaPlay();
    ASSERT_EQ(muzikCalar.url(), zil(u"siren.mp3"_s));
    const qsizetype baslatma = muzikCalar.log.count(u"setUrl:"_s + zil(u"siren.mp3"_s));
    // The track ends: the skip clip, then the same track from its beginning.
    muzikCalar.bitir();
    QCoreApplication::processEvents();
    onizleme.bitir();
    QCoreApplication::processEvents();
    EXPECT_EQ(muzikCalar.log.count(u"setUrl:"_s + zil(u"siren.mp3"_s)), baslatma + 1)
        << muzikCalar.log.join(u' ').toStdString();
    EXPECT_EQ(muzikCalar.playState(), MediaPlayer::Playing);

    // Unticked: the next end moves on to the next track.
    m.chkSarki_Click(0);
    muzikCalar.bitir();
    QCoreApplication::processEvents();
    onizleme.bitir();
    QCoreApplication::processEvents();
    EXPECT_EQ(muzikCalar.url(), zil(u"okuma.mp3"_s));
    EXPECT_EQ(muzikCalar.playState(), MediaPlayer::Playing);
}

TEST_F(MuzikDevriTest, DegistirCikisZilindenSonraYayinListesineYazmaz)
{
    listelerKur();
    MuzikCalar& m = uyg->muzik();
    // "Seçileni Değiştir" on Sabah's second track, a new name typed, not yet confirmed.
    m.lstSimdi_Click(1);
    m.cmdDegis_Click();
    m.txtAciklama_Change(u"yeni ad"_s);
    cikisZiliCalipBiter();
    EXPECT_EQ(m.btnEkleBasligi(), u"Listeye Ekle"_s) << "the queue was replaced: the edit has ended";

    m.btnEkle_Click();
    m.cmdSave_Click(0);
    EXPECT_EQ(adlar(teneffus), (QStringList { u"siren.mp3"_s, u"okuma.mp3"_s, u"saygidurus.mp3"_s, u"yeni ad"_s }))
        << "the broadcast playlist's second track is still its own";
    EXPECT_EQ(adlar(sabah), (QStringList { u"giris.mp3"_s, u"ogretmen.mp3"_s, u"okuma.mp3"_s }));
}

TEST_F(MuzikDevriTest, KaydedilmemisEklemeGizlemedeSorulurVeKendiListesineKaydedilir)
{
    listelerKur();
    MuzikCalar& m = uyg->muzik();
    m.lblPath_Change(zil(u"siren.mp3"_s));
    m.txtAciklama_Change(u"eklenen"_s);
    m.btnEkle_Click();
    cikisZiliCalipBiter();
    EXPECT_TRUE(uyg->muzik().calmaListesiDegisti());
    EXPECT_EQ(m.listeler().degisenListeler(), QStringList { u"Sabah"_s });

    prompts.messageAnswers.push_back(Prompts::Yes);
    uyg->pencere().gizle();
    ASSERT_FALSE(prompts.kayitlar.isEmpty());
    EXPECT_TRUE(prompts.kayitlar.last().metin.contains(u"Değişiklikleri Kaydetmek İstiyor musunuz?"_s))
        << prompts.kayitlar.last().metin.toStdString();
    EXPECT_EQ(adlar(sabah), (QStringList { u"giris.mp3"_s, u"ogretmen.mp3"_s, u"okuma.mp3"_s, u"eklenen"_s }));
    EXPECT_EQ(adlar(teneffus), (QStringList { u"siren.mp3"_s, u"okuma.mp3"_s, u"saygidurus.mp3"_s }));
    EXPECT_FALSE(uyg->muzik().calmaListesiDegisti());
    EXPECT_EQ(muzikCalar.playState(), MediaPlayer::Playing) << "the break music plays on";
}

TEST_F(MuzikDevriTest, CalmaListesiKaydiFadeOutuVeBilgisayarSesiniBozmaz)
{
    listelerKur();
    cikisZiliCalipBiter();
    MuzikCalar& m = uyg->muzik();
    const int seviye = m.sesBar();
    ASSERT_GT(seviye, 10);
    // The fade-out towards the next bell has begun.
    m.fadeOutBaslat();
    saat.advanceSeconds(5);
    m.Timer5_Timer();
    const int sesDuzeyi = muzikCalar.volume();
    ASSERT_EQ(sesDuzeyi, seviye - 5);
    const int artir = ses.artirSayisi, azalt = ses.azaltSayisi, dalga = ses.dalgaYazmaSayisi;

    m.lblPath_Change(zil(u"giris.mp3"_s));
    m.txtAciklama_Change(u"ek"_s);
    m.btnEkle_Click();
    m.cmdSave_Click(0);
    ASSERT_EQ(adlar(teneffus).size(), 4) << "saved";

    EXPECT_EQ(muzikCalar.volume(), sesDuzeyi) << "the fade goes on from where it was";
    EXPECT_TRUE(m.timer5().isActive());
    EXPECT_EQ(ses.artirSayisi, artir) << "the PC's volume is not stepped";
    EXPECT_EQ(ses.azaltSayisi, azalt) << "the PC's volume is not stepped";
    EXPECT_EQ(ses.dalgaYazmaSayisi, dalga);
    EXPECT_EQ(m.sesBar(), seviye);
    EXPECT_EQ(uyg->baglam().ayar.yayinListeId, teneffus) << "the broadcast choice is selected again";
}

TEST_F(MuzikDevriTest, ListeYuklemeMuzigiDurdurunTepsiDeYurutDer)
{
    listelerKur();
    cikisZiliCalipBiter();
    MuzikCalar& m = uyg->muzik();
    auto* tepsiMenusu = uyg->pencere().findChild<QMenu*>(u"mnuMenu"_s);
    ASSERT_TRUE(tepsiMenusu);
    QMenu* muzikMenusu = nullptr;
    for (QAction* a : tepsiMenusu->actions())
        if (a->objectName() == u"mnuPlay"_s)
            muzikMenusu = a->menu();
    ASSERT_TRUE(muzikMenusu);
    auto tepsiYazisi = [&] {
        emit muzikMenusu->aboutToShow();
        return muzikMenusu->findChild<QAction*>(u"mnuYurut0"_s)->text();
    };
    ASSERT_EQ(tepsiYazisi(), u"Duraklat"_s);

    aktifYap(sabah); // "Çalma Listesini Yükle" during the break
    EXPECT_NE(muzikCalar.playState(), MediaPlayer::Playing);
    EXPECT_EQ(m.yurutBasligi(), u"Yürüt"_s);
    EXPECT_EQ(tepsiYazisi(), u"Yürüt"_s);
}

// The music page's writes to the sound gate, in the whole program: choosing a file (which
// stops the page's preview) while a bell plays leaves the bell heard; the page's preview ends
// only its own share; and after the day's last bell, music stopped by the user closes the gate
// with no bell tick running.
TEST_F(MuzikDevriTest, TheMusicPageGivesBackOnlyItsOwnShareOfTheSound)
{
    Baglam& b = uyg->baglam();
    b.ayar.chkSesKontrol = false;
    ses.dalga = 0x50005000u;
    uyg->zil().sesAl();
    ZilMotoru& z = uyg->zil();
    MuzikCalar& m = uyg->muzik();
    ASSERT_FALSE(z.zilVar()); // no bells today: no tick runs
    auto kapi = [&] {
        QCoreApplication::processEvents();
        z.Timer2_Timer();
        return ses.dalga != 0;
    };

    // A bell rung by hand, then a file chosen on the music page.
    z.simdiCal(zilkurallari::Siren);
    ASSERT_EQ(zilCalar.playState(), MediaPlayer::Playing);
    ASSERT_TRUE(kapi());
    m.lblPath_Change(zil(u"okuma.mp3"_s));
    EXPECT_TRUE(b.sesAcik);
    EXPECT_TRUE(kapi()) << "the bell was cut by a file chosen on the music page";

    // The page's preview over the bell, paused: the bell still plays.
    m.cmdCal_Click(0);
    ASSERT_EQ(onizleme.playState(), MediaPlayer::Playing);
    m.cmdCal_Click(0); // "Duraklat"
    EXPECT_TRUE(kapi());
    zilCalar.bitir();
    EXPECT_FALSE(kapi()) << "nothing plays: the gate closes";

    // Music after the day's bells, stopped by the user.
    muzikCalar.setUrl(zil(u"siren.mp3"_s));
    muzikCalar.play();
    EXPECT_TRUE(kapi());
    m.barPlay_ButtonClick(u"stop"_s);
    EXPECT_FALSE(b.sesAcik);
    EXPECT_FALSE(kapi()) << "a video played now would reach the classrooms";
}

} // namespace
