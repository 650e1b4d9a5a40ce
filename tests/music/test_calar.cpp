// The player: start, pause, resume, stop, the end of a track, faulty files, the volume and
// the hand-over from the bell engine (the fades: test_tenefusfade.cpp).
#include "muziktest.hpp"

#include <QFileInfo>

using namespace dorvale;
using namespace dorvale::test;
using Teslim = FakeMediaPlayer::Teslim;

// ---------------------------------------------------------------- play, pause, resume, stop

TEST_P(MuzikTeslimTest, YurutDuraklatDevamDurdur)
{
    // Three tracks, the first one current. As a parameterised test this runs twice, with the
    // players' events raised inside the calls or held back, so teslimEt() follows each press
    // before anything is checked.
    kuyrukKur(3);
    calar->barPlay_ButtonClick(QStringLiteral("play"));
    teslimEt();
    EXPECT_EQ(zil.soruSayisi, 1) << "starting asks before sound is heard in the classrooms";
    EXPECT_EQ(mediaPlayer.url(), yol(0));
    EXPECT_EQ(mediaPlayer.playState(), MediaPlayer::Playing);
    EXPECT_EQ(calar->yurutBasligi(), QStringLiteral("Duraklat"));
    EXPECT_EQ(calar->yurutResmi(), 6);
    EXPECT_TRUE(baglam.sesAcik);

    calar->barPlay_ButtonClick(QStringLiteral("play"));
    teslimEt();
    EXPECT_EQ(zil.soruSayisi, 1) << "pausing asks nothing";
    EXPECT_EQ(mediaPlayer.playState(), MediaPlayer::Paused);
    // A pause has to withdraw autoStart too; the resume below is expected to set it again.
    EXPECT_FALSE(mediaPlayer.autoStart());
    EXPECT_EQ(calar->yurutBasligi(), QStringLiteral("Yürüt"));

    calar->barPlay_ButtonClick(QStringLiteral("play"));
    teslimEt();
    EXPECT_EQ(zil.soruSayisi, 2);
    EXPECT_EQ(mediaPlayer.playState(), MediaPlayer::Playing);
    EXPECT_EQ(mediaPlayer.url(), yol(0)) << "resumed, not restarted";
    // The URL alone could not tell a resume from a restart, since both leave the same track. One
    // single load in the log proves that the track was not loaded again.
    EXPECT_EQ(mediaPlayer.log.count(QStringLiteral("setUrl:") + yol(0)), 1);
    EXPECT_TRUE(mediaPlayer.autoStart()) << "after a resume the next track starts by itself";

    calar->barPlay_ButtonClick(QStringLiteral("stop"));
    teslimEt();
    EXPECT_EQ(mediaPlayer.playState(), MediaPlayer::Stopped);
    EXPECT_TRUE(calar->kullaniciDurdurdu());
    EXPECT_EQ(calar->yurutBasligi(), QStringLiteral("Yürüt"));
    // To the player a stop and a track's end both finish the playing, but only the end may move
    // the queue. Index 0 and the missing skip clip show that the two are kept apart.
    EXPECT_EQ(calar->kuyruk().secili(), 0) << "a stop does not move the queue on";
    EXPECT_FALSE(klipCalindi()) << "no skip clip after a stop";
}

TEST_P(MuzikTeslimTest, SesCalHayirDerseHicbirSeyCalmaz)
{
    kuyrukKur(2);
    // The bell engine refuses the sound. The refusal must come before the track is loaded, hence
    // the empty URL below.
    zil.cevap = false;
    calar->barPlay_ButtonClick(QStringLiteral("play"));
    teslimEt();
    EXPECT_TRUE(mediaPlayer.url().isEmpty());
    EXPECT_EQ(calar->yurutBasligi(), QStringLiteral("Yürüt"));
}

TEST_F(MuzikTest, BosKuyruktaYurutHayirCevabi)
{
    // The answer is queued before the press because the prompt is answered inside the call.
    prompts.ownAnswers.push_back(4); // Hayır
    calar->barPlay_ButtonClick(QStringLiteral("play"));
    ASSERT_EQ(prompts.kayitlar.size(), 1);
    EXPECT_EQ(prompts.kayitlar[0].metin, QStringLiteral("Listede müzik yok. Şimdi eklemek istermisiniz?"));
    EXPECT_EQ(prompts.kayitlar[0].iconCode, QStringLiteral("soru"));
    // 12 is 4 + 8, the two answers given in this test and the next one.
    EXPECT_EQ(prompts.kayitlar[0].mask, 12);
    // The bell engine is not asked, because after a "no" there is nothing to play.
    EXPECT_EQ(zil.soruSayisi, 0);
    EXPECT_EQ(calar->yurutBasligi(), QStringLiteral("Yürüt"));
    EXPECT_TRUE(mediaPlayer.log.isEmpty());
}

TEST_F(MuzikTest, BosKuyruktaYurutEvetDosyaEkleyipCalar)
{
    prompts.ownAnswers.push_back(8);
    // The second prompt, the file dialog, takes its answer from a queue of its own. The chosen
    // file becomes the only track, is named after its file name and starts from the same press.
    prompts.fileAnswers.push_back({ QStringLiteral("/muzik/yeni.mp3") });
    baglam.ayar.chkOtoEkle = true;
    calar->barPlay_ButtonClick(QStringLiteral("play"));
    ASSERT_EQ(calar->kuyruk().sayi(), 1);
    EXPECT_EQ(calar->kuyruk().parca(0).adi, QStringLiteral("yeni.mp3"));
    EXPECT_EQ(mediaPlayer.url(), QStringLiteral("/muzik/yeni.mp3"));
    EXPECT_EQ(mediaPlayer.playState(), MediaPlayer::Playing);
}

