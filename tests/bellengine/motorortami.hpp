#pragma once

// A bell engine over the fake platform, a fresh database and a music player stand-in.

#include "database.hpp"
#include "fakeclock.hpp"
#include "fakemediaplayer.hpp"
#include "fakeprompts.hpp"
#include "fakeshell.hpp"
#include "fakesystemvolume.hpp"
#include "sanalzaman.hpp"
#include "testortami.hpp"
#include "zilmotoru.hpp"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <utility>

// Readable QStrings in test messages.
inline std::ostream& operator<<(std::ostream& os, const QString& s)
{
    return os << s.toStdString();
}
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace dorvale::test {

// A moment of the engine tests' day (a Monday), a few ms past the second as a tick would be.
inline QDateTime an(int h, int m, int s, int ms = 5)
{
    return QDateTime(QDate(2026, 12, 14), QTime(h, m, s, ms));
}

class KayitliSaat final : public SaatServisi {
public:
    QString simdiki, sonraki, kalan;
    void simdikiSaat(const QString& s) override { simdiki = s; }
    void sonrakiZil(const QString& s) override { sonraki = s; }
    void kalanSure(const QString& s) override { kalan = s; }
};

// The break-music player as the engine sees it: its toolbar keys, its playlists and its fades.
class KayitliMuzik final : public MuzikServisi {
public:
    FakeMediaPlayer oynatici { FakeMediaPlayer::Teslim::Icinde };
    QStringList tuslar;
    QList<QPair<QString, int>> listeler;
    int secili = -1;
    int yuklenen = -1;
    int yayinSayisi = 0;
    int fadeOutSayisi = 0;
    bool fadeOut = false;
    bool zilIcin = false;
    bool elleIcin = false;
    // The break's broadcast: the hand-over starts it, a bell or the break's end ends it.
    bool yayin = false;

    KayitliMuzik() { oynatici.setAutoStart(false); }
    QList<QPair<QString, int>> calmaListeleri() const override { return listeler; }
    void muzikleriYukle(qint16 id) override { yuklenen = id; }
    void barPlay_ButtonClick(const QString& key) override
    {
        tuslar << key;
        if (key == QStringLiteral("stop"))
            oynatici.stop();
        else if (key == QStringLiteral("play"))
            oynatici.play();
    }
    // As the music page's play key: pauses playing music, resumes paused music, else
    // starts the queue.
    void mediaPlay()
    {
        if (oynatici.playState() == MediaPlayer::Playing) {
            oynatici.pause();
            return;
        }
        if (oynatici.playState() == MediaPlayer::Paused) {
            oynatici.play();
            return;
        }
        oynatici.setUrl(QStringLiteral("/muzik/parca.mp3"));
        oynatici.play();
    }
    // The hand-over loads the playlist and starts it as the break's broadcast.
    void yayiniBaslat(qint16 id) override
    {
        yuklenen = id;
        oynatici.stop();
        ++yayinSayisi;
        yayin = true;
        mediaPlay();
    }
    bool muzikCaliyor() const override { return oynatici.playState() == MediaPlayer::Playing; }
    bool tenefusYayini() const override { return yayin; }
    void zilCaldi() override { yayin = false; }
    int muzikSesi() const override { return oynatici.volume(); }
    void zilIcinDuraklat() override
    {
        if (!muzikCaliyor())
            return;
        oynatici.pause();
        zilIcin = true;
    }
    void zilIcinDevam() override
    {
        if (!std::exchange(zilIcin, false))
            return;
        if (oynatici.playState() == MediaPlayer::Paused)
            oynatici.play();
    }
    bool zilIcinDuraklatildi() const override { return zilIcin; }
    void elleCalmaIcinDuraklat() override
    {
        elleIcin = muzikCaliyor();
        if (elleIcin)
            oynatici.pause();
    }
    void elleCalmaBasarisiz() override
    {
        if (std::exchange(elleIcin, false) && oynatici.playState() == MediaPlayer::Paused)
            oynatici.play();
    }
    void durdur() override { barPlay_ButtonClick(QStringLiteral("stop")); }
    void tenefusuBitir() override
    {
        zilIcin = false;
        elleIcin = false;
        yayin = false;
        barPlay_ButtonClick(QStringLiteral("stop"));
    }
    void fadeOutZamanla(const QDateTime&) override
    {
        ++fadeOutSayisi;
        fadeOut = true;
    }
    bool fadeOutAktif() const override { return fadeOut; }
    int lstPlaySecili() const override { return secili; }
    // Music playing now.
    void cal()
    {
        oynatici.setUrl(QStringLiteral("/muzik/parca.mp3"));
        oynatici.play();
    }
};

class MotorTesti : public OrtamliTest {
protected:
    explicit MotorTesti(FakeMediaPlayer::Teslim teslim = FakeMediaPlayer::Teslim::Icinde)
        : zil(teslim)
    {
        b.dersListeId = 1;
        b.ayar.lblYol = { klasor() + QStringLiteral("/zil/giris.mp3"), klasor() + QStringLiteral("/zil/cikis.mp3"),
            klasor() + QStringLiteral("/zil/ogretmen.mp3"), klasor() + QStringLiteral("/zil/okuma.mp3") };
        b.ayar.txtSure = { QStringLiteral("32"), QStringLiteral("45"), QStringLiteral("52"), QStringLiteral("42") };
        b.ayar.txtsonra = QStringLiteral("40");
        b.ayar.chkSesKontrol = false;
        // The bell player's decode ahead takes time on the test's clock.
        zil.zaman = [this] { return clock.now().toMSecsSinceEpoch(); };
        motor = std::make_unique<ZilMotoru>(b, clock, prompts, shell, ses, zil, muzik, saat);
        motor->calarEkle(muzik.oynatici);
        for (QTimer* t : motor->zamanlayicilar())
            zaman.ekle(t);
    }

    QString klasor() const { return ortam.programKlasoru(); }

    // A bell row of today (Monday 14 Dec 2026 by default).
    void zilEkle(const QString& saat, int ziltip, int gunkod = 1, int listeId = 1, int derskod = 0, int acik = 1,
        int silindi = 0)
    {
        ASSERT_TRUE(
            sqlCalistir(QStringLiteral("insert into DersCzlg (listeId, gunkod, derskod, saat, ziltip, acik, silindi) "
                                       "values (?, ?, ?, ?, ?, ?, ?)"),
                { listeId, gunkod, derskod, saat, ziltip, acik, silindi }));
    }

    void saatKur(int h, int m, int s = 0, int ms = 0) { clock.set(QDateTime(QDate(2026, 12, 14), QTime(h, m, s, ms))); }

    // Runs the event loop's share: held player events and posted continuations.
    void olaylar()
    {
        for (int i = 0; i < 4; ++i) {
            zil.teslimEt();
            QCoreApplication::sendPostedEvents();
        }
    }

    // Runs the engine's timers until `bitis`, each on its own schedule as the program runs
    // them: the tick and the teacher-bell timer on the half second (+5 ms), the play-length
    // watches from their start, and the sound gate from the window's load, which came at
    // `kapiFazi` ms into a second.
    void kos(const QDateTime& bitis)
    {
        if (!motor->timer2().isActive()) {
            motor->sesKapisiniBaslat();
            QDateTime an = clock.now();
            an = QDateTime(an.date(), QTime(an.time().hour(), an.time().minute(), an.time().second(), kapiFazi));
            if (an <= clock.now())
                an = an.addSecs(1);
            zaman.sonrakiniKur(&motor->timer2(), an);
        }
        zaman.kos(bitis);
    }
    void kos(int h, int m, int s = 0) { kos(QDateTime(clock.now().date(), QTime(h, m, s, 20))); }

    // The sources set on the bell player, in order.
    QStringList calinanlar() const
    {
        QStringList l;
        for (const QString& s : zil.log)
            if (s.startsWith(QStringLiteral("setUrl:")) && s.size() > 7)
                l << s.mid(7);
        return l;
    }
    int playSayisi() const { return static_cast<int>(zil.log.count(QStringLiteral("play"))); }
    QString dosya(const char* ad) const { return klasor() + QString::fromUtf8(ad); }

    Baglam b;
    FakeClock clock { QDateTime(QDate(2026, 12, 14), QTime(8, 0)) };
    FakePrompts prompts;
    FakeShell shell;
    FakeSystemVolume ses;
    FakeMediaPlayer zil;
    KayitliMuzik muzik;
    KayitliSaat saat;
    int kapiFazi = 730;
    std::unique_ptr<ZilMotoru> motor;
    SanalZaman zaman { clock, [this] { olaylar(); } }; // after the engine: it goes first
};

// The same fixture, run with player events inside the call and after it.
class IkiYolluMotorTesti : public MotorTesti, public ::testing::WithParamInterface<FakeMediaPlayer::Teslim> {
protected:
    IkiYolluMotorTesti()
        : MotorTesti(GetParam())
    { }
};

} // namespace dorvale::test
