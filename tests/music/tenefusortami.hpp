#pragma once

// The break music with the bell engine, as the program composes them: the music player and
// the engine over fake players, every timer of both run in simulated time, one playlist
// "Teneffüs" broadcast in the breaks of a Monday. Tests read the players' volume and state
// as the classrooms hear them.

#include "baglam.hpp"
#include "database.hpp"
#include "fakeclock.hpp"
#include "fakemediaplayer.hpp"
#include "fakeprompts.hpp"
#include "fakeshell.hpp"
#include "fakesystemvolume.hpp"
#include "muzikcalar.hpp"
#include "sanalzaman.hpp"
#include "testortami.hpp"
#include "zilmotoru.hpp"

#include <QCoreApplication>
#include <QHash>
#include <algorithm>
#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace dorvale::test {

using namespace Qt::StringLiterals;

// A moment of the test day (a Monday).
inline QDateTime an(int h, int m, int s, int ms = 0)
{
    return QDateTime(QDate(2026, 12, 14), QTime(h, m, s, ms));
}

struct Ornek {
    QDateTime zaman;
    int ses = 0;
    bool caliyor = false;
};

class TenefusOrtami : public OrtamliTest {
protected:
    TenefusOrtami()
    {
        sqlCalistir(u"insert into ayarlar (calmaId) values (0)"_s);
        b.dersListeId = 1;
        b.ayar.txtSure = { u"32"_s, u"5"_s, u"52"_s, u"42"_s };
        b.ayar.txtsonra = u"40"_s;
        b.ayar.chkSesKontrol = false;
        b.ayar.chkSes = false;
        b.ayar.chkYayin = true;
        b.ayar.chkFadeIn = true;
        b.ayar.chkFadeOut = true;
        b.ayar.chkZil[2] = false;
        zil.zaman = [this] { return clock.now().toMSecsSinceEpoch(); };
        // As the composition root builds them.
        calar = std::make_unique<MuzikCalar>(b, clock, prompts, muzikCalar, onizleme, uretec);
        motor = std::make_unique<ZilMotoru>(b, clock, prompts, shell, ses, zil, *calar, saat);
        motor->calarEkle(muzikCalar);
        motor->calarEkle(onizleme);
        calar->setZilServisi(motor.get());
        calar->setShell(&shell);
        calar->baslangicBitti();
        for (QTimer* t : motor->zamanlayicilar())
            zaman.ekle(t);
        zaman.ekle(&calar->timer4());
        zaman.ekle(&calar->timer5());
        zaman.ekle(&calar->cikisDenemesi());
        ses.dalga = 0x60006000u;
        motor->sesAl();

        // One playlist, broadcast in the breaks.
        sqlCalistir(u"insert into listeler (listeAdi, listeTipi, silindi) values ('Teneffüs', 3, 0)"_s);
        for (int i = 0; i < 3; ++i)
            sqlCalistir(u"insert into muzikler (listeId, Path, adi, silindi) values (1, ?, ?, 0)"_s,
                { u"/m/parca%1.mp3"_s.arg(i), u"parca%1"_s.arg(i) });
        calar->calmaListeleriYukle();
    }

    void zilEkle(const QTime& saat, int ziltip)
    {
        ASSERT_TRUE(sqlCalistir(u"insert into DersCzlg (listeId, gunkod, derskod, saat, ziltip, acik, silindi) "
                                u"values (1, 1, 0, ?, ?, 1, 0)"_s,
            { saat.toString(u"HH:mm"_s), ziltip }));
    }

