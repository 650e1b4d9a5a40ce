// The ways a break ends, each as a school meets it, on the bell engine with the music page:
// from a second after the entry second (or after the teacher bell the music plays on to) to
// the next exit bell, nothing of the music page is heard, whatever the music or a preview was
// doing when the break ended. Heard means a player of the page playing, not muted, above 0.

#include "muziksayfasi.hpp"
#include "programfolder.hpp"
#include "tenefusortami.hpp"

#include <QAction>
#include <QListWidget>
#include <QPushButton>
#include <functional>
#include <string>

using namespace dorvale;
using namespace dorvale::test;

namespace {

class TenefusSonu;

struct Yol {
    const char* ad; // the case's name in the test list
    const char* ne;
    // Sets the case up and runs it from a few seconds before the exit bell at 09:02; returns
    // the moment from which nothing may be heard.
    std::function<QDateTime(TenefusSonu&)> calis;
    bool sonCikis = true; // an exit bell at 09:15 (else the entry bell is the day's last)
};

void PrintTo(const Yol& y, std::ostream* os)
{
    *os << y.ad;
}

class TenefusSonu : public TenefusOrtami, public ::testing::WithParamInterface<Yol> {
public:
    static std::vector<Yol> yollar();

protected:
    TenefusSonu()
    {
        ortam.sesleriKopyala(); // the skip clip between two tracks
        b.ayar.chkFadeIn = false;
        b.ayar.chkFadeOut = false;
        sureler[MuzikCalar::atlamaKlibi()] = 0.3; // with the player's start
        sureler[programKlasoru() + u"/zil/siren.mp3"_s] = 30;
        sureler[kOnizleme] = 600;
    }

    void parcalar(const QList<QPair<QString, double>>& l)
    {
        sqlCalistir(u"delete from muzikler"_s);
        for (const auto& [yol, sure] : l) {
            sqlCalistir(u"insert into muzikler (listeId, Path, adi, silindi) values (1, ?, ?, 0)"_s, { yol, yol });
            if (sure > 0)
                sureler[yol] = sure;
            else
                muzikCalar.hataliDosyalar.insert(yol);
        }
    }

    // Two good tracks, each longer than the break.
    void duzListe() { parcalar({ { u"/m/iyi1.mp3"_s, 600 }, { u"/m/iyi2.mp3"_s, 600 } }); }

    // A good track that ends at 09:04:55 when the break music starts at 09:02:05, a hundred
    // missing files skipped one by one ("Hatalı dosyaları atla"), then a good track: the
    // queue is between two tracks at the entry second.
    void araliListe()
    {
        calar->optHata_Click(1);
        QList<QPair<QString, double>> l { { u"/m/iyi1.mp3"_s, 170 } };
        for (int i = 0; i < 100; ++i)
            l.append({ u"/m/yok%1.mp3"_s.arg(i), 0 });
        l.append({ u"/m/iyi2.mp3"_s, 600 });
        parcalar(l);
    }

    // The queue is between two tracks at `t`.
    void parcaArasinda(const QDateTime& t)
    {
        kos(t);
        EXPECT_NE(muzikCalar.playState(), MediaPlayer::Playing)
            << muzikCalar.url().toStdString() << " plays at " << t.toString(u"HH:mm:ss.zzz"_s).toStdString();
    }

    static bool duyuluyor(const FakeMediaPlayer& p)
    {
        return p.playState() == MediaPlayer::Playing && !p.mute() && p.volume() > 0;
    }

    // The break music is heard at `t`.
    void muzikDuyulur(const QDateTime& t)
    {
        kos(t);
        EXPECT_TRUE(duyuluyor(muzikCalar)) << "no break music at " << t.toString(u"HH:mm:ss"_s).toStdString();
    }

    // "Çal" of the add-a-file box on the music page, the classroom question answered Yes.
    void onizlemeBaslat()
    {
        calar->lblPath_Change(kOnizleme);
        prompts.messageAnswers.push_back(Prompts::Yes);
        sayfa.findChild<QPushButton*>(u"cmdCal0"_s)->click();
        EXPECT_TRUE(duyuluyor(onizleme));
    }

