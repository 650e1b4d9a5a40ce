#pragma once

#include "systemvolume.hpp"

#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

struct pa_threaded_mainloop;
struct pa_context;
struct pa_operation;
struct pa_cvolume;
struct pa_channel_map;

namespace dorvale {

// The program's one connection to the sound server (PulseAudio, or PipeWire through its
// PulseAudio face), made once at start and held for the whole run on a thread of the client
// library's own. It learns from the server's events what the program needs to know of it: a
// server that appears after the program started, one that dies and comes back, a new default
// output (a USB speaker plugged in, an HDMI screen, PipeWire's dummy output giving way to the
// real one after a restart) and the default output's level moved by someone else. Nothing is
// polled while a server answers; while none does, a connection is tried four times a second.
//
// Nothing here waits for the server: what is asked is sent, and what is read is what the
// server last told. The window thread only takes a short lock that the server's answers never
// hold for longer than it takes to note them.
//
// Signals are emitted on the thread this object lives on (the window's), queued from the
// client library's thread:
//   sunucuGeldi()                      a server answers now: the first time, or after it was
//                                      gone (a restart); the default output is known by then
//   sunucuGitti()                      the server went away (died, restarted, or the
//                                      connection broke)
//   varsayilanCikisDegisti(QString)    the default output is another sink now (its name);
//                                      also emitted after sunucuGeldi() when the server came
//                                      back with a default other than the one known before
class SesSunucusu : public QObject {
    Q_OBJECT
public:
    // Waits at most `ilkBeklemeMs` for the first answer, so that what is read at start is the
    // server's (a server that is not there fails at once; a stalled one costs the wait).
    explicit SesSunucusu(int ilkBeklemeMs = 1000, QObject* parent = nullptr);
    // What was sent last reaches the server first (at most kKapanisBeklemeMs).
    ~SesSunucusu() override;
    SesSunucusu(const SesSunucusu&) = delete;
    SesSunucusu& operator=(const SesSunucusu&) = delete;

    // A server answers and its default output is known.
    bool hazir() const;
    // A server took the connection and has not answered yet (it stalls): there is a server,
    // only not now.
    bool yanitBekleniyor() const;
    // The name of the default output as the server last told it (empty: none known).
    QString varsayilanCikis() const;
    // Times the server came (again) or the default output changed: whoever set a level on the
    // output sets it again.
    quint64 degisimNo() const { return degisim_.load(); }
    // The server that answered went away within the last `ms`, or went away and has not
    // answered since (a sound that failed then lost its server, not its file). Any thread.
    bool yakindaGitti(qint64 ms) const;

    // The default output's level: left in the low word, right in the high, 0..65535 each
    // (65535 is the output's 100 %). 0 while none is known.
    quint32 duzey() const;
    int kanalSayisi() const;
    // Sets the default output's level (nothing waits for the answer). A level that the output
    // has already is not sent again.
    void duzeyAyarla(quint32 solDusukSagYuksek);
    // Moves every channel of the default output by `adim` of 65535 (one volume key: ±1311).
    void duzeyAdimla(int adim);

    // There is a server to wait for: one answers, one stalls at start, or the one that
    // answered went away and has not answered since. Any thread.
    bool sunucuVar() const { return hazir() || yanitBekleniyor() || yakindaGitti(0); }
    // For a stream of the program's own on this connection (the bells'): the client library's
    // loop (nullptr where it could not start) and the connection as it stands now (another
    // one once the server came back; nullptr while none could be made). Both are used only
    // under the loop's lock, never on its thread; a wait lets the lock go
    // (pa_threaded_mainloop_wait), and the connection's state changes wake it.
    pa_threaded_mainloop* dongu() const { return dongu_; }
    pa_context* baglam() const { return baglam_; }

    static constexpr int kKapanisBeklemeMs = 500;

signals:
    void sunucuGeldi();
    void sunucuGitti();
    void varsayilanCikisDegisti(const QString& sink);

private:
    struct Durum;
    static void baglamDurumu(pa_context* c, void* kendi);
    static void olayGeldi(pa_context* c, int tur, quint32 no, void* kendi);
    void baglan(); // on the library's thread (or under its lock)
    void sonraBaglan();
    void sunucuBilgisiIste();
    void cikisBilgisiIste(const QString& ad);
    void gonder(pa_operation* o); // holds the last sent change until it is answered
    // The default output's level as `hesapla` makes it of the one known, sent unless the same.
    void duzeyiDegistir(const std::function<void(pa_cvolume&, const pa_channel_map&)>& hesapla);

    pa_threaded_mainloop* dongu_ = nullptr;
    pa_context* baglam_ = nullptr;
    std::unique_ptr<Durum> d_;
    std::atomic<quint64> degisim_ { 0 };
    // When the server last went away and last answered (monotonic ms; 0 never).
    std::atomic<qint64> gittiMs_ { 0 };
    std::atomic<qint64> geldiMs_ { 0 };
    std::atomic<bool> bitiyor_ { false };
};

// The PC's volume on the sound server's default output where a server answers, else on the
// sound card's mixer (a PC without a server). The gate is told through `yenidenAcilma()` when
// the output it acts on is another one (a server came, came back, or moved its default), so
// that it puts its state on the output it acts on now.
class SunucuSesDuzeyi final : public SystemVolume {
public:
    // `kart`: the mixer used while no server answers (may have no device).
    SunucuSesDuzeyi(SesSunucusu& sunucu, std::unique_ptr<SystemVolume> kart);
    ~SunucuSesDuzeyi() override;

    int deviceCount() const override;
    Caps caps() const override;
    quint32 waveVolume() const override;
    void setWaveVolume(quint32 leftLowRightHigh) override;
    void volumeKeyUp() override;
    void volumeKeyDown() override;
    std::optional<bool> anaSesAyri() const override;
    quint64 yenidenAcilma() const override;

private:
    bool sunucuda() const { return sunucu_.hazir(); }
    SesSunucusu& sunucu_;
    std::unique_ptr<SystemVolume> kart_;
};

} // namespace dorvale
