#pragma once

#include <QAudioFormat>
#include <QString>
#include <QtGlobal>
#include <atomic>

struct pa_threaded_mainloop;
struct pa_context;
struct pa_stream;

namespace dorvale {

// One playback stream on the sound server, through the server's own client library, with a
// connection of its own. Every call is safe whatever the server does meanwhile: a server that
// died makes the calls fail (and `koptu()` true), never end the process, and a new `ac()`
// connects afresh (to a restarted server too). Calls wait for the server only while it
// answers: `ac()` while it connects, the others not at all. Used from one thread.
//
// The stream is held open between sounds without being paused: while nothing is written it
// waits for samples, and the first ones written start it at once.
class PulseCikisi {
public:
    PulseCikisi() = default;
    ~PulseCikisi();
    PulseCikisi(const PulseCikisi&) = delete;
    PulseCikisi& operator=(const PulseCikisi&) = delete;

    // Connects and opens a stream of `format` (16-bit samples). False when no server took it
    // (`hata()` says why).
    bool ac(const QAudioFormat& format);
    void kapat();
    bool acik() const { return akis_ != nullptr; }
    const QAudioFormat& format() const { return format_; }
    // The connection or the stream broke (the server died or dropped it).
    bool koptu() const;
    // Bytes that can be written now without waiting; -1 when the stream broke.
    qint64 bos() const;
    // Writes `n` bytes (at most `bos()`); false when the stream broke.
    bool yaz(const char* veri, qint64 n);
    // Drops what was written and not yet heard.
    void bosalt();
    // Microseconds of written sound not heard yet; -1 when not known now.
    qint64 kuyruktaUs() const;
    // Everything written has been played out (the server ran out of samples since the last
    // write).
    bool bitti() const { return bitti_.load(); }
    // Asks the server for its timing, unless an earlier question is still unanswered: how a
    // server that stopped (stalled, not dead) is noticed.
    void yokla();
    // The server answered the last question, or has had it for less than `ms`.
    bool yanitliyor(int ms) const;
    QString hata() const { return hata_; }

private:
    static void baglamDurumu(pa_context* c, void* kendi);
    static void akisDurumu(pa_stream* s, void* kendi);
    static void bosaldi(pa_stream* s, void* kendi);
    static void yanitGeldi(pa_stream* s, int basarili, void* kendi);

    pa_threaded_mainloop* dongu_ = nullptr;
    pa_context* baglam_ = nullptr;
    pa_stream* akis_ = nullptr;
    QAudioFormat format_;
    QString hata_;
    std::atomic<bool> bitti_ { false };
    std::atomic<bool> soruldu_ { false }; // a question waits for its answer
    qint64 sorulduMs_ = 0; // since when (monotonic)
};

} // namespace dorvale