    void ogretmenZilineKadar()
    {
        b.ayar.chkZil[2] = true;
        b.ayar.chkDevamEt = true;
        b.ayar.txtSure[0] = u"5"_s;
        b.ayar.txtsonra = u"5"_s; // the teacher bell at 09:05:10
    }

    // The first moment from `bas` to `bitis` at which a player of the music page is heard,
    // with what it plays ("" never).
    std::string ilkDuyulan(const QDateTime& bas, const QDateTime& bitis)
    {
        kos(bas);
        while (clock.now() < bitis) {
            kos(std::min(clock.now().addMSecs(100), bitis));
            for (const FakeMediaPlayer* p : { &muzikCalar, &onizleme })
                if (duyuluyor(*p))
                    return (clock.now().toString(u"HH:mm:ss.zzz "_s) + p->url()).toStdString();
        }
        return {};
    }

    inline static const QString kOnizleme = u"/m/onizleme.mp3"_s;
    MuzikSayfasi sayfa { *calar };
};

std::vector<Yol> TenefusSonu::yollar()
{
    const QDateTime giris1 = an(9, 5, 1);
    return {
        { "EntrySoundUntickedBetweenTwoTracks",
            "the entry bell's sound unticked, the queue skipping faulty files at the entry second",
            [giris1](TenefusSonu& t) {
                t.araliListe();
                t.b.ayar.chkZil[0] = false;
                t.muzikDuyulur(an(9, 4, 0));
                t.parcaArasinda(an(9, 4, 59, 900));
                return giris1;
            } },
        { "EntrySoundUntickedPlaying", "the entry bell's sound unticked, the music playing",
            [giris1](TenefusSonu& t) {
                t.duzListe();
                t.b.ayar.chkZil[0] = false;
                t.muzikDuyulur(an(9, 4, 0));
                return giris1;
            } },
        { "EntryBellRingsBetweenTwoTracks", "the entry bell rings while the queue skips faulty files",
            [giris1](TenefusSonu& t) {
                t.araliListe();
                t.muzikDuyulur(an(9, 4, 0));
                return giris1;
            } },
        { "EntryBellDroppedUnderARingByHand",
            "a siren rung by hand at 09:04:58 drops the entry bell, the queue between two tracks",
            [giris1](TenefusSonu& t) {
                t.araliListe();
                t.muzikDuyulur(an(9, 4, 0));
                t.kos(an(9, 4, 58));
                t.motor->simdiCal(8);
                return giris1;
            } },
        { "EntryBellRungByHand", "the entry bell rung by hand at 09:04:58, the scheduled one dropped",
            [giris1](TenefusSonu& t) {
                t.duzListe();
                t.muzikDuyulur(an(9, 4, 58));
                t.motor->simdiCal(0);
                return giris1;
            } },
        { "PreviewStartedInTheBreak", "\"Çal\" on the music page at 09:04:30, the entry bell rings",
            [giris1](TenefusSonu& t) {
                t.duzListe();
                t.muzikDuyulur(an(9, 4, 30));
                t.onizlemeBaslat();
                return giris1;
            } },
        { "PreviewEntrySoundUnticked", "\"Çal\" on the music page at 09:04:30, the entry bell's sound unticked",
            [giris1](TenefusSonu& t) {
                t.duzListe();
                t.b.ayar.chkZil[0] = false;
                t.muzikDuyulur(an(9, 4, 30));
                t.onizlemeBaslat();
                return giris1;
            } },
        { "ProgramStoppedAcrossTheEntrySecond",
            "the program stands still from 09:04:58 for 10 s, the queue between two tracks",
            [](TenefusSonu& t) {
                t.araliListe();
                t.muzikDuyulur(an(9, 4, 0));
                t.parcaArasinda(an(9, 4, 58));
                t.zaman.durakla(10000);
                return t.clock.now().addSecs(1);
            } },
        { "ClockJumpsPastTheEntrySecond", "the clock jumps from 09:04:58 to 09:06:00, the queue between two tracks",
            [](TenefusSonu& t) {
                t.araliListe();
                t.muzikDuyulur(an(9, 4, 0));
                t.parcaArasinda(an(9, 4, 58));
                t.clock.set(an(9, 6, 0));
                return an(9, 6, 1);
            } },
        { "EntryBellIsTheDaysLastBell", "the entry bell, its sound unticked, is the day's last bell",
            [giris1](TenefusSonu& t) {
                t.araliListe();
                t.b.ayar.chkZil[0] = false;
                t.muzikDuyulur(an(9, 4, 0));
                return giris1;
            },
            false },
        { "TimetableReloadFindsALesson",
            "a timetable saved at 09:04:57 puts the entry bell at 09:04: the lesson has begun",
            [](TenefusSonu& t) {
                t.araliListe();
                t.muzikDuyulur(an(9, 4, 0));
                t.kos(an(9, 4, 57));
                sqlCalistir(u"update DersCzlg set saat='09:04' where ziltip=1"_s);
                t.motor->uyari();
                return an(9, 4, 58);
            } },
        { "SettingsReloadInTheEntrySecond", "a settings save rebuilds the list at 09:04:59.8, the entry sound unticked",
            [giris1](TenefusSonu& t) {
                t.araliListe();
                t.b.ayar.chkZil[0] = false;
                t.muzikDuyulur(an(9, 4, 0));
                t.kos(an(9, 4, 59, 800));
                t.motor->uyari();
                return giris1;
            } },
        { "PlaylistLoadedInTheBreak", "\"Çalma Listesini Yükle\" pressed at 09:04:00",
            [giris1](TenefusSonu& t) {
                t.duzListe();
                t.muzikDuyulur(an(9, 4, 0));
                t.sayfa.lstPlay()->setCurrentRow(0);
                t.sayfa.tbarZilLstTusu(u"yukle"_s)->trigger();
                return giris1;
            } },
        { "MusicStartedByHandInTheBreak",
            "no broadcast; music started by hand at 09:02:10, the queue between two tracks, the entry sound unticked",
            [giris1](TenefusSonu& t) {
                t.araliListe();
                t.b.ayar.chkYayin = false;
                t.b.ayar.chkZil[0] = false;
                t.kos(an(9, 2, 10));
                t.sayfa.lstPlay()->setCurrentRow(0);
                t.sayfa.tbarZilLstTusu(u"yukle"_s)->trigger();
                t.prompts.messageAnswers.push_back(Prompts::Yes);
                t.sayfa.barPlayTusu(u"play"_s)->trigger();
                t.muzikDuyulur(an(9, 4, 0));
                return giris1;
            } },
        { "TeacherBellAfterAStall",
            "music plays on to the teacher bell at 09:05:10; the program stands still 74 s across it",
            [](TenefusSonu& t) {
                t.ogretmenZilineKadar();
                t.duzListe();
                t.muzikDuyulur(an(9, 5, 5, 500));
                t.zaman.durakla(74000);
                return t.clock.now().addSecs(1);
            } },
        { "TeacherBellDroppedUnderARingByHand",
            "music plays on to the teacher bell at 09:05:10, dropped under a siren rung by hand at 09:05:08",
            [](TenefusSonu& t) {
                t.ogretmenZilineKadar();
                t.duzListe();
                t.muzikDuyulur(an(9, 5, 7));
                t.motor->simdiCal(8);
                return an(9, 5, 11);
            } },
        { "TeacherBellPreviewInTheBreak", "music plays on to the teacher bell; \"Çal\" at 09:04:30",
            [](TenefusSonu& t) {
                t.ogretmenZilineKadar();
                t.duzListe();
                t.muzikDuyulur(an(9, 4, 30));
                t.onizlemeBaslat();
                return an(9, 5, 11);
            } },
    };
}

TEST_P(TenefusSonu, NothingOfTheMusicPageIsHeardInTheLesson)
{
    const Yol& y = GetParam();
    SCOPED_TRACE(y.ne);
    teneffus(QTime(9, 2), 5, QTime(9, 5), 60, y.sonCikis);
    const QDateTime sessiz = y.calis(*this);
    EXPECT_EQ(ilkDuyulan(sessiz, an(9, 14, 59)), "") << "heard in the lesson";
}

INSTANTIATE_TEST_SUITE_P(YollarTablosu, TenefusSonu, ::testing::ValuesIn(TenefusSonu::yollar()),
    [](const ::testing::TestParamInfo<Yol>& i) { return std::string(i.param.ad); });

} // namespace