// The keys the notification-area menu sends to the music room, one by one.
TEST_F(MuzikTest, BildirimMenusuTuslariBasar)
{
    kuyrukKur(3);
    QStringList basliklar;
    QObject::connect(calar.get(), &MuzikCalar::yurutBasligiDegisti, [&](const QString& b) { basliklar << b; });
    calar->barPlay_ButtonClick(QStringLiteral("play"));
    calar->barPlay_ButtonClick(QStringLiteral("ileri"));
    EXPECT_EQ(calar->kuyruk().secili(), 1);
    calar->barPlay_ButtonClick(QStringLiteral("geri"));
    EXPECT_EQ(calar->kuyruk().secili(), 0);
    calar->barPlay_ButtonClick(QStringLiteral("stop"));
    // Four presses but two caption changes: moving to another track while music plays keeps
    // "Duraklat", so the signal is raised only by the start and by the stop.
    EXPECT_EQ(basliklar, (QStringList { QStringLiteral("Duraklat"), QStringLiteral("Yürüt") }));
    EXPECT_EQ(calar->yurutBasligi(), QStringLiteral("Yürüt"));
}

TEST_F(MuzikTest, SesTusuSessizligiCevirirVeYazar)
{
    // The toolbar key and chksessiz_Click() flip the same mute state, and each writes it to the
    // settings row at once: 1 after the first, 0 after the second.
    calar->barPlay_ButtonClick(QStringLiteral("ses"));
    EXPECT_TRUE(mediaPlayer.mute());
    EXPECT_EQ(calar->sesBasligi(), QStringLiteral("Sesi Aç"));
    EXPECT_EQ(calar->sesResmi(), 7);
    EXPECT_EQ(sayi(QStringLiteral("select mute from ayarlar")), 1);
    calar->chksessiz_Click();
    EXPECT_FALSE(mediaPlayer.mute());
    EXPECT_EQ(calar->sesBasligi(), QStringLiteral("Ses"));
    EXPECT_EQ(sayi(QStringLiteral("select mute from ayarlar")), 0);
}

TEST_F(MuzikTest, CiftTiklamaSeciliParcayiCalar)
{
    kuyrukKur(3);
    calar->lstSimdi_DblClick(2);
    EXPECT_EQ(zil.soruSayisi, 1);
    EXPECT_EQ(mediaPlayer.url(), yol(2));
    EXPECT_EQ(mediaPlayer.playState(), MediaPlayer::Playing);
    EXPECT_EQ(calar->yurutBasligi(), QStringLiteral("Duraklat"));
    // While the music plays another double-click switches the track and keeps playing.
    calar->lstSimdi_DblClick(1);
    // Still one question: the classrooms already hear music, so changing the track needs no new
    // permission.
    EXPECT_EQ(zil.soruSayisi, 1);
    EXPECT_EQ(mediaPlayer.url(), yol(1));
    EXPECT_EQ(mediaPlayer.playState(), MediaPlayer::Playing);
}

TEST_F(MuzikTest, IleriGeriTekParcadaAyniParca)
{
    // With one track both directions wrap round to index 0.
    kuyrukKur(1);
    calar->barPlay_ButtonClick(QStringLiteral("play"));
    calar->barPlay_ButtonClick(QStringLiteral("ileri"));
    EXPECT_EQ(calar->kuyruk().secili(), 0);
    EXPECT_EQ(mediaPlayer.url(), yol(0));
    calar->barPlay_ButtonClick(QStringLiteral("geri"));
    EXPECT_EQ(calar->kuyruk().secili(), 0);
    // One load each for "play", "ileri" and "geri". The URL is the same throughout, so only the
    // log can show the restarts.
    EXPECT_EQ(mediaPlayer.log.count(QStringLiteral("setUrl:") + yol(0)), 3) << "from its beginning each time";
    EXPECT_EQ(mediaPlayer.playState(), MediaPlayer::Playing);
}

// "Sonraki" and "Önceki" never start music that is not playing: at start-up and after a
// stop they only move the current track; paused music is only loaded. "Yürüt" then asks
// before it is heard, and the caption always says what the next press does.
TEST_P(MuzikTeslimTest, IleriGeriDurmusMuzigiBaslatmaz)
{
    kuyrukKur(3);
    // Counts the loads in the player's log. An unchanged count means that a key press handed the
    // player no track at all, which is stricter than looking at its state.
    const auto baslatilanlar = [this] { return mediaPlayer.log.filter(QStringLiteral("setUrl:")).size(); };

    // At start-up, nothing has played yet.
    calar->barPlay_ButtonClick(QStringLiteral("ileri"));
    teslimEt();
    EXPECT_EQ(calar->kuyruk().secili(), 1);
    EXPECT_EQ(baslatilanlar(), 0);
    EXPECT_NE(mediaPlayer.playState(), MediaPlayer::Playing);
    // Moving the selection makes no sound, so the bell engine is not asked.
    EXPECT_EQ(zil.soruSayisi, 0);
    EXPECT_EQ(calar->yurutBasligi(), QStringLiteral("Yürüt"));

    calar->barPlay_ButtonClick(QStringLiteral("play"));
    teslimEt();
    EXPECT_EQ(zil.soruSayisi, 1);
    EXPECT_EQ(mediaPlayer.url(), yol(1)) << "the track chosen while stopped starts";
    EXPECT_EQ(mediaPlayer.playState(), MediaPlayer::Playing);
    EXPECT_EQ(calar->yurutBasligi(), QStringLiteral("Duraklat"));

    // After a stop: the toolbar's "Önceki" and the notification-area "Sonraki".
    calar->barPlay_ButtonClick(QStringLiteral("stop"));
    teslimEt();
    // The loads so far are the baseline; the three presses that follow must add none.
    const auto durdurulunca = baslatilanlar();
    calar->barPlay_ButtonClick(QStringLiteral("geri"));
    calar->barPlay_ButtonClick(QStringLiteral("ileri"));
    calar->barPlay_ButtonClick(QStringLiteral("ileri"));
    teslimEt();
    // From track 1 the presses lead to 0, 1 and 2.
    EXPECT_EQ(calar->kuyruk().secili(), 2);
    EXPECT_EQ(baslatilanlar(), durdurulunca);
    EXPECT_EQ(mediaPlayer.playState(), MediaPlayer::Stopped);
    EXPECT_EQ(calar->yurutBasligi(), QStringLiteral("Yürüt"));

    // "Yürüt" asks again; the music then goes on after the track, not one track only.
    calar->barPlay_ButtonClick(QStringLiteral("play"));
    teslimEt();
    EXPECT_EQ(zil.soruSayisi, 2);
    EXPECT_EQ(mediaPlayer.url(), yol(2));
    // Track 2 is the last and no clip file was placed, so its end leads straight back to track 0.
    mediaPlayer.bitir();
    teslimEt();
    EXPECT_EQ(mediaPlayer.url(), yol(0));
    EXPECT_EQ(mediaPlayer.playState(), MediaPlayer::Playing);

    // Paused by the user: "Sonraki" loads the next track and starts nothing.
    calar->barPlay_ButtonClick(QStringLiteral("play"));
    teslimEt();
    calar->barPlay_ButtonClick(QStringLiteral("ileri"));
    teslimEt();
    // Unlike after a stop, the player does get the next track here, 0 + 1 = 1, but it must stay
    // silent until "play" is pressed.
    EXPECT_EQ(mediaPlayer.url(), yol(1));
    EXPECT_NE(mediaPlayer.playState(), MediaPlayer::Playing);
    EXPECT_EQ(calar->yurutBasligi(), QStringLiteral("Yürüt"));
    calar->barPlay_ButtonClick(QStringLiteral("play"));
    teslimEt();
    // The third question: the start, the start after the stop and now the start after the pause.
    // Each step from silence to sound asks once.
    EXPECT_EQ(zil.soruSayisi, 3);
    EXPECT_EQ(mediaPlayer.playState(), MediaPlayer::Playing);
    EXPECT_EQ(calar->yurutBasligi(), QStringLiteral("Duraklat"));
}

