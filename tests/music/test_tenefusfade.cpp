// The break music's fades with the bell engine, as the program composes them: the music
// player and the engine over fake players, every timer of both run in simulated time. What is
// checked is the music player's volume as the classrooms hear it: heard through the break,
// silent at the second the break ends (the entry bell, or the teacher bell the music plays on
// to), and a playlist load from the music page ends the break music for good.

#include "muziksayfasi.hpp"
#include "muziktest.hpp"
#include "tenefusortami.hpp"

#include <QAction>
#include <QListWidget>

using namespace Qt::StringLiterals;
using namespace dorvale;
using namespace dorvale::test;

namespace {

class TenefusFade : public TenefusOrtami { };

// What the classrooms hear of the break music from `l`, which ends at the moment the music
// is to be silent: from a second after it starts to a second and a half before that moment.
struct Duyulan {
    int tepe = 0; // the loudest
    std::string sessiz; // the first moment it was silent or stopped ("" never)
    std::string yeniden; // the first moment it rose again after it had begun to fall ("" never)
    int son = -1; // the volume at the end of `l`
};

Duyulan duyulan(const std::vector<Ornek>& l)
{
    Duyulan d;
    const auto bas = std::find_if(l.begin(), l.end(), [](const Ornek& o) { return o.caliyor; });
    if (bas == l.end()) {
        d.sessiz = "throughout";
        return d;
    }
    const QDateTime basZamani = bas->zaman;
    const QDateTime sonZamani = l.back().zaman;
    bool iniyor = false;
    int onceki = 0;
    for (auto o = bas; o != l.end(); ++o) {
        if (o->zaman < basZamani.addSecs(1) || o->zaman > sonZamani.addMSecs(-1500))
            continue;
        const std::string an = o->zaman.toString(u"HH:mm:ss.zzz"_s).toStdString();
        if ((!o->caliyor || o->ses == 0) && d.sessiz.empty())
            d.sessiz = an;
        if (o->ses < onceki)
            iniyor = true;
        else if (iniyor && o->ses > onceki && d.yeniden.empty())
            d.yeniden = an;
        d.tepe = std::max(d.tepe, o->ses);
        onceki = o->ses;
    }
    d.son = l.back().ses;
    return d;
}

// The fade-out takes over from the fade-in and is silent at the entry bell's second; in a
// break too short for both the music rises, falls and is never silent for the whole break.
TEST_F(TenefusFade, BreakMusicIsHeardThroughTheBreakAndSilentAtTheEntryBell)
{
    struct Durum {
        const char* ne;
        int seviye;
        int cikisSuresi; // the exit bell's play length: the music starts then
        int girisDakikasi;
        bool fadeIn;
        int enAzTepe; // the lowest peak expected
    } durumlar[] = {
        { "long break, both fades", 40, 5, 4, true, 40 },
        { "too short for both fades", 90, 5, 3, true, 33 },
        { "fade-out only", 60, 5, 3, false, 52 },
        { "ten seconds of music", 50, 50, 3, true, 5 },
    };
    int h = 8;
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ne);
        ++h;
        b.ayar.chkFadeIn = d.fadeIn;
        const QTime giris(h, d.girisDakikasi);
        teneffus(QTime(h, 2), d.cikisSuresi, giris, d.seviye);
        const QDateTime bitis(clock.now().date(), giris);
        const Duyulan duy = duyulan(dinle(bitis.addMSecs(-1)));
        EXPECT_EQ(duy.sessiz, "") << "silent in the break";
        EXPECT_EQ(duy.yeniden, "") << "rose again while fading out";
        EXPECT_EQ(duy.son, 0) << "heard at the entry bell's second";
        EXPECT_GE(duy.tepe, d.enAzTepe);
        EXPECT_LE(duy.tepe, d.seviye);
        kos(bitis.addSecs(1));
        EXPECT_NE(muzikCalar.playState(), MediaPlayer::Playing) << "the entry bell ends the break";
        ASSERT_TRUE(zil.url().endsWith(u"giris.mp3"_s)) << zil.url().toStdString();
    }
}