    // A break: the exit bell at `cikis`, cut after `cikisSuresi` seconds, hands over to the
    // break music; the entry bell at `giris`; the day's last bell ten minutes later (with `sonCikis`). The music level
    // is `seviye`. The clock stands a few seconds before the exit bell.
    void teneffus(const QTime& cikis, int cikisSuresi, const QTime& giris, int seviye, bool sonCikis = true)
    {
        sqlCalistir(u"delete from DersCzlg"_s);
        b.ayar.txtSure[1] = QString::number(cikisSuresi);
        calar->sesBar_Change(seviye);
        zilEkle(cikis, DersCikis);
        zilEkle(giris, DersGiris);
        if (sonCikis)
            zilEkle(giris.addSecs(600), DersCikis);
        clock.set(QDateTime(an(0, 0, 0).date(), cikis.addSecs(-5)));
        motor->uyari();
    }

    // Runs the event loop's share: held player events and posted continuations.
    void olaylar()
    {
        for (int i = 0; i < 4; ++i) {
            zil.teslimEt();
            muzikCalar.teslimEt();
            onizleme.teslimEt();
            QCoreApplication::sendPostedEvents();
        }
    }

    // Runs every timer until `bitis`; the sound gate runs from the window's load. With track
    // lengths given (`sureler`), the players' sources end when they have played that long.
    void kos(const QDateTime& bitis)
    {
        if (!motor->timer2().isActive()) {
            motor->sesKapisiniBaslat();
            const QTime t = clock.now().time();
            QDateTime ilk(clock.now().date(), QTime(t.hour(), t.minute(), t.second(), 730));
            if (ilk <= clock.now())
                ilk = ilk.addSecs(1);
            zaman.sonrakiniKur(&motor->timer2(), ilk);
        }
        if (sureler.isEmpty()) {
            zaman.kos(bitis);
            return;
        }
        while (clock.now() < bitis) {
            zaman.kos(std::min(clock.now().addMSecs(kSureAdimi), bitis));
            sureleriIsle();
        }
    }

    // How long each source plays before it ends by itself, in seconds (none given: it plays
    // on). The players count the time they were playing, as a real one does.
    QHash<QString, double> sureler;

    void sureleriIsle()
    {
        const qint64 simdi = zaman.mono();
        for (auto& [p, c] : calinan) {
            const qint64 gecen = simdi - c.son;
            c.son = simdi;
            if (p->url() != c.url) {
                c.url = p->url();
                c.ms = 0;
            }
            if (p->playState() != MediaPlayer::Playing) {
                if (p->playState() != MediaPlayer::Paused)
                    c.ms = 0;
                continue;
            }
            c.ms += gecen;
            const double sure = sureler.value(c.url, 0);
            if (sure > 0 && c.ms >= sure * 1000) {
                c.ms = 0;
                p->bitir();
                olaylar();
            }
        }
    }

    // Runs until `bitis`, noting the music as heard every 100 ms.
    std::vector<Ornek> dinle(const QDateTime& bitis)
    {
        std::vector<Ornek> l;
        while (clock.now() < bitis) {
            kos(std::min(clock.now().addMSecs(100), bitis));
            l.push_back({ clock.now(), muzikCalar.volume(), muzikCalar.playState() == MediaPlayer::Playing });
        }
        return l;
    }

    bool cikisAcik() const { return ses.dalga != 0; }

    struct Calinan {
        QString url;
        qint64 ms = 0; // played of the source
        qint64 son = 0; // when last counted (simulated monotonic ms)
    };
    static constexpr int kSureAdimi = 100;

    Baglam b;
    FakeClock clock { an(8, 0, 0) };
    FakePrompts prompts;
    FakeShell shell;
    FakeSystemVolume ses;
    FakeMediaPlayer zil, muzikCalar, onizleme;
    SaatServisi saat;
    std::mt19937 uretec { 7 };
    std::unique_ptr<MuzikCalar> calar;
    std::unique_ptr<ZilMotoru> motor;
    SanalZaman zaman { clock, [this] { olaylar(); } };
    std::vector<std::pair<FakeMediaPlayer*, Calinan>> calinan { { &zil, {} }, { &muzikCalar, {} }, { &onizleme, {} } };
};

} // namespace dorvale::test
