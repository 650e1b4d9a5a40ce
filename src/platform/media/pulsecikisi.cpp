#include "pulsecikisi.hpp"

#include "sessunucusu.hpp"

#include <QDeadlineTimer>
#include <pulse/pulseaudio.h>

namespace dorvale {

namespace {

// The server keeps this much written ahead of what is heard; what is written at a sound's
// start is heard after the output's own delay, not behind this.
constexpr quint32 kHedefMs = 60;
constexpr quint32 kEnAzIstekMs = 10;
// The stream starts as soon as this much is written (a bell's first write is far more).
constexpr quint32 kOnDolumMs = 5;

qint64 simdiMs()
{
    return QDeadlineTimer::current().deadline();
}

quint32 baytlar(const pa_sample_spec& s, quint32 ms)
{
    return static_cast<quint32>(pa_usec_to_bytes(static_cast<pa_usec_t>(ms) * 1000, &s));
}

// The connection's lock, shared with its other users.
class Kilit {
public:
    explicit Kilit(pa_threaded_mainloop* dongu)
        : dongu_(dongu)
    {
        pa_threaded_mainloop_lock(dongu_);
    }
    ~Kilit() { pa_threaded_mainloop_unlock(dongu_); }
    Kilit(const Kilit&) = delete;
    Kilit& operator=(const Kilit&) = delete;

private:
    pa_threaded_mainloop* dongu_;
};

// Wakes whoever waits on the loop (`ac()`), which then looks at what it waits for.
void uyandir(pa_stream*, void* dongu)
{
    pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(dongu), 0);
}

// A stream given up before the server had made it goes once the server has (or has failed
// to): nothing of it stays on the server.
void birakilan(pa_stream* s, void*)
{
    switch (pa_stream_get_state(s)) {
    case PA_STREAM_READY:
        pa_stream_disconnect(s); // ends in TERMINATED, back here
        break;
    case PA_STREAM_FAILED:
    case PA_STREAM_TERMINATED:
        pa_stream_set_state_callback(s, nullptr, nullptr);
        pa_stream_unref(s);
        break;
    default:
        break;
    }
}

} // namespace

PulseCikisi::PulseCikisi(SesSunucusu& sunucu)
    : sunucu_(sunucu)
{ }

PulseCikisi::~PulseCikisi()
{
    kapat();
}

void PulseCikisi::bosaldi(pa_stream*, void* kendi)
{
    static_cast<PulseCikisi*>(kendi)->bitti_ = true;
}

void PulseCikisi::yanitGeldi(pa_stream*, int, void* kendi)
{
    static_cast<PulseCikisi*>(kendi)->soruldu_ = false;
}

void PulseCikisi::yokla()
{
    if (!akis_ || soruldu_.load())
        return;
    Kilit k(sunucu_.dongu());
    if (pa_stream_get_state(akis_) != PA_STREAM_READY)
        return;
    if (pa_operation* o = pa_stream_update_timing_info(akis_, &PulseCikisi::yanitGeldi, this)) {
        if (soru_)
            pa_operation_unref(soru_);
        soru_ = o;
        soruldu_ = true;
        sorulduMs_ = simdiMs();
    }
}

bool PulseCikisi::yanitliyor(int ms) const
{
    return !soruldu_.load() || simdiMs() - sorulduMs_ < ms;
}