// ---------------------------------------------------------------- end of a track

TEST_P(MuzikTeslimTest, ParcaSonundaAtlamaKlibiVeSonrakiParca)
{
    // With the clip file in place, a track's end takes two steps: the clip runs muted on media3,
    // and only its end loads the next track. Without the file the first step is left out, as
    // KlipYoksaHemenSonrakiParca shows.
    klipKoy();
    kuyrukKur(3);
    calar->barPlay_ButtonClick(QStringLiteral("play"));
    teslimEt();
    mediaPlayer.bitir();
    teslimEt();
    EXPECT_EQ(media3.url(), MuzikCalar::atlamaKlibi());
    EXPECT_TRUE(media3.mute()) << "the skip clip is not heard";
    EXPECT_EQ(mediaPlayer.url(), yol(0)) << "the next track waits for the end of the clip";
    klipBitir();
    EXPECT_EQ(calar->kuyruk().secili(), 1);
    EXPECT_EQ(mediaPlayer.url(), yol(1));
    EXPECT_EQ(mediaPlayer.playState(), MediaPlayer::Playing);

    // The queue wraps from the last track to the first.
    calar->barPlay_ButtonClick(QStringLiteral("ileri"));
    teslimEt();
    // No teslimEt() is needed here, because klipBitir() first delivers the held-back end of the
    // track, which starts the clip, and then ends that clip. The key moved the queue from 1 to 2,
    // so this end wraps it to 0.
    mediaPlayer.bitir();
    klipBitir();
    EXPECT_EQ(calar->kuyruk().secili(), 0);
    EXPECT_EQ(mediaPlayer.url(), yol(0));
}

// A playlist loaded while the skip clip runs between two tracks ends that skip with the
// music: the new playlist waits on its first track for "Yürüt".
TEST_P(MuzikTeslimTest, AtlamaKlibindeYuklenenListeIlkParcasindaBekler)
{
    klipKoy();
    // The playlist must be stored before calmaListeleriYukle() reads the lists, or
    // lstPlay_Click(0) would have no row to choose.
    listeEkle(QStringLiteral("yeni"), 3);
    calar->calmaListeleriYukle();
    kuyrukKur(3);
    calar->barPlay_ButtonClick(QStringLiteral("play"));
    teslimEt();
    mediaPlayer.bitir();
    teslimEt();
    ASSERT_EQ(media3.url(), MuzikCalar::atlamaKlibi());
    ASSERT_EQ(media3.playState(), MediaPlayer::Playing) << "between two tracks";

    calar->lstPlay_Click(0);
    calar->listeYukle();
    // An end reported for the old clip must not count for the new queue: it would move it from
    // track 0 to 1, or start the music unasked.
    klipBitir();
    EXPECT_EQ(calar->kuyruk().secili(), 0);
    EXPECT_EQ(mediaPlayer.url(), QStringLiteral("/m/yeni-0.mp3"));
    EXPECT_NE(mediaPlayer.playState(), MediaPlayer::Playing);
    EXPECT_EQ(calar->yurutBasligi(), QStringLiteral("Yürüt"));
    calar->barPlay_ButtonClick(QStringLiteral("play"));
    teslimEt();
    EXPECT_EQ(mediaPlayer.url(), QStringLiteral("/m/yeni-0.mp3")) << "\"Yürüt\" starts the first track";
    EXPECT_EQ(mediaPlayer.playState(), MediaPlayer::Playing);
}

TEST_P(MuzikTeslimTest, KlipYoksaHemenSonrakiParca)
{
    kuyrukKur(2);
    calar->barPlay_ButtonClick(QStringLiteral("play"));
    teslimEt();
    mediaPlayer.bitir();
    teslimEt();
    // No klipKoy() in this test, so media3 must not be given anything to play.
    EXPECT_TRUE(media3.log.filter(QStringLiteral("setUrl:")).isEmpty());
    EXPECT_EQ(mediaPlayer.url(), yol(1));
    EXPECT_EQ(mediaPlayer.playState(), MediaPlayer::Playing);
}

