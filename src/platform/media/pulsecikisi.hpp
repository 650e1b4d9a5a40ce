#pragma once

#include <QAudioFormat>
#include <QtGlobal>
#include <atomic>

struct pa_operation;
struct pa_stream;

namespace dorvale {

class SesSunucusu;

// One playback stream on the sound server, opened on the program's one connection to it
// (SesSunucusu's): no connection of its own, between sounds or at a sound. Every call is safe
// whatever the server does meanwhile: a server that died makes the calls fail (and `koptu()`
// true), never end the process, and a new `ac()` opens the stream on the connection that
// stands then (the server's watch connects to a restarted server by itself). Calls share the
// connection's lock with its other users and hold it only for as long as a call to the client
// library takes; `ac()` waits for the server's answer at most kAcmaBeklemeMs, with the lock
// let go meanwhile. Used from one thread, never the connection's own; the server's watch
// outlives it.
//
// The stream is held open between sounds without being paused: while nothing is written it
// waits for samples, and the first ones written start it at once.
class PulseCikisi {
public:
    explicit PulseCikisi(SesSunucusu& sunucu);
    ~PulseCikisi();
    PulseCikisi(const PulseCikisi&) = delete;
    PulseCikisi& operator=(const PulseCikisi&) = delete;

    // Opens a stream of `format` (16-bit samples). False when the connection is not there or
    // the server did not make the stream within kAcmaBeklemeMs.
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

    // How long `ac()` waits at most for the server to make the stream: a stalled server costs
    // the stream's thread no more, and the window's wait for that thread at its end is longer.
    static constexpr int kAcmaBeklemeMs = 400;

private:
    static void bosaldi(pa_stream* s, void* kendi);
    static void yanitGeldi(pa_stream* s, int basarili, void* kendi);

    SesSunucusu& sunucu_;
    pa_stream* akis_ = nullptr;
    pa_operation* soru_ = nullptr; // the last timing question
    QAudioFormat format_;
    std::atomic<bool> bitti_ { false };
    std::atomic<bool> soruldu_ { false }; // a question waits for its answer
    qint64 sorulduMs_ = 0; // since when (monotonic)
};

} // namespace dorvale
