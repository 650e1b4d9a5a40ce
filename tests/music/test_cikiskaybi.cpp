// Break music whose sound output is lost while it does not play: paused for a bell, for a
// ring by hand, by the user, or under a preview of the add-a-file box. The loss is the
// output's, never the file's: no track is taken for faulty (with "Hatalı dosyaları kaldır"
// on, none leaves the queue), nothing of it sounds while it is meant to be paused, and once
// the output is back the music goes on when the pause ends, in the same break.

#include "muziksayfasi.hpp"
#include "programfolder.hpp"
#include "tenefusortami.hpp"

#include <QAction>
#include <QPushButton>
#include <functional>
#include <string>
#include <tuple>

using namespace dorvale;
using namespace dorvale::test;

namespace {

class CikisKaybi;

struct Kayip {
    const char* ad; // the case's name in the test list
    const char* ne;
    // Pauses the break music; the clock then stands at the pause.
    std::function<void(CikisKaybi&)> duraklat;
    QDateTime olum; // the sound server dies
    QDateTime donus; // and is back
    // What ends the pause (nothing: the program's own step), at `devamAni`.
    std::function<void(CikisKaybi&)> devam;
    QDateTime devamAni;
    // From the pause until `sessizKadar` no music is heard; by `duyulur` it is heard again.
    QDateTime sessizKadar;
    QDateTime duyulur;
    // The track that was paused goes on (else the next one, as after a preview's end).
    bool ayniParca = true;
};

void PrintTo(const Kayip& k, std::ostream* os)
{
    *os << k.ad;
}

using Durum = std::tuple<Kayip, FakeMediaPlayer::Teslim>;

class CikisKaybi : public TenefusOrtami, public ::testing::WithParamInterface<Durum> {
public:
    static std::vector<Kayip> durumlar();

    CikisKaybi()
    {
        ortam.sesleriKopyala();
        for (FakeMediaPlayer* p : { &zil, &muzikCalar, &onizleme })
            p->teslim = std::get<1>(GetParam());
        b.ayar.chkFadeIn = false;
        b.ayar.chkFadeOut = false;
        sureler[MuzikCalar::atlamaKlibi()] = 0.3;
        sureler[programKlasoru() + u"/zil/siren.mp3"_s] = 30;
        sureler[kOnizleme] = 600;
        sqlCalistir(u"delete from muzikler"_s);
        for (const QString& yol : kParcalar) {
            sqlCalistir(u"insert into muzikler (listeId, Path, adi, silindi) values (1, ?, ?, 0)"_s, { yol, yol });
            sureler[yol] = 600;
        }
        calar->optHata_Click(0); // "Hatalı dosyaları kaldır"
    }

    static bool duyuluyor(const FakeMediaPlayer& p)
    {
        return p.playState() == MediaPlayer::Playing && !p.mute() && p.volume() > 0;
    }

    // The music plays on to the teacher bell, paused for the entry bell at 09:05 (its sound
    // 8 s long); the teacher bell comes at 09:05:33.
    void ogretmenZilineKadar()
    {
        b.ayar.chkZil[2] = true;
        b.ayar.chkDevamEt = true;
        b.ayar.txtSure[0] = u"8"_s;
        b.ayar.txtsonra = u"25"_s;
    }

    // "Yürüt" on the music page, the classroom question answered Yes.
    void yurut()
    {
        prompts.messageAnswers.push_back(Prompts::Yes);
        sayfa.barPlayTusu(u"play"_s)->trigger();
    }

    void onizlemeBaslat()
    {
        calar->lblPath_Change(kOnizleme);
        prompts.messageAnswers.push_back(Prompts::Yes);
        sayfa.findChild<QPushButton*>(u"cmdCal0"_s)->click();
        ASSERT_TRUE(duyuluyor(onizleme));
    }

    // The sound output is gone: every player of the music page that holds a sound learns it.
    void cikisKoptu()
    {
        for (FakeMediaPlayer* p : { &muzikCalar, &onizleme }) {
            p->cikisYok = true;
            if (p->playState() == MediaPlayer::Playing || p->playState() == MediaPlayer::Paused)
                p->cikisKoptu();
        }
        olaylar();
    }

    void cikisGeldi()
    {
        muzikCalar.cikisYok = false;
        onizleme.cikisYok = false;
    }

    // The first moment from now to `bitis` at which the break music is heard ("" never).
    std::string ilkDuyulan(const QDateTime& bitis)
    {
        while (clock.now() < bitis) {
            kos(std::min(clock.now().addMSecs(100), bitis));
            if (duyuluyor(muzikCalar))
                return (clock.now().toString(u"HH:mm:ss.zzz "_s) + muzikCalar.url()).toStdString();
        }
        return {};
    }

    QStringList metinler() const
    {
        QStringList l;
        for (const auto& k : prompts.kayitlar)
            l << k.tur + u": "_s + k.metin;
        return l;
    }