TEST_P(MuzikTeslimTest, SarkiYineleAyniParcayiBastanCalar)
{
    klipKoy();
    kuyrukKur(3);
    calar->chkSarki_Click(1);
    EXPECT_FALSE(mediaPlayer.loop()) << "track ends stay visible to the next-track rule";
    calar->barPlay_ButtonClick(QStringLiteral("play"));
    teslimEt();
    mediaPlayer.bitir();
    klipBitir();
    EXPECT_EQ(calar->kuyruk().secili(), 0);
    // The start and one repeat. The index and the URL would look the same had nothing happened
    // after the end, so the loads are counted.
    EXPECT_EQ(mediaPlayer.log.count(QStringLiteral("setUrl:") + yol(0)), 2);
    EXPECT_EQ(mediaPlayer.playState(), MediaPlayer::Playing);
}

TEST_P(MuzikTeslimTest, KarisikVeGriSarkiRastgeleParcaCeker)
{
    klipKoy();
    kuyrukKur(5);
    // Repeat-song is ticked first, so that shuffle finds a ticked box to turn from 1 into 2.
    calar->chkSarki_Click(1);
    calar->chkKarisik_Click(1);
    EXPECT_EQ(calar->chkSarki(), 2) << "ticking shuffle greys repeat-song";
    EXPECT_EQ(sayi(QStringLiteral("select karma from ayarlar")), 1);
    // Only the shown state is greyed; the stored choice stays 1.
    EXPECT_EQ(sayi(QStringLiteral("select SarkiYinele from ayarlar")), 1);
    calar->barPlay_ButtonClick(QStringLiteral("play"));
    teslimEt();
    // The generator has a fixed seed, so the draws repeat from run to run. The test relies on no
    // particular order, only on a draw never giving the track that has just ended.
    for (int i = 0; i < 10; ++i) {
        const int once = calar->kuyruk().secili();
        mediaPlayer.bitir();
        klipBitir();
        EXPECT_NE(calar->kuyruk().secili(), once);
        EXPECT_EQ(mediaPlayer.playState(), MediaPlayer::Playing);
    }
}

TEST_F(MuzikTest, BosKuyruktaParcaSonuHicbirSeyYapmaz)
{
    // The signal is raised by hand, since an empty queue has no track that could end. The handler
    // must cope with the selection -1 and must not touch the player.
    emit mediaPlayer.playStateChange(MediaPlayer::Stopped);
    teslimEt();
    EXPECT_TRUE(mediaPlayer.log.isEmpty());
    EXPECT_EQ(calar->kuyruk().secili(), -1);
}

// ---------------------------------------------------------------- faulty files

TEST_P(MuzikTeslimTest, HataliDosyaAtlanir)
{
    klipKoy();
    kuyrukKur(3);
    baglam.ayar.hataKaldir = false;
    // The faults are set before the press, because with events inside the call the first file
    // already fails during it.
    mediaPlayer.hataliDosyalar = { yol(0), yol(1) };
    calar->barPlay_ButtonClick(QStringLiteral("play"));
    teslimEt();
    // A faulty file is passed the way a finished one is, through the skip clip. Two faults
    // therefore need two clip ends: 0 to 1, then 1 to 2.
    klipBitir(); // after p0
    klipBitir(); // after p1
    EXPECT_EQ(calar->kuyruk().secili(), 2);
    EXPECT_EQ(mediaPlayer.url(), yol(2));
    EXPECT_EQ(mediaPlayer.playState(), MediaPlayer::Playing);
    EXPECT_EQ(calar->kuyruk().sayi(), 3) << "skipping keeps the faulty tracks";
}

// "Durdur" pressed before the fault of the file just started is handled: the music stays
// stopped, no skip starts another track afterwards.
TEST_P(MuzikTeslimTest, HatasiIslenmeyenParcadaDurdurSonrakiniBaslatmaz)
{
    klipKoy();
    kuyrukKur(3);
    baglam.ayar.hataKaldir = false;
    mediaPlayer.hataliDosyalar = { yol(0) };
    calar->barPlay_ButtonClick(QStringLiteral("play"));
    // There is deliberately no teslimEt() between the two presses. With held-back events the fault
    // reaches the player code after the stop; with events inside the call it came before, and the
    // stop has to cancel the skip it began.
    calar->barPlay_ButtonClick(QStringLiteral("stop"));
    klipBitir();
    // The second round catches a skip that the late fault of the first round might have started.
    klipBitir();
    EXPECT_NE(mediaPlayer.playState(), MediaPlayer::Playing) << mediaPlayer.url().toStdString();
    EXPECT_FALSE(mediaPlayer.log.contains(QStringLiteral("setUrl:") + yol(1)));
    EXPECT_EQ(calar->yurutBasligi(), QStringLiteral("Yürüt"));
}