// Music started by hand in the middle of a fade-out rises and falls with it, silent at the
// bell; after the bell music started by hand plays at the level, with no fade.
TEST_F(TenefusFade, MusicStartedByHandInTheBreakRisesAndFallsWithTheFade)
{
    teneffus(QTime(9, 2), 5, QTime(9, 5), 90);
    kos(an(9, 4, 0));
    ASSERT_EQ(muzikCalar.playState(), MediaPlayer::Playing);
    ASSERT_TRUE(calar->tenefusYayini());
    ASSERT_GT(muzikCalar.volume(), 0);

    calar->barPlay_ButtonClick(u"stop"_s);
    prompts.messageAnswers.push_back(Prompts::Yes); // the classroom question
    calar->barPlay_ButtonClick(u"play"_s);
    const Duyulan duy = duyulan(dinle(an(9, 4, 59, 999)));
    EXPECT_GE(duy.tepe, 35) << "the fade-in and the fade-out fought";
    EXPECT_EQ(duy.sessiz, "") << "silent in the break";
    EXPECT_EQ(duy.yeniden, "");
    EXPECT_EQ(duy.son, 0) << "heard at the entry bell's second";

    kos(an(9, 5, 10));
    ASSERT_NE(muzikCalar.playState(), MediaPlayer::Playing);
    prompts.messageAnswers.push_back(Prompts::Yes);
    calar->barPlay_ButtonClick(u"play"_s);
    for (const Ornek& o : dinle(an(9, 6, 30))) {
        ASSERT_TRUE(o.caliyor);
        ASSERT_EQ(o.ses, 90) << o.zaman.toString(u"HH:mm:ss.zzz"_s).toStdString();
    }
}

// With "Öğretmen ziline kadar çal" the music plays on through the entry bell (paused while
// it sounds) to the teacher bell: the fade-out is timed to the teacher bell's second, so a
// teacher bell soon after the entry bell finds the music silent, not loud.
TEST_F(TenefusFade, FadeOutReachesSilenceAtTheTeacherBell)
{
    b.ayar.chkZil[2] = true;
    b.ayar.chkDevamEt = true;
    b.ayar.txtSure[0] = u"5"_s;
    b.ayar.txtsonra = u"5"_s;
    teneffus(QTime(9, 1), 5, QTime(9, 3), 60);
    const QDateTime ogretmen = an(9, 3, 10); // entry + play length + delay

    const std::vector<Ornek> l = dinle(an(9, 2, 59, 900));
    EXPECT_EQ(std::max_element(l.begin(), l.end(), [](auto& x, auto& y) { return x.ses < y.ses; })->ses, 60)
        << "the music reached its level in the break";
    EXPECT_GT(muzikCalar.volume(), 0);
    EXPECT_LE(muzikCalar.volume(), 11) << "the fade-out is on its way to the teacher bell";

    kos(an(9, 3, 0, 500));
    ASSERT_TRUE(zil.url().endsWith(u"giris.mp3"_s));
    ASSERT_EQ(muzikCalar.playState(), MediaPlayer::Paused) << "paused for the entry bell";
    kos(an(9, 3, 6, 500));
    ASSERT_EQ(muzikCalar.playState(), MediaPlayer::Playing) << "resumed after the entry bell";
    EXPECT_GT(muzikCalar.volume(), 0) << "heard again after the entry bell";
    const Duyulan duy = duyulan(dinle(ogretmen.addMSecs(-1)));
    EXPECT_EQ(duy.sessiz, "") << "silent before the teacher bell";
    EXPECT_EQ(duy.son, 0) << "heard at the teacher bell's second";
    kos(ogretmen.addSecs(1));
    EXPECT_TRUE(zil.url().endsWith(u"ogretmen.mp3"_s)) << zil.url().toStdString();
    EXPECT_NE(muzikCalar.playState(), MediaPlayer::Playing);
}

