#include "pulsecikisi.hpp"

#include <QDeadlineTimer>
#include <pulse/pulseaudio.h>

using namespace Qt::StringLiterals;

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

} // namespace

PulseCikisi::~PulseCikisi()
{
    kapat();
}

void PulseCikisi::baglamDurumu(pa_context*, void* kendi)
{
    pa_threaded_mainloop_signal(static_cast<PulseCikisi*>(kendi)->dongu_, 0);
}

void PulseCikisi::akisDurumu(pa_stream*, void* kendi)
{
    pa_threaded_mainloop_signal(static_cast<PulseCikisi*>(kendi)->dongu_, 0);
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
    pa_threaded_mainloop_lock(dongu_);
    if (pa_stream_get_state(akis_) == PA_STREAM_READY) {
        if (pa_operation* o = pa_stream_update_timing_info(akis_, &PulseCikisi::yanitGeldi, this)) {
            soruldu_ = true;
            sorulduMs_ = simdiMs();
            pa_operation_unref(o);
        }
    }
    pa_threaded_mainloop_unlock(dongu_);
}

bool PulseCikisi::yanitliyor(int ms) const
{
    return !soruldu_.load() || simdiMs() - sorulduMs_ < ms;
}

bool PulseCikisi::ac(const QAudioFormat& format)
{
    kapat();
    hata_.clear();
    if (format.sampleFormat() != QAudioFormat::Int16 || format.channelCount() < 1 || format.channelCount() > 8
        || format.sampleRate() <= 0) {
        hata_ = u"desteklenmeyen ses biçimi"_s;
        return false;
    }
    pa_sample_spec ss;
    ss.format = PA_SAMPLE_S16LE;
    ss.rate = static_cast<uint32_t>(format.sampleRate());
    ss.channels = static_cast<uint8_t>(format.channelCount());

    dongu_ = pa_threaded_mainloop_new();
    if (!dongu_) {
        hata_ = u"ses sunucusu istemcisi başlatılamadı"_s;
        return false;
    }
    baglam_ = pa_context_new(pa_threaded_mainloop_get_api(dongu_), "Dorvale");
    if (!baglam_ || pa_threaded_mainloop_start(dongu_) < 0) {
        hata_ = u"ses sunucusu istemcisi başlatılamadı"_s;
        kapat();
        return false;
    }
    pa_threaded_mainloop_lock(dongu_);
    pa_context_set_state_callback(baglam_, &PulseCikisi::baglamDurumu, this);
    bool tamam = pa_context_connect(baglam_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0;
    while (tamam) {
        const pa_context_state_t d = pa_context_get_state(baglam_);
        if (d == PA_CONTEXT_READY)
            break;
        if (!PA_CONTEXT_IS_GOOD(d)) {
            tamam = false;
            break;
        }
        pa_threaded_mainloop_wait(dongu_);
    }
    if (tamam) {
        akis_ = pa_stream_new(baglam_, "Zil", &ss, nullptr);
        tamam = akis_ != nullptr;
    }
    if (tamam) {
        pa_stream_set_state_callback(akis_, &PulseCikisi::akisDurumu, this);
        pa_stream_set_underflow_callback(akis_, &PulseCikisi::bosaldi, this);
        pa_buffer_attr b;
        b.maxlength = static_cast<uint32_t>(-1);
        b.tlength = baytlar(ss, kHedefMs);
        b.prebuf = baytlar(ss, kOnDolumMs);
        b.minreq = baytlar(ss, kEnAzIstekMs);
        b.fragsize = static_cast<uint32_t>(-1);
        const auto bayrak = static_cast<pa_stream_flags_t>(
            PA_STREAM_ADJUST_LATENCY | PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE);
        tamam = pa_stream_connect_playback(akis_, nullptr, &b, bayrak, nullptr, nullptr) >= 0;
        while (tamam) {
            const pa_stream_state_t d = pa_stream_get_state(akis_);
            if (d == PA_STREAM_READY)
                break;
            if (!PA_STREAM_IS_GOOD(d)) {
                tamam = false;
                break;
            }
            pa_threaded_mainloop_wait(dongu_);
        }
    }
    if (!tamam)
        hata_ = QString::fromUtf8(pa_strerror(pa_context_errno(baglam_)));
    pa_threaded_mainloop_unlock(dongu_);
    if (!tamam) {
        kapat();
        return false;
    }
    format_ = format;
    return true;
}

void PulseCikisi::kapat()
{
    if (!dongu_)
        return;
    // The loop's thread ends before anything it may still call goes.
    pa_threaded_mainloop_stop(dongu_);
    if (akis_) {
        pa_stream_set_state_callback(akis_, nullptr, nullptr);
        pa_stream_set_underflow_callback(akis_, nullptr, nullptr);
        pa_stream_disconnect(akis_);
        pa_stream_unref(akis_);
        akis_ = nullptr;
    }
    if (baglam_) {
        pa_context_set_state_callback(baglam_, nullptr, nullptr);
        pa_context_disconnect(baglam_);
        pa_context_unref(baglam_);
        baglam_ = nullptr;
    }
    pa_threaded_mainloop_free(dongu_);
    dongu_ = nullptr;
    format_ = {};
    soruldu_ = false;
}

bool PulseCikisi::koptu() const
{
    if (!akis_)
        return false;
    pa_threaded_mainloop_lock(dongu_);
    const bool iyi = pa_context_get_state(baglam_) == PA_CONTEXT_READY && pa_stream_get_state(akis_) == PA_STREAM_READY;
    pa_threaded_mainloop_unlock(dongu_);
    return !iyi;
}

qint64 PulseCikisi::bos() const
{
    if (!akis_)
        return -1;
    pa_threaded_mainloop_lock(dongu_);
    qint64 n = -1;
    if (pa_stream_get_state(akis_) == PA_STREAM_READY) {
        const size_t b = pa_stream_writable_size(akis_);
        if (b != static_cast<size_t>(-1))
            n = static_cast<qint64>(b);
    }
    pa_threaded_mainloop_unlock(dongu_);
    return n;
}

bool PulseCikisi::yaz(const char* veri, qint64 n)
{
    if (!akis_)
        return false;
    if (n <= 0)
        return true;
    pa_threaded_mainloop_lock(dongu_);
    bitti_ = false;
    const bool tamam = pa_stream_get_state(akis_) == PA_STREAM_READY
        && pa_stream_write(akis_, veri, static_cast<size_t>(n), nullptr, 0, PA_SEEK_RELATIVE) >= 0;
    pa_threaded_mainloop_unlock(dongu_);
    return tamam;
}

void PulseCikisi::bosalt()
{
    if (!akis_)
        return;
    pa_threaded_mainloop_lock(dongu_);
    if (pa_stream_get_state(akis_) == PA_STREAM_READY) {
        // Nothing waits for the answer: a server that died meanwhile only makes it fail.
        if (pa_operation* o = pa_stream_flush(akis_, nullptr, nullptr))
            pa_operation_unref(o);
    }
    pa_threaded_mainloop_unlock(dongu_);
}

qint64 PulseCikisi::kuyruktaUs() const
{
    if (!akis_)
        return -1;
    pa_threaded_mainloop_lock(dongu_);
    pa_usec_t us = 0;
    int eksi = 0;
    qint64 sonuc = -1;
    if (pa_stream_get_state(akis_) == PA_STREAM_READY && pa_stream_get_latency(akis_, &us, &eksi) >= 0)
        sonuc = eksi ? 0 : static_cast<qint64>(us);
    pa_threaded_mainloop_unlock(dongu_);
    return sonuc;
}

} // namespace dorvale