// The sound server dies under a track: the file is not at fault. The track is neither
// removed nor skipped; it is tried again while the output stays away and plays once it is
// back. "Durdur" ends the trying.
TEST_P(MuzikTeslimTest, SesCikisiKopunceParcaHataliSayilmazGeriGelinceCalar)
{
    klipKoy();
    kuyrukKur(3);
    baglam.ayar.hataKaldir = true;
    calar->barPlay_ButtonClick(QStringLiteral("play"));
    teslimEt();
    ASSERT_EQ(mediaPlayer.playState(), MediaPlayer::Playing);

    // The output is marked as gone before the loss is reported, so that a new try made during the
    // report fails too.
    mediaPlayer.cikisYok = true;
    mediaPlayer.cikisKoptu();
    teslimEt();
    EXPECT_EQ(calar->kuyruk().sayi(), 3) << "no track left the queue";
    EXPECT_EQ(mediaPlayer.url(), yol(0)) << "no skip to the next track";
    EXPECT_NE(media3.playState(), MediaPlayer::Playing) << "no skip clip";
    ASSERT_TRUE(calar->cikisDenemesi().isActive());

    // The test stands in for the timer: it stops it and calls its handler directly. Stopping it
    // first matters, because only then does an active timer afterwards prove that the handler
    // armed it again.
    calar->cikisDenemesi().stop();
    calar->cikisDenemesi_Timer(); // the output is still away
    teslimEt();
    EXPECT_EQ(calar->kuyruk().sayi(), 3);
    EXPECT_EQ(mediaPlayer.url(), yol(0));
    ASSERT_TRUE(calar->cikisDenemesi().isActive()) << "tried again later";

    // The same track is played, and the caption says "Duraklat" again without any press of the
    // user's.
    mediaPlayer.cikisYok = false;
    calar->cikisDenemesi().stop();
    calar->cikisDenemesi_Timer();
    teslimEt();
    EXPECT_EQ(mediaPlayer.url(), yol(0));
    EXPECT_EQ(mediaPlayer.playState(), MediaPlayer::Playing);
    EXPECT_EQ(calar->yurutBasligi(), QStringLiteral("Duraklat"));

    // A second loss, to have a try pending when the stop comes. If the timer survived the stop,
    // music would start by itself once the output returned.
    mediaPlayer.cikisYok = true;
    mediaPlayer.cikisKoptu();
    teslimEt();
    ASSERT_TRUE(calar->cikisDenemesi().isActive());
    calar->barPlay_ButtonClick(QStringLiteral("stop"));
    EXPECT_FALSE(calar->cikisDenemesi().isActive()) << "a stop ends the trying";
}

TEST_P(MuzikTeslimTest, HepsiHataliysaAtlamaDongusuDurur)
{
    klipKoy();
    kuyrukKur(4);
    baglam.ayar.hataKaldir = false;
    for (int i = 0; i < 4; ++i)
        mediaPlayer.hataliDosyalar.insert(yol(i));
    calar->barPlay_ButtonClick(QStringLiteral("play"));
    int klipler = 0;
    // The caption ends the loop as soon as the player gives up. The limit of 50 turns endless
    // skipping into a failed check instead of a test that never ends.
    for (; klipler < 50 && calar->yurutBasligi() == QStringLiteral("Duraklat"); ++klipler)
        klipBitir();
    EXPECT_LE(klipler, 4) << "every file failed once: the music stops";
    EXPECT_EQ(calar->yurutBasligi(), QStringLiteral("Yürüt"));
    // Giving up counts as a stop by the user, so a later event does not take the music up again.
    EXPECT_TRUE(calar->kullaniciDurdurdu());
    const qsizetype baslatmalar = mediaPlayer.log.filter(QStringLiteral("setUrl:")).size();
    klipBitir();
    EXPECT_EQ(mediaPlayer.log.filter(QStringLiteral("setUrl:")).size(), baslatmalar) << "nothing more is tried";
}

// Repeat-song would choose the only track again after its fault and go round for ever. The fault
// must win: one load at most, then silence.
TEST_P(MuzikTeslimTest, HataliTekParcaSarkiYineleIleDonmez)
{
    klipKoy();
    kuyrukKur(1);
    baglam.ayar.hataKaldir = false;
    calar->chkSarki_Click(1);
    mediaPlayer.hataliDosyalar = { yol(0) };
    calar->barPlay_ButtonClick(QStringLiteral("play"));
    // Several rounds, so that a repeat which starts only after the clip would show as well.
    for (int i = 0; i < 5; ++i)
        klipBitir();
    EXPECT_EQ(calar->yurutBasligi(), QStringLiteral("Yürüt"));
    EXPECT_LE(mediaPlayer.log.count(QStringLiteral("setUrl:") + yol(0)), 1);
}

TEST_P(MuzikTeslimTest, SarkiYineleIleHataliParcadanSonrakineGecilir)
{
    klipKoy();
    kuyrukKur(3);
    baglam.ayar.hataKaldir = false;
    // After a normal end this option returns to the same track. After a fault that would never get
    // past track 0, so the queue moves on to 1 instead.
    calar->chkSarki_Click(1);
    mediaPlayer.hataliDosyalar = { yol(0) };
    calar->barPlay_ButtonClick(QStringLiteral("play"));
    klipBitir();
    EXPECT_EQ(calar->kuyruk().secili(), 1);
    EXPECT_EQ(mediaPlayer.playState(), MediaPlayer::Playing);
}

TEST_P(MuzikTeslimTest, HataliDosyaKuyruktanKaldirilirKayitKalir)
{
    // The tracks come from a stored playlist, so the queue's entries have rows behind them. That
    // lets the test tell leaving the queue from leaving the playlist.
    const int id = listeEkle(QStringLiteral("liste"), 3);
    baglam.calmaListeId = static_cast<qint16>(id);
    calar->muzikleriYukle(static_cast<qint16>(id));
    baglam.ayar.hataKaldir = true;
    mediaPlayer.hataliDosyalar = { QStringLiteral("/m/liste-0.mp3") };
    calar->barPlay_ButtonClick(QStringLiteral("play"));
    teslimEt();
    ASSERT_EQ(calar->kuyruk().sayi(), 2);
    EXPECT_EQ(calar->kuyruk().parca(0).adi, QStringLiteral("liste-1"));
    // The index stays 0 although the track changed: removing liste-0 moves liste-1 into its place,
    // and moving on as well would skip it.
    EXPECT_EQ(calar->kuyruk().secili(), 0);
    EXPECT_FALSE(calar->calmaListesiDegisti()) << "no change of the user's: the exit asks nothing";
    EXPECT_EQ(mediaPlayer.url(), QStringLiteral("/m/liste-1.mp3")) << "the music goes on";
    EXPECT_EQ(mediaPlayer.playState(), MediaPlayer::Playing);
    EXPECT_EQ(sayi(QStringLiteral("select count(*) from muzikler where listeId=? and silindi=0"), { id }), 3)
        << "a file that cannot be played now keeps its place in the stored playlist";
}