// "Çalma Listesini Yükle" on the music page, pressed as the staff do: a playlist chosen, then
// the load key.
class ListeYukleme : public TenefusFade {
protected:
    ListeYukleme()
    {
        QObject::connect(&muzikCalar, &MediaPlayer::playStateChange, [this](int d) { durumlar << d; });
    }
    void yukle()
    {
        sayfa.lstPlay()->setCurrentRow(0);
        sayfa.tbarZilLstTusu(u"yukle"_s)->trigger();
    }
    MuzikSayfasi sayfa { *calar };
    QList<int> durumlar;
};

// A load in a break ends the break music: the player stops (Stopped is heard, so the sound
// gate closes), and music started by hand afterwards plays at its level without the break's
// fades.
TEST_F(ListeYukleme, InABreakItEndsTheBreakMusic)
{
    teneffus(QTime(9, 2), 5, QTime(9, 5), 60);
    kos(an(9, 3, 0));
    ASSERT_EQ(muzikCalar.playState(), MediaPlayer::Playing);
    ASSERT_TRUE(calar->tenefusYayini());
    ASSERT_TRUE(cikisAcik());

    durumlar.clear();
    yukle();
    EXPECT_EQ(durumlar, QList<int> { MediaPlayer::Stopped });
    EXPECT_FALSE(calar->tenefusYayini()) << "the break broadcast is over";
    EXPECT_EQ(calar->yurutBasligi(), u"Yürüt"_s);
    kos(an(9, 3, 2));
    EXPECT_FALSE(cikisAcik());

    prompts.messageAnswers.push_back(Prompts::Yes); // the classroom question
    calar->barPlay_ButtonClick(u"play"_s);
    for (const Ornek& o : dinle(an(9, 4, 59, 999))) {
        ASSERT_TRUE(o.caliyor);
        ASSERT_EQ(o.ses, 60) << "a break fade at " << o.zaman.toString(u"HH:mm:ss.zzz"_s).toStdString();
    }
}

// After the day's last bell no tick runs: the load's Stopped is what closes the sound gate.
TEST_F(ListeYukleme, AfterTheDaysLastBellItClosesTheGate)
{
    teneffus(QTime(9, 2), 5, QTime(9, 5), 60);
    kos(an(9, 15, 10));
    ASSERT_FALSE(motor->zilVar());
    ASSERT_FALSE(cikisAcik());
    calar->barPlay_ButtonClick(u"play"_s);
    kos(an(9, 15, 13));
    ASSERT_EQ(muzikCalar.playState(), MediaPlayer::Playing);
    ASSERT_TRUE(cikisAcik());

    durumlar.clear();
    yukle();
    EXPECT_EQ(durumlar, QList<int> { MediaPlayer::Stopped });
    kos(an(9, 15, 16));
    EXPECT_NE(muzikCalar.playState(), MediaPlayer::Playing);
    EXPECT_FALSE(b.sesAcik);
    EXPECT_FALSE(cikisAcik()) << "the PC's output stays open in silence";
}

} // namespace

// ---------------------------------------------------------------- the fades alone

TEST_F(MuzikTest, FadeInSifirdanSeviyeyeTamOturur)
{
    kuyrukKur(2);
    baglam.ayar.chkFadeIn = true;
    calar->yayinIsaretle();
    calar->sesBar_Change(40);
    calar->mediaPlay();
    EXPECT_EQ(mediaPlayer.volume(), 0);
    ASSERT_TRUE(calar->timer4().isActive());
    EXPECT_EQ(calar->timer4().interval(), 500);
    int tik = 0;
    while (calar->timer4().isActive() && tik < 200) {
        calar->Timer4_Timer();
        ++tik;
    }
    EXPECT_EQ(tik, 40) << "40 ticks of 500 ms: 20 seconds";
    EXPECT_EQ(mediaPlayer.volume(), 40);
}