bool PulseCikisi::ac(const QAudioFormat& format)
{
    kapat();
    pa_threaded_mainloop* const dongu = sunucu_.dongu();
    if (!dongu || format.sampleFormat() != QAudioFormat::Int16 || format.channelCount() < 1 || format.channelCount() > 8
        || format.sampleRate() <= 0)
        return false;
    pa_sample_spec ss;
    ss.format = PA_SAMPLE_S16LE;
    ss.rate = static_cast<uint32_t>(format.sampleRate());
    ss.channels = static_cast<uint8_t>(format.channelCount());
    pa_buffer_attr b;
    b.maxlength = static_cast<uint32_t>(-1);
    b.tlength = baytlar(ss, kHedefMs);
    b.prebuf = baytlar(ss, kOnDolumMs);
    b.minreq = baytlar(ss, kEnAzIstekMs);
    b.fragsize = static_cast<uint32_t>(-1);
    const auto bayrak = static_cast<pa_stream_flags_t>(
        PA_STREAM_ADJUST_LATENCY | PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE);

    bool tamam = false;
    {
        Kilit k(dongu);
        // The wait lets the lock go; a change of the connection's or the stream's state wakes
        // it, and so does the end of its bound.
        const QDeadlineTimer son(kAcmaBeklemeMs);
        pa_mainloop_api* api = pa_threaded_mainloop_get_api(dongu);
        timeval tv;
        pa_gettimeofday(&tv);
        pa_timeval_add(&tv, static_cast<pa_usec_t>(kAcmaBeklemeMs) * PA_USEC_PER_MSEC);
        pa_time_event* sinir = api->time_new(
            api, &tv,
            [](pa_mainloop_api*, pa_time_event*, const timeval*, void* d) {
                pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(d), 0);
            },
            dongu);
        for (;;) {
            if (!akis_) {
                // The connection that stands now: after a restart, the new server's.
                pa_context* c = sunucu_.baglam();
                const pa_context_state_t d = c ? pa_context_get_state(c) : PA_CONTEXT_FAILED;
                if (d == PA_CONTEXT_READY) {
                    akis_ = pa_stream_new(c, "Zil", &ss, nullptr);
                    if (!akis_)
                        break;
                    pa_stream_set_state_callback(akis_, &uyandir, dongu);
                    pa_stream_set_underflow_callback(akis_, &PulseCikisi::bosaldi, this);
                    if (pa_stream_connect_playback(akis_, nullptr, &b, bayrak, nullptr, nullptr) < 0)
                        break;
                    continue;
                }
                if (!PA_CONTEXT_IS_GOOD(d))
                    break; // no server now: the watch connects again by itself
            } else {
                const pa_stream_state_t d = pa_stream_get_state(akis_);
                if (d == PA_STREAM_READY) {
                    tamam = true;
                    break;
                }
                if (!PA_STREAM_IS_GOOD(d))
                    break;
            }
            if (son.hasExpired())
                break;
            pa_threaded_mainloop_wait(dongu);
        }
        if (sinir)
            api->time_free(sinir);
    }
    if (!tamam) {
        kapat();
        return false;
    }
    format_ = format;
    return true;
}

void PulseCikisi::kapat()
{
    if (akis_) {
        Kilit k(sunucu_.dongu());
        if (soru_) {
            if (pa_operation_get_state(soru_) == PA_OPERATION_RUNNING)
                pa_operation_cancel(soru_); // its answer finds no one
            pa_operation_unref(soru_);
            soru_ = nullptr;
        }
        pa_stream_set_underflow_callback(akis_, nullptr, nullptr);
        const pa_stream_state_t d = pa_stream_get_state(akis_);
        if (d == PA_STREAM_CREATING) {
            pa_stream_set_state_callback(akis_, &birakilan, nullptr);
        } else {
            pa_stream_set_state_callback(akis_, nullptr, nullptr);
            if (d == PA_STREAM_READY)
                pa_stream_disconnect(akis_);
            pa_stream_unref(akis_);
        }
        akis_ = nullptr;
    }
    format_ = {};
    soruldu_ = false;
}

bool PulseCikisi::koptu() const
{
    if (!akis_)
        return false;
    // A connection that broke fails its streams at once.
    Kilit k(sunucu_.dongu());
    return pa_stream_get_state(akis_) != PA_STREAM_READY;
}

qint64 PulseCikisi::bos() const
{
    if (!akis_)
        return -1;
    Kilit k(sunucu_.dongu());
    if (pa_stream_get_state(akis_) != PA_STREAM_READY)
        return -1;
    const size_t b = pa_stream_writable_size(akis_);
    return b == static_cast<size_t>(-1) ? -1 : static_cast<qint64>(b);
}

bool PulseCikisi::yaz(const char* veri, qint64 n)
{
    if (!akis_)
        return false;
    if (n <= 0)
        return true;
    Kilit k(sunucu_.dongu());
    bitti_ = false;
    return pa_stream_get_state(akis_) == PA_STREAM_READY
        && pa_stream_write(akis_, veri, static_cast<size_t>(n), nullptr, 0, PA_SEEK_RELATIVE) >= 0;
}

void PulseCikisi::bosalt()
{
    if (!akis_)
        return;
    Kilit k(sunucu_.dongu());
    if (pa_stream_get_state(akis_) == PA_STREAM_READY) {
        // Nothing waits for the answer: a server that died meanwhile only makes it fail.
        if (pa_operation* o = pa_stream_flush(akis_, nullptr, nullptr))
            pa_operation_unref(o);
    }
}

qint64 PulseCikisi::kuyruktaUs() const
{
    if (!akis_)
        return -1;
    Kilit k(sunucu_.dongu());
    pa_usec_t us = 0;
    int eksi = 0;
    if (pa_stream_get_state(akis_) != PA_STREAM_READY || pa_stream_get_latency(akis_, &us, &eksi) < 0)
        return -1;
    return eksi ? 0 : static_cast<qint64>(us);
}

} // namespace dorvale