// The track that fails leaves the queue, not the one that staff selected meanwhile; its
// row stays in the playlist, also through a later save, and the exit asks no question.
TEST_P(MuzikTeslimTest, HataliDosyaSecimDegissedeCalanParcaKaldirilir)
{
    const int id = listeEkle(QStringLiteral("liste"), 4);
    baglam.calmaListeId = static_cast<qint16>(id);
    calar->calmaListeleriYukle();
    calar->muzikleriYukle(static_cast<qint16>(id));
    baglam.ayar.hataKaldir = true;
    // Playing and selected track are made to differ: 1 plays, and a later click selects 3.
    // Removing by selection would then drop liste-3, a good file.
    calar->lstSimdi_Click(1);
    calar->barPlay_ButtonClick(QStringLiteral("play"));
    teslimEt();
    ASSERT_EQ(mediaPlayer.url(), QStringLiteral("/m/liste-1.mp3"));

    calar->lstSimdi_Click(3); // a click only selects
    mediaPlayer.hataVer(); // the playing file turns out unreadable (a stick pulled out)
    teslimEt();
    QStringList adlar;
    for (const Parca& p : calar->kuyruk().parcalar())
        adlar << p.adi;
    EXPECT_EQ(adlar, (QStringList { QStringLiteral("liste-0"), QStringLiteral("liste-2"), QStringLiteral("liste-3") }));
    EXPECT_EQ(mediaPlayer.playState(), MediaPlayer::Playing) << "the music goes on";
    EXPECT_FALSE(calar->calmaListesiDegisti()) << "staff changed nothing";

    // A save of the queue keeps the row of the file that could not be played.
    calar->cmdSave_Click(0);
    // The queue holds three tracks but the playlist keeps four rows: the save must not read a
    // track missing because of a fault as one that staff removed.
    EXPECT_EQ(sayi(QStringLiteral("select count(*) from muzikler where listeId=? and silindi=0"), { id }), 4);
    // A track staff removes leaves the playlist.
    calar->lstSimdi_Click(0);
    // The confirmation is answered from the queue, so the answer has to be there before the
    // delete.
    prompts.messageAnswers.push_back(Prompts::Yes);
    calar->cmdDelete_Click();
    calar->cmdSave_Click(0);
    // 4 - 1 = 3: the row of liste-0 is gone, and the next check shows that liste-1, dropped only
    // for its fault, is still there after a second save.
    EXPECT_EQ(sayi(QStringLiteral("select count(*) from muzikler where listeId=? and silindi=0"), { id }), 3);
    EXPECT_EQ(sayi(QStringLiteral("select count(*) from muzikler where adi='liste-1' and silindi=0")), 1);
}

// Rows that point at a folder or at a file that has gone (renamed, or on a stick pulled
// out) are skipped or leave the queue as the faulty-file option says; the stored playlist
// keeps every row, and the music goes on with the file that plays.
TEST_P(MuzikTeslimTest, KlasorVeKayipDosyaSecenegeGoreAtlanirKayitKalir)
{
    klipKoy();
    const QString klasor = ortam.kok() + QStringLiteral("/Müzik");
    QDir().mkpath(klasor);
    const QString iyi = klasor + QStringLiteral("/iyi.mp3");
    // Creates an empty file; the temporary object closes it at the end of the statement.
    QFile(iyi).open(QIODevice::WriteOnly);
    sqlCalistir(QStringLiteral("insert into listeler (listeAdi, listeTipi, silindi) values ('usb', 3, 0)"));
    const int id = sayi(QStringLiteral("select max(ID) from listeler"));
    // The playable file comes last, so the player has to get past the folder and the missing file
    // to reach it.
    for (const QString& yol : { klasor, klasor + QStringLiteral("/adi-degisti.mp3"), iyi })
        sqlCalistir(QStringLiteral("insert into muzikler (listeId, Path, adi, silindi) values (?, ?, ?, 0)"),
            { id, yol, QFileInfo(yol).fileName() });
    calar->calmaListeleriYukle();
    // No path is listed in hataliDosyalar here; the faults are to come from what lies on the disk.
    mediaPlayer.dosyaKontrol = true;

    for (const bool kaldir : { false, true }) {
        SCOPED_TRACE(kaldir ? "remove" : "skip");
        baglam.ayar.hataKaldir = kaldir;
        // Loaded anew in each round, as the option under test changes the queue. The selection
        // goes back to the folder for the same reason.
        calar->muzikleriYukle(static_cast<qint16>(id));
        calar->lstSimdi_Click(0);
        calar->barPlay_ButtonClick(QStringLiteral("play"));
        // Two bad entries need at most two clip ends; the limit keeps a stuck queue from hanging
        // the test.
        for (int i = 0; i < 5 && mediaPlayer.url() != iyi; ++i)
            klipBitir();
        teslimEt();
        EXPECT_EQ(mediaPlayer.url(), iyi);
        EXPECT_EQ(mediaPlayer.playState(), MediaPlayer::Playing);
        // Removing leaves 3 - 2 = 1 track, skipping leaves all three; the stored rows stay at
        // three either way.
        EXPECT_EQ(calar->kuyruk().sayi(), kaldir ? 1 : 3);
        EXPECT_TRUE(prompts.kayitlar.isEmpty()) << "a faulty music file shows no box";
        EXPECT_FALSE(calar->calmaListesiDegisti());
        EXPECT_EQ(sayi(QStringLiteral("select count(*) from muzikler where listeId=? and silindi=0"), { id }), 3);
        // Without the stop, "play" would pause the music in the next round instead of starting it.
        calar->barPlay_ButtonClick(QStringLiteral("stop"));
    }
}