    inline static const QString kOnizleme = u"/m/onizleme.mp3"_s;
    inline static const QStringList kParcalar { u"/m/iyi1.mp3"_s, u"/m/iyi2.mp3"_s };
    MuzikSayfasi sayfa { *calar };
};

std::vector<Kayip> CikisKaybi::durumlar()
{
    auto zilIcin = [](CikisKaybi& t) {
        t.ogretmenZilineKadar();
        t.kos(an(9, 5, 0, 500));
        ASSERT_EQ(t.muzikCalar.playState(), MediaPlayer::Paused) << "paused for the entry bell";
    };
    auto elleCalma = [](CikisKaybi& t) {
        t.kos(an(9, 3, 0));
        t.motor->simdiCal(8); // the siren, 30 s
        t.olaylar();
        ASSERT_EQ(t.muzikCalar.playState(), MediaPlayer::Paused) << "paused for the siren";
    };
    auto kullanici = [](CikisKaybi& t) {
        t.kos(an(9, 3, 0));
        t.sayfa.barPlayTusu(u"play"_s)->trigger(); // "Duraklat"
        t.olaylar();
        ASSERT_EQ(t.muzikCalar.playState(), MediaPlayer::Paused);
    };
    auto onizleme = [](CikisKaybi& t) {
        t.kos(an(9, 3, 0));
        t.onizlemeBaslat();
        ASSERT_EQ(t.muzikCalar.playState(), MediaPlayer::Paused) << "paused for the preview";
    };
    auto yurut = [](CikisKaybi& t) { t.yurut(); };
    return {
        { "PausedForABell", "paused for the entry bell; the server dies and is back before the bell ends", zilIcin,
            an(9, 5, 1), an(9, 5, 2), nullptr, {}, an(9, 5, 8), an(9, 5, 10) },
        { "PausedForABellOutputBackLater", "paused for the entry bell; the output is back 3 s after the bell", zilIcin,
            an(9, 5, 1), an(9, 5, 11), nullptr, {}, an(9, 5, 8), an(9, 5, 16) },
        { "PausedForARingByHand", "paused for a siren rung by hand; \"Yürüt\" after it", elleCalma, an(9, 3, 5),
            an(9, 3, 10), yurut, an(9, 3, 40), an(9, 3, 40), an(9, 3, 42) },
        { "PausedByTheUser", "paused by the user; \"Yürüt\" after the output is back", kullanici, an(9, 3, 5),
            an(9, 3, 10), yurut, an(9, 3, 40), an(9, 3, 40), an(9, 3, 42) },
        { "PausedByTheUserOutputBackLater", "paused by the user; \"Yürüt\" while the output is still away", kullanici,
            an(9, 3, 5), an(9, 3, 45), yurut, an(9, 3, 40), an(9, 3, 40), an(9, 3, 50) },
        { "PausedForAPreview", "a preview plays; both players lose the output", onizleme, an(9, 3, 5), an(9, 3, 10),
            nullptr, {}, an(9, 3, 5), an(9, 3, 16), false },
    };
}

TEST_P(CikisKaybi, TheLossIsTheOutputsAndTheBreakMusicComesBack)
{
    const Kayip& k = std::get<0>(GetParam());
    SCOPED_TRACE(k.ne);
    teneffus(QTime(9, 2), 5, QTime(9, 5), 60);
    kos(an(9, 2, 30));
    ASSERT_TRUE(duyuluyor(muzikCalar)) << "the break music plays";
    const QString parca = muzikCalar.url();
    k.duraklat(*this);
    kos(k.olum);
    cikisKoptu();
    kos(k.donus);
    cikisGeldi();
    if (k.devam) {
        EXPECT_EQ(ilkDuyulan(k.devamAni), "") << "heard while paused";
        k.devam(*this);
        olaylar();
    }
    EXPECT_EQ(ilkDuyulan(k.sessizKadar), "") << "heard while paused";
    kos(k.duyulur);
    EXPECT_TRUE(duyuluyor(muzikCalar)) << "no break music at " << k.duyulur.toString(u"HH:mm:ss"_s).toStdString();
    if (k.ayniParca) {
        EXPECT_EQ(muzikCalar.url().toStdString(), parca.toStdString()) << "the paused track goes on, not the next one";
    }
    EXPECT_EQ(calar->kuyruk().sayi(), kParcalar.size()) << "no track left the queue";
    for (const QString& m : metinler())
        EXPECT_FALSE(m.contains(u"Geçersiz"_s) || m.startsWith(u"open"_s)) << m.toStdString();
}

INSTANTIATE_TEST_SUITE_P(KayipTablosu, CikisKaybi,
    ::testing::Combine(::testing::ValuesIn(CikisKaybi::durumlar()),
        ::testing::Values(FakeMediaPlayer::Teslim::Icinde, FakeMediaPlayer::Teslim::Sonra)),
    [](const ::testing::TestParamInfo<Durum>& i) {
        return std::string(std::get<0>(i.param).ad)
            + (std::get<1>(i.param) == FakeMediaPlayer::Teslim::Icinde ? "_Icinde" : "_Sonra");
    });

} // namespace
