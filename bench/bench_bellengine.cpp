// The cost of building today's bell list from 300 rows of the file database. When a bell is
// heard against its second is measured on the sound output by bench_bellengine_duyulan.

#include "clock.hpp"
#include "database.hpp"
#include "fakeprompts.hpp"
#include "fakeshell.hpp"
#include "fakesystemvolume.hpp"
#include "mediaplayer.hpp"
#include "testortami.hpp"
#include "zilmotoru.hpp"

#include <QApplication>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using namespace dorvale;

namespace {

// A player that only notes when play() was called.
class KayitliOynatici final : public MediaPlayer {
public:
    // Keeps a reference, so the clock has to outlive the player; the benchmark declares it earlier
    // for that.
    explicit KayitliOynatici(const Clock& c)
        : clock_(c)
    { }
    // Time of the first play() only; invalid until then, and later calls leave it as it is.
    QDateTime calisAni;
    void setUrl(const QString& p) override
    {
        url_ = p;
        // An empty path puts the player back to Undefined. Neither case emits playStateChange.
        state_ = p.isEmpty() ? Undefined : Ready;
    }
    QString url() const override { return url_; }
    void play() override
    {
        if (!calisAni.isValid())
            calisAni = clock_.now();
        // Set before the signal, so a slot that asks playState() during the emit already sees
        // Playing.
        state_ = Playing;
        emit playStateChange(Playing);
    }
    void pause() override { state_ = Paused; }
    void stop() override
    {
        // Stopping an idle player emits nothing, so listeners get one Stopped per sound played or
        // paused.
        if (state_ == Playing || state_ == Paused) {
            state_ = Stopped;
            emit playStateChange(Stopped);
        }
    }
    int volume() const override { return 100; }
    void setVolume(int) override { }
    bool mute() const override { return false; }
    void setMute(bool) override { }
    bool autoStart() const override { return false; }
    void setAutoStart(bool) override { }
    bool loop() const override { return false; }
    void setLoop(bool) override { }
    PlayState playState() const override { return state_; }
    double position() const override { return 0; }
    void setPosition(double) override { }
    double duration() const override { return 0; }
    QString errorText() const override { return {}; }

private:
    const Clock& clock_;
    QString url_;
    PlayState state_ = Undefined;
};

void BM_Uyari300Satir(benchmark::State& state)
{
    test::TestOrtami ortam;
    {
        Islem islem;
        for (int i = 0; i < 300; ++i) {
            // Two minutes apart from 08:00: i = 299 gives 1078, which is 17:58, so the hour never
            // wraps past midnight.
            const int dk = 8 * 60 + i * 2;
            sqlCalistir(
                u"insert into DersCzlg (listeId, gunkod, derskod, saat, ziltip, acik) values (?, ?, ?, ?, ?, 1)"_s,
                { i % 3 == 0 ? 1 : 2, 1 + i % 7, i % 20, QTime(dk / 60 % 24, dk % 60).toString(u"HH:mm"_s),
                    1 + i % 8 });
        }
        islem.commit();
    }
    class Sabit final : public Clock {
    public:
        // A fixed Monday, half an hour before the earliest row, so the time is the same in every
        // iteration.
        QDateTime now() const override { return QDateTime(QDate(2026, 12, 14), QTime(7, 30)); }
    } clock;
    Baglam b;
    b.dersListeId = 1;
    b.ayar.chkDahil = true;
    test::FakePrompts prompts;
    test::FakeShell shell;
    test::FakeSystemVolume ses;
    MuzikServisi muzik;
    SaatServisi saat;
    KayitliOynatici oynatici(clock);
    ZilMotoru motor(b, clock, prompts, shell, ses, oynatici, muzik, saat);
    // Only uyari() is timed; the rows and the engine are made once, and each pass runs on the same
    // engine.
    for (auto _ : state)
        motor.uyari();
    // Read after the last pass, to show how many bells the timed work produced.
    state.counters["zil"] = motor.gununZilleri().zilSayisi();
}
BENCHMARK(BM_Uyari300Satir)->Unit(benchmark::kMicrosecond);

} // namespace