TEST_P(MuzikTeslimTest, HepsiHataliysaKaldirmaKuyruguBosaltirVeDurur)
{
    kuyrukKur(3);
    baglam.ayar.hataKaldir = true;
    for (int i = 0; i < 3; ++i)
        mediaPlayer.hataliDosyalar.insert(yol(i));
    // One press runs through the whole queue: each fault removes the current track and starts the
    // one that moved up, until none is left. No clip is placed, so no clip end has to be simulated
    // in between.
    calar->barPlay_ButtonClick(QStringLiteral("play"));
    teslimEt();
    EXPECT_TRUE(calar->kuyruk().bos());
    EXPECT_FALSE(calar->kuyrukTuslariEtkin());
    EXPECT_EQ(calar->yurutBasligi(), QStringLiteral("Yürüt"));
}

TEST_P(MuzikTeslimTest, AtlamaKlibiCalinamazsaKuyrukYineIlerler)
{
    klipKoy();
    // The queue waits for the clip's end, so a clip that fails must count as ended or the music
    // would stop for good. It must also stay silent, unlike a failed preview on the same player,
    // which shows a message.
    media3.hataliDosyalar = { MuzikCalar::atlamaKlibi() };
    kuyrukKur(2);
    calar->barPlay_ButtonClick(QStringLiteral("play"));
    teslimEt();
    mediaPlayer.bitir();
    teslimEt();
    EXPECT_EQ(calar->kuyruk().secili(), 1);
    EXPECT_EQ(mediaPlayer.url(), yol(1));
    EXPECT_TRUE(prompts.kayitlar.isEmpty()) << "no message and no file dialog for the skip clip";
}

// ---------------------------------------------------------------- volume

TEST_F(MuzikTest, SesBarIkiOynaticiyiVeSlider2yiAyarlar)
{
    QList<int> seviyeler;
    QObject::connect(calar.get(), &MuzikCalar::sesSeviyesiDegisti, [&](int s) { seviyeler << s; });
    // One call sets the level in both players and in the settings kept in memory. The database row
    // is checked only after sesBar_LostFocus().
    calar->sesBarAyarla(35);
    EXPECT_EQ(mediaPlayer.volume(), 35);
    EXPECT_EQ(media3.volume(), 35);
    EXPECT_EQ(baglam.ayar.slider2, 35);
    calar->sesBarAyarla(35);
    EXPECT_EQ(seviyeler, QList<int> { 35 }) << "the same level raises no change, which ends the mirroring";
    calar->sesBar_LostFocus();
    EXPECT_EQ(sayi(QStringLiteral("select sesDuzey from ayarlar")), 35);
}

// ---------------------------------------------------------------- the bell engine's calls

TEST_P(MuzikTeslimTest, TenefusYayiniDevri)
{
    klipKoy();
    // The lists differ in length, so a queue of 4 proves that the broadcast list was loaded, not
    // the active one of 2.
    const int aktif = listeEkle(QStringLiteral("aktif"), 2);
    const int yayin = listeEkle(QStringLiteral("yayin"), 4);
    baglam.calmaListeId = static_cast<qint16>(aktif);
    baglam.calmaListeAdi = QStringLiteral("aktif");
    calar->calmaListeleriYukle();
    calar->muzikleriYukle(static_cast<qint16>(aktif));
    baglam.ayar.chkFadeIn = true;
    // The level that the fade-in has to reach at the end of the test.
    calar->sesBar_Change(20);

    // The music plays when the exit bell's hand-over comes.
    calar->barPlay_ButtonClick(QStringLiteral("play"));
    teslimEt();
    ASSERT_EQ(mediaPlayer.playState(), MediaPlayer::Playing);

    // The engine: load the broadcast playlist, stop the player, set the flag, start.
    calar->muzikleriYukle(static_cast<qint16>(yayin));
    // The player is stopped directly, not through the toolbar. The stop therefore does not count
    // as the user's, and it can look like the end of a track and start the skip clip.
    mediaPlayer.stop();
    calar->yayinIsaretle();
    calar->mediaPlay();
    teslimEt();

    EXPECT_EQ(baglam.calmaListeId, aktif) << "the active playlist stays";
    EXPECT_EQ(calar->kuyruk().sayi(), 4);
    EXPECT_EQ(mediaPlayer.url(), QStringLiteral("/m/yayin-0.mp3"));
    EXPECT_EQ(mediaPlayer.playState(), MediaPlayer::Playing);
    // The fade starts from silence although the level is set to 20; timer4 then raises it.
    EXPECT_EQ(mediaPlayer.volume(), 0);
    EXPECT_TRUE(calar->timer4().isActive());
    EXPECT_FALSE(calar->kullaniciDurdurdu());
    EXPECT_TRUE(baglam.sesAcik);

    // The stop's skip clip ends: it must not jump over the track that just started.
    media3.bitir();
    teslimEt();
    EXPECT_EQ(calar->kuyruk().secili(), 0);
    EXPECT_EQ(mediaPlayer.url(), QStringLiteral("/m/yayin-0.mp3"));

    while (calar->timer4().isActive())
        calar->Timer4_Timer();
    // The ticks are made by hand until the timer stops itself, and it has to stop exactly at the
    // level set before.
    EXPECT_EQ(mediaPlayer.volume(), 20);
}

// A broadcast playlist without tracks: nothing starts and "play" keeps offering "Yürüt".
TEST_P(MuzikTeslimTest, BosYayinListesiDevrindeHicbirSeyCalmaz)
{
    const int bos = listeEkle(QStringLiteral("bos"), 0);
    calar->muzikleriYukle(static_cast<qint16>(bos));
    // The same order of calls as in a full hand-over, so the empty queue alone is what makes the
    // difference.
    mediaPlayer.stop();
    calar->yayinIsaretle();
    calar->mediaPlay();
    teslimEt();
    EXPECT_EQ(calar->yurutBasligi(), QStringLiteral("Yürüt"));
    EXPECT_NE(mediaPlayer.playState(), MediaPlayer::Playing);
    EXPECT_TRUE(mediaPlayer.log.filter(QStringLiteral("setUrl:")).isEmpty());
}