TEST_F(MuzikTest, FadeInYalnizcaTenefusYayinindaVeSecenekAcikken)
{
    kuyrukKur(2);
    calar->sesBar_Change(60);
    baglam.ayar.chkFadeIn = true;
    calar->mediaPlay();
    EXPECT_FALSE(calar->timer4().isActive());
    EXPECT_EQ(mediaPlayer.volume(), 60);
}

TEST_F(MuzikTest, FadeInHedefSifirsaSesAcilmaz)
{
    kuyrukKur(1);
    baglam.ayar.chkFadeIn = true;
    calar->yayinIsaretle();
    calar->sesBar_Change(0);
    calar->mediaPlay();
    calar->Timer4_Timer();
    EXPECT_FALSE(calar->timer4().isActive());
    EXPECT_EQ(mediaPlayer.volume(), 0);
}

// The fade-out goes down one step a second: silent as many seconds later as the volume was
// high, whatever the phase of its ticks.
TEST_F(MuzikTest, FadeOutSifiraIner)
{
    calar->sesBar_Change(7);
    clock.advanceMs(300);
    calar->fadeOutBaslat();
    EXPECT_TRUE(calar->fadeOutAktif());
    QList<int> sesler;
    for (int tik = 1; tik <= 16; ++tik) {
        clock.advanceMs(500);
        calar->Timer5_Timer();
        sesler << mediaPlayer.volume();
    }
    EXPECT_EQ(sesler, (QList<int> { 6, 6, 5, 5, 4, 4, 3, 3, 2, 2, 1, 1, 0, 0, 0, 0 }));
    EXPECT_FALSE(calar->fadeOutAktif());
}

TEST_F(MuzikTest, FadeOutSifirdaIlkTiktaDurur)
{
    calar->sesBar_Change(0);
    calar->fadeOutBaslat();
    calar->Timer5_Timer();
    EXPECT_FALSE(calar->fadeOutAktif());
    EXPECT_EQ(mediaPlayer.volume(), 0);
}

TEST_F(MuzikTest, FadeOuttanSonraElleBaslatmaSeviyedenCalar)
{
    kuyrukKur(2);
    calar->sesBar_Change(30);
    calar->mediaPlay();
    calar->fadeOutBaslat();
    while (calar->fadeOutAktif()) {
        clock.advanceMs(500);
        calar->Timer5_Timer();
    }
    EXPECT_EQ(mediaPlayer.volume(), 0);
    calar->barPlay_ButtonClick(QStringLiteral("stop"));
    calar->barPlay_ButtonClick(QStringLiteral("play"));
    EXPECT_EQ(mediaPlayer.volume(), 30);
}

// A fade-out leaves the music player at 0: a resume by the user and a preview are heard
// at the music level.
TEST_P(MuzikTeslimTest, FadeOuttanSonraDevamVeOnizlemeSeviyedenCalar)
{
    kuyrukKur(2);
    calar->sesBar_Change(30);
    const auto sessizeKadarSol = [this] {
        calar->fadeOutBaslat();
        while (calar->fadeOutAktif()) {
            clock.advanceMs(500);
            calar->Timer5_Timer();
        }
        ASSERT_EQ(mediaPlayer.volume(), 0);
    };
    calar->barPlay_ButtonClick(QStringLiteral("play"));
    calar->barPlay_ButtonClick(QStringLiteral("play")); // pause
    teslimEt();
    sessizeKadarSol();
    calar->barPlay_ButtonClick(QStringLiteral("play")); // resume
    teslimEt();
    EXPECT_EQ(mediaPlayer.playState(), MediaPlayer::Playing);
    EXPECT_EQ(mediaPlayer.volume(), 30);

    sessizeKadarSol();
    calar->lblPath_Change(QStringLiteral("/m/onizleme.mp3"));
    calar->cmdCal_Click(0);
    teslimEt();
    EXPECT_EQ(media3.url(), QStringLiteral("/m/onizleme.mp3"));
    EXPECT_FALSE(media3.mute());
    EXPECT_EQ(media3.volume(), 30);
}