TEST_P(MuzikTeslimTest, ZilIcinDuraklatmaVeDevam)
{
    kuyrukKur(3);
    calar->barPlay_ButtonClick(QStringLiteral("play"));
    teslimEt();
    // The baseline of questions; neither the pause for the bell nor its end may add one.
    const int sorular = zil.soruSayisi;
    // An entry bell pauses the music; its end lets the music go on.
    calar->zilIcinDuraklat();
    teslimEt();
    EXPECT_EQ(mediaPlayer.playState(), MediaPlayer::Paused);
    // Unlike after the user's own pause, the caption stays "Duraklat": for the user the music is
    // still on and merely gives way to the bell.
    EXPECT_EQ(calar->yurutBasligi(), QStringLiteral("Duraklat"));
    calar->zilIcinDevam();
    teslimEt();
    EXPECT_EQ(zil.soruSayisi, sorular) << "no question inside the bell sequence";
    EXPECT_EQ(mediaPlayer.playState(), MediaPlayer::Playing);
    EXPECT_EQ(mediaPlayer.url(), yol(0));
    EXPECT_EQ(calar->yurutBasligi(), QStringLiteral("Duraklat"));
}

TEST_P(MuzikTeslimTest, ZilDurdurunceKuyrukIlerlemez)
{
    // The clip file is there on purpose, so its silence can only come from the stop and not from a
    // missing file.
    klipKoy();
    kuyrukKur(3);
    calar->barPlay_ButtonClick(QStringLiteral("play"));
    teslimEt();
    calar->barPlay_ButtonClick(QStringLiteral("stop"));
    teslimEt();
    EXPECT_EQ(calar->kuyruk().secili(), 0);
    EXPECT_FALSE(klipCalindi());
    EXPECT_EQ(mediaPlayer.playState(), MediaPlayer::Stopped);
}

// ---------------------------------------------------------------- the preview

TEST_P(MuzikTeslimTest, DuraklatilmisMuzikteOnizlemeBitinceSonrakiYuklenir)
{
    kuyrukKur(3);
    calar->barPlay_ButtonClick(QStringLiteral("play"));
    calar->barPlay_ButtonClick(QStringLiteral("play")); // pause
    teslimEt();
    calar->lblPath_Change(QStringLiteral("/m/onizleme.mp3"));
    calar->cmdCal_Click(0);
    teslimEt();
    EXPECT_EQ(media3.url(), QStringLiteral("/m/onizleme.mp3"));
    EXPECT_FALSE(media3.mute()) << "a preview is heard";
    EXPECT_EQ(calar->cmdCalBasligi(), QStringLiteral("Duraklat"));
    // Skip clip and preview share media3. With paused music the end of a preview moves the queue
    // on as the end of a clip does, from 0 to 1, but starts nothing.
    media3.bitir();
    teslimEt();
    EXPECT_EQ(calar->kuyruk().secili(), 1);
    EXPECT_EQ(mediaPlayer.url(), yol(1));
    EXPECT_NE(mediaPlayer.playState(), MediaPlayer::Playing) << "loaded, not started";
    // The preview that played to its end is offered again: "Çal" starts it from its start.
    EXPECT_EQ(calar->cmdCalBasligi(), QStringLiteral("Çal"));
    // Cleared so that the log holds only what the second press loads.
    media3.log.clear();
    calar->cmdCal_Click(0);
    teslimEt();
    EXPECT_EQ(media3.log.filter(QStringLiteral("setUrl:")), QStringList { QStringLiteral("setUrl:/m/onizleme.mp3") });
    EXPECT_EQ(media3.playState(), MediaPlayer::Playing);
}

TEST_P(MuzikTeslimTest, DurmusMuzikteOnizlemeMuzigiBaslatmaz)
{
    kuyrukKur(3);
    calar->lblPath_Change(QStringLiteral("/m/onizleme.mp3"));
    calar->cmdCal_Click(0);
    teslimEt();
    // This press stops the preview before its end. The queue has tracks, so a stop mistaken for a
    // finished clip could load one; the empty URL rules that out.
    calar->cmdCal_Click(1);
    teslimEt();
    EXPECT_EQ(calar->cmdCalBasligi(), QStringLiteral("Çal"));
    EXPECT_FALSE(baglam.sesAcik);
    EXPECT_TRUE(mediaPlayer.url().isEmpty()) << "stopping a preview starts no music";
}

TEST_F(MuzikTest, OnizlemeHatasiMesajVeDosyaSecimi)
{
    media3.hataliDosyalar = { QStringLiteral("/bozuk.mp3") };
    calar->lblPath_Change(QStringLiteral("/bozuk.mp3"));
    calar->cmdCal_Click(0);
    teslimEt();
    const QStringList metinler = prompts.metinler();
    // An empty list must end the test here, because first() and last() below need at least one
    // entry.
    ASSERT_FALSE(metinler.isEmpty());
    EXPECT_EQ(metinler.first(), QStringLiteral("Geçersiz bir dosya adı girdiniz."));
    // The message comes first and the file dialog after it, as the last prompt.
    EXPECT_EQ(prompts.kayitlar.last().tur, QStringLiteral("open"));
    EXPECT_EQ(calar->cmdCalBasligi(), QStringLiteral("Çal"));
}

// Runs each TEST_P above in both delivery modes; teslimAdi puts the mode into the test's name, so
// a failure shows which order of events broke it.
INSTANTIATE_TEST_SUITE_P(Teslim, MuzikTeslimTest, ::testing::Values(Teslim::Icinde, Teslim::Sonra), teslimAdi);
