/*
 * Holds the connection to the sound server and turns its answers into a small cached picture of
 * the default output, which the readers return without asking the server. Each connection that
 * becomes ready asks for the server's default name, then for that output's details, and only the
 * second answer marks the state as ready. Server events repeat the same requests, and a failed
 * connection arms a timer that builds a new one. Level changes go the other way: they update the
 * cache under `kilit`, then are sent under the loop's lock. The class at the end chooses, call by
 * call, between this output and the sound card's mixer.
 */
#include "sessunucusu.hpp"

#include <QDeadlineTimer>
#include <QMetaObject>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <pulse/pulseaudio.h>

namespace dorvale {

namespace {

// While no server answers, a connection is tried this often.
constexpr pa_usec_t kYenidenDenemeUs = 250 * 1000;

// PulseAudio counts 100 % as PA_VOLUME_NORM (65536), the program as 65535. Half, 32768, gives
// 32767.5 and rounds to 32768. An output amplified beyond 100 % reads as 65535.
quint16 dalgaya(pa_volume_t v)
{
    const double d = std::round(static_cast<double>(v) * 65535.0 / static_cast<double>(PA_VOLUME_NORM));
    return static_cast<quint16>(std::clamp(d, 0.0, 65535.0));
}

// Takes a signed int because a volume step may leave the range: -300 becomes 0 and 66000 becomes
// full. Every value 0..65535 comes back unchanged through dalgaya(), so repeated reading and
// setting does not drift.
pa_volume_t sunucuya(int dalga)
{
    const int w = std::clamp(dalga, 0, 65535);
    return static_cast<pa_volume_t>(std::lround(static_cast<double>(w) * PA_VOLUME_NORM / 65535.0));
}

// Centre, mono and subwoofer positions are on neither side, so the callers need a rule of their
// own for channels that fail both this test and sagda().
bool solda(pa_channel_position_t p)
{
    return p == PA_CHANNEL_POSITION_FRONT_LEFT || p == PA_CHANNEL_POSITION_REAR_LEFT
        || p == PA_CHANNEL_POSITION_FRONT_LEFT_OF_CENTER || p == PA_CHANNEL_POSITION_SIDE_LEFT
        || p == PA_CHANNEL_POSITION_TOP_FRONT_LEFT || p == PA_CHANNEL_POSITION_TOP_REAR_LEFT;
}

bool sagda(pa_channel_position_t p)
{
    return p == PA_CHANNEL_POSITION_FRONT_RIGHT || p == PA_CHANNEL_POSITION_REAR_RIGHT
        || p == PA_CHANNEL_POSITION_FRONT_RIGHT_OF_CENTER || p == PA_CHANNEL_POSITION_SIDE_RIGHT
        || p == PA_CHANNEL_POSITION_TOP_FRONT_RIGHT || p == PA_CHANNEL_POSITION_TOP_REAR_RIGHT;
}

} // namespace

// Two locks divide these fields: `kilit` guards the cached picture and `verilecek`, while `son`
// and `deneme` belong to the loop's lock.
struct SesSunucusu::Durum {
    mutable std::mutex kilit; // what the server told; the fields below
    bool hazir = false;
    QString varsayilan; // the default sink's name
    quint32 no = PA_INVALID_INDEX; // its index
    // Read together with `hacim`: entry i of the map names the position of volume value i, so both
    // are replaced from the same answer.
    pa_channel_map harita {};
    pa_cvolume hacim {};
    std::atomic<bool> ilkYanit { false }; // the first connection either stands or failed
    // Per output the program changed: the level it gives back when that output stops being
    // the default (the level found, or the last one above 0 it set).
    std::map<QString, pa_cvolume> verilecek;
    // Under `kilit`: an output is about to get `yeni`.
    void degisecek(const pa_cvolume& yeni)
    {
        // `hacim` must still hold the old level here, since the first change to an output stores
        // it as the level found. Later changes keep that entry and only update it.
        auto it = verilecek.find(varsayilan);
        if (it == verilecek.end())
            it = verilecek.emplace(varsayilan, hacim).first;
        // Silence is not remembered. An output found at 80 %, set to 50 % and then to 0 gets 50 %
        // back; one set straight to 0 gets 80 % back.
        if (!pa_cvolume_is_muted(&yeni))
            it->second = yeni;
    }
    // On the library's thread (under its lock).
    pa_operation* son = nullptr; // the last change sent, until it is answered
    // The pending retry timer, null when none is armed; this keeps two timers from running side by
    // side.
    pa_time_event* deneme = nullptr;
};

SesSunucusu::SesSunucusu(int ilkBeklemeMs, QObject* parent)
    : QObject(parent)
    , d_(std::make_unique<Durum>())
{
    pa_channel_map_init(&d_->harita);
    pa_cvolume_init(&d_->hacim);
    dongu_ = pa_threaded_mainloop_new();
    if (!dongu_)
        return;
    pa_threaded_mainloop_set_name(dongu_, "ses sunucusu");
    // The loop's thread does not run yet, but connecting under the lock keeps the rule that holds
    // for the connection everywhere else.
    pa_threaded_mainloop_lock(dongu_);
    baglan();
    pa_threaded_mainloop_unlock(dongu_);
    // Without a running thread no callback can ever arrive. A null `dongu_` marks this: the
    // destructor returns at once and yanitBekleniyor() answers false.
    if (pa_threaded_mainloop_start(dongu_) < 0) {
        pa_threaded_mainloop_free(dongu_);
        dongu_ = nullptr;
        baglam_ = nullptr;
        return;
    }
    // What is read at start is the server's: a server that is there answers within
    // milliseconds, one that is not fails at once.
    const QDeadlineTimer son(ilkBeklemeMs);
    // `ilkYanit` is set by the loop's thread on the first output details, on a failure, or when
    // the server names no default output, so each of these ends the wait early.
    while (!d_->ilkYanit.load() && !son.hasExpired())
        QThread::msleep(5);
}

SesSunucusu::~SesSunucusu()
{
    if (!dongu_)
        return;
    // Set before anything else so that a connection failing during the shutdown neither reconnects
    // nor arms a new timer.
    bitiyor_ = true;
    // The last change sent (the level given back at the end) reaches the server first, unless
    // it does not answer within the bound.
    const QDeadlineTimer son(kKapanisBeklemeMs);
    pa_threaded_mainloop_lock(dongu_);
    // The lock is let go during each sleep, because the loop's thread needs it to receive the
    // answer that ends the operation.
    while (d_->son && pa_operation_get_state(d_->son) == PA_OPERATION_RUNNING && !son.hasExpired()) {
        pa_threaded_mainloop_unlock(dongu_);
        QThread::msleep(5);
        pa_threaded_mainloop_lock(dongu_);
    }
    pa_threaded_mainloop_unlock(dongu_);
    // Must be called without the loop's lock, as it waits for the thread to finish. After it no
    // callback runs, so what follows can be released without locking.
    pa_threaded_mainloop_stop(dongu_);
    if (d_->son)
        pa_operation_unref(d_->son);
    if (d_->deneme)
        pa_threaded_mainloop_get_api(dongu_)->time_free(d_->deneme);
    if (baglam_) {
        // The callbacks go first: disconnecting changes the state, which would otherwise call back
        // into an object that is being destroyed.
        pa_context_set_state_callback(baglam_, nullptr, nullptr);
        pa_context_set_subscribe_callback(baglam_, nullptr, nullptr);
        pa_context_disconnect(baglam_);
        pa_context_unref(baglam_);
    }
    pa_threaded_mainloop_free(dongu_);
}

// A context that failed cannot be connected again, so each attempt makes a new one. The old one
// loses its callbacks before it is disconnected, or its ending would be taken for another lost
// server.
void SesSunucusu::baglan()
{
    if (bitiyor_.load())
        return;
    if (baglam_) {
        pa_context_set_state_callback(baglam_, nullptr, nullptr);
        pa_context_set_subscribe_callback(baglam_, nullptr, nullptr);
        pa_context_disconnect(baglam_);
        pa_context_unref(baglam_);
    }
    baglam_ = pa_context_new(pa_threaded_mainloop_get_api(dongu_), "Dorvale");
    if (!baglam_) {
        sonraBaglan();
        return;
    }
    pa_context_set_state_callback(baglam_, &SesSunucusu::baglamDurumu, this);
    pa_context_set_subscribe_callback(
        baglam_,
        [](pa_context* c, pa_subscription_event_type_t t, uint32_t no, void* kendi) {
            olayGeldi(c, static_cast<int>(t), no, kendi);
        },
        this);
    // The flag keeps the client library from starting a server itself. An immediate failure counts
    // as the first answer, which frees the waiting constructor.
    if (pa_context_connect(baglam_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        d_->ilkYanit = true;
        sonraBaglan();
    }
}

// Arms a single one-shot timer; a second call while one is pending does nothing, so several
// failure paths may call it for the same attempt.
void SesSunucusu::sonraBaglan()
{
    if (bitiyor_.load() || d_->deneme)
        return;
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(dongu_);
    timeval tv;
    pa_gettimeofday(&tv);
    pa_timeval_add(&tv, kYenidenDenemeUs);
    d_->deneme = api->time_new(
        api, &tv,
        [](pa_mainloop_api* a, pa_time_event* e, const timeval*, void* kendi) {
            auto* s = static_cast<SesSunucusu*>(kendi);
            a->time_free(e);
            // Cleared before baglan(), which may fail at once and must then be able to arm the
            // next timer.
            s->d_->deneme = nullptr;
            s->baglan();
        },
        this);
}

void SesSunucusu::baglamDurumu(pa_context* c, void* kendi)
{
    auto* s = static_cast<SesSunucusu*>(kendi);
    // A late callback from a replaced connection must not touch the state of the current one.
    if (c != s->baglam_)
        return;
    pa_threaded_mainloop_signal(s->dongu_, 0); // a stream that waits for the connection looks again
    switch (pa_context_get_state(c)) {
    case PA_CONTEXT_READY:
        s->geldiMs_ = QDeadlineTimer::current().deadline();
        // A subscription belongs to one connection, so it is made anew each time. Dropping the
        // operation's reference does not cancel the request.
        if (pa_operation* o = pa_context_subscribe(c,
                static_cast<pa_subscription_mask_t>(PA_SUBSCRIPTION_MASK_SERVER | PA_SUBSCRIPTION_MASK_SINK), nullptr,
                nullptr))
            pa_operation_unref(o);
        // `hazir` stays false until the output's details arrive, so nobody reads a level from a
        // connection that is merely open.
        s->sunucuBilgisiIste();
        break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED: {
        bool vardi = false;
        {
            // The index is only valid on the server that gave it, so it is cleared. The name and
            // `verilecek` stay, so that a returning server's default can be compared with the old
            // one.
            std::lock_guard<std::mutex> k(s->d_->kilit);
            vardi = s->d_->hazir;
            s->d_->hazir = false;
            s->d_->no = PA_INVALID_INDEX;
        }
        s->d_->ilkYanit = true;
        // Only a server that had been ready is reported as gone; failed retries while none answers
        // stay silent.
        if (vardi) {
            s->gittiMs_ = QDeadlineTimer::current().deadline(); // a failure now is the output's
            QMetaObject::invokeMethod(
                s, [s] { emit s->sunucuGitti(); }, Qt::QueuedConnection);
        }
        s->sonraBaglan();
        break;
    }
    default:
        break;
    }
}

void SesSunucusu::olayGeldi(pa_context* c, int tur, quint32 no, void* kendi)
{
    auto* s = static_cast<SesSunucusu*>(kendi);
    if (c != s->baglam_)
        return;
    // The event packs what it concerns and what happened into one number; the two masks separate
    // them.
    const int alan = tur & PA_SUBSCRIPTION_EVENT_FACILITY_MASK;
    const int olay = tur & PA_SUBSCRIPTION_EVENT_TYPE_MASK;
    if (alan == PA_SUBSCRIPTION_EVENT_SERVER) {
        s->sunucuBilgisiIste(); // the default output may be another one
        return;
    }
    if (alan != PA_SUBSCRIPTION_EVENT_SINK || olay != PA_SUBSCRIPTION_EVENT_CHANGE)
        return;
    QString ad;
    {
        std::lock_guard<std::mutex> k(s->d_->kilit);
        if (no != s->d_->no)
            return; // another output's change
        // The name is copied so that the request is made after `kilit` is released.
        ad = s->d_->varsayilan;
    }
    s->cikisBilgisiIste(ad); // its level was moved
}

// First half of the lookup: the server tells only the default's name, and cikisBilgisiIste() then
// fetches its index, channels and level.
void SesSunucusu::sunucuBilgisiIste()
{
    pa_operation* o = pa_context_get_server_info(
        baglam_,
        [](pa_context* c, const pa_server_info* i, void* kendi) {
            auto* s = static_cast<SesSunucusu*>(kendi);
            if (c != s->baglam_)
                return;
            const QString ad = i && i->default_sink_name ? QString::fromUtf8(i->default_sink_name) : QString();
            if (ad.isEmpty()) {
                // A server without an output: nothing to act on until one comes.
                s->d_->ilkYanit = true;
                // The cached picture is left as it was; the server event that announces a new
                // default runs this request again.
                return;
            }
            s->cikisBilgisiIste(ad);
        },
        this);
    if (o)
        pa_operation_unref(o);
}

void SesSunucusu::cikisBilgisiIste(const QString& ad)
{
    const QByteArray a = ad.toUtf8();
    pa_operation* o = pa_context_get_sink_info_by_name(
        baglam_, a.constData(),
        [](pa_context* c, const pa_sink_info* i, int son, void* kendi) {
            auto* s = static_cast<SesSunucusu*>(kendi);
            // The library calls this once with the output and once more with `son` set to close
            // the list; an unknown name gives only the closing call.
            if (c != s->baglam_ || son || !i)
                return;
            const QString ad = QString::fromUtf8(i->name);
            bool geldi = false;
            bool degisti = false;
            {
                std::lock_guard<std::mutex> k(s->d_->kilit);
                geldi = !s->d_->hazir;
                // An empty old name means this is the first output ever learnt, which is not a
                // change of default.
                degisti = !s->d_->varsayilan.isEmpty() && s->d_->varsayilan != ad;
                if (degisti) {
                    // The output the program acted on is no longer the default: it gets back
                    // its level (it may be gone; then this changes nothing).
                    const auto eski = s->d_->verilecek.find(s->d_->varsayilan);
                    if (eski != s->d_->verilecek.end()) {
                        const QByteArray a = eski->first.toUtf8();
                        if (pa_operation* o
                            = pa_context_set_sink_volume_by_name(c, a.constData(), &eski->second, nullptr, nullptr))
                            pa_operation_unref(o);
                        s->d_->verilecek.erase(eski);
                    }
                }
                // Counts an arrival or another default, once even when both happen together. A
                // mere level change passes through here too but leaves the counter alone.
                const bool yeni = geldi || s->d_->varsayilan != ad;
                s->d_->hazir = true;
                s->d_->varsayilan = ad;
                s->d_->no = i->index;
                s->d_->harita = i->channel_map;
                s->d_->hacim = i->volume;
                if (yeni)
                    ++s->degisim_;
            }
            s->d_->ilkYanit = true;
            // Both signals can follow one answer. They are queued in this order, so receivers hear
            // of the server before they hear of its new default.
            if (geldi)
                QMetaObject::invokeMethod(
                    s, [s] { emit s->sunucuGeldi(); }, Qt::QueuedConnection);
            if (degisti)
                QMetaObject::invokeMethod(
                    s, [s, ad] { emit s->varsayilanCikisDegisti(ad); }, Qt::QueuedConnection);
        },
        this);
    if (o)
        pa_operation_unref(o);
}

// `ilkYanit` never returns to false, so this can be true only before the first answer of the run;
// later losses are yakindaGitti()'s to tell.
bool SesSunucusu::yanitBekleniyor() const
{
    return dongu_ && !d_->ilkYanit.load();
}

bool SesSunucusu::yakindaGitti(qint64 ms) const
{
    const qint64 gitti = gittiMs_.load();
    // With the loss at 5000 and the last arrival at 1000 this is true for any `ms`. After a return
    // at 5600, `ms` = 2000 still gives true at 6000 but false at 8000. With `ms` = 0 only the
    // first condition can hold.
    return gitti > 0 && (gitti > geldiMs_.load() || QDeadlineTimer::current().deadline() - gitti < ms);
}

bool SesSunucusu::hazir() const
{
    std::lock_guard<std::mutex> k(d_->kilit);
    return d_->hazir;
}

QString SesSunucusu::varsayilanCikis() const
{
    std::lock_guard<std::mutex> k(d_->kilit);
    // Still the last known name while the server is away, so a name here does not mean that the
    // output can be reached; hazir() tells that.
    return d_->varsayilan;
}

int SesSunucusu::kanalSayisi() const
{
    std::lock_guard<std::mutex> k(d_->kilit);
    return d_->hazir ? d_->hacim.channels : 0;
}

// Each side reports its loudest channel. Other positions count only when a side is absent: a mono
// output at half matches neither side, so both words take the overall maximum, 0x80008000.
quint32 SesSunucusu::duzey() const
{
    std::lock_guard<std::mutex> k(d_->kilit);
    if (!d_->hazir || d_->hacim.channels == 0)
        return 0;
    pa_volume_t sol = 0, sag = 0;
    bool solVar = false, sagVar = false;
    for (int i = 0; i < d_->hacim.channels; ++i) {
        const pa_channel_position_t p = d_->harita.map[i];
        if (solda(p)) {
            sol = solVar ? std::max(sol, d_->hacim.values[i]) : d_->hacim.values[i];
            solVar = true;
        } else if (sagda(p)) {
            sag = sagVar ? std::max(sag, d_->hacim.values[i]) : d_->hacim.values[i];
            sagVar = true;
        }
    }
    const pa_volume_t tum = pa_cvolume_max(&d_->hacim);
    if (!solVar)
        sol = tum;
    // An output with left channels only shows the left level on both sides.
    if (!sagVar)
        sag = solVar ? sol : tum;
    return (static_cast<quint32>(dalgaya(sag)) << 16) | dalgaya(sol);
}

// Takes over the reference to `o` and needs the loop's lock. Releasing the previous operation does
// not withdraw it; the destructor waits just for the newest one.
void SesSunucusu::gonder(pa_operation* o)
{
    if (!o)
        return;
    if (d_->son)
        pa_operation_unref(d_->son);
    d_->son = o;
}

// Must not run on the loop's thread, which may not take its own lock. `hesapla` runs under
// `kilit`, so it may only compute and must not call the public readers, which take the same mutex.
void SesSunucusu::duzeyiDegistir(const std::function<void(pa_cvolume&, const pa_channel_map&)>& hesapla)
{
    pa_cvolume yeni;
    QByteArray ad;
    {
        std::lock_guard<std::mutex> k(d_->kilit);
        if (!d_->hazir || d_->hacim.channels == 0)
            return;
        yeni = d_->hacim;
        hesapla(yeni, d_->harita);
        if (pa_cvolume_equal(&yeni, &d_->hacim))
            return; // the output has it already (or a key at the end of the range)
        // Has to come before `hacim` is overwritten, or the level to give back would be the
        // program's own.
        d_->degisecek(yeni);
        d_->hacim = yeni; // read back at once; the server's event confirms it
        ad = d_->varsayilan.toUtf8();
    }
    // `kilit` is already released here. The loop's thread holds its lock while its callbacks take
    // `kilit`, so taking the two in the opposite order could deadlock.
    pa_threaded_mainloop_lock(dongu_);
    if (baglam_ && pa_context_get_state(baglam_) == PA_CONTEXT_READY)
        gonder(pa_context_set_sink_volume_by_name(baglam_, ad.constData(), &yeni, nullptr, nullptr));
    pa_threaded_mainloop_unlock(dongu_);
}

void SesSunucusu::duzeyAyarla(quint32 solDusukSagYuksek)
{
    // 0x8000FFFF means left 65535 and right 32768.
    const int sol = static_cast<int>(solDusukSagYuksek & 0xFFFFu);
    const int sag = static_cast<int>(solDusukSagYuksek >> 16);
    duzeyiDegistir([sol, sag](pa_cvolume& v, const pa_channel_map& harita) {
        for (int i = 0; i < v.channels; ++i) {
            const pa_channel_position_t p = harita.map[i];
            // Centre, mono and subwoofer channels follow the louder side, so a mono output is not
            // silenced by one side at 0.
            v.values[i] = sunucuya(sagda(p) ? sag : solda(p) ? sol : std::max(sol, sag));
        }
    });
}

void SesSunucusu::duzeyAdimla(int adim)
{
    duzeyiDegistir([adim](pa_cvolume& v, const pa_channel_map&) {
        for (int i = 0; i < v.channels; ++i)
            v.values[i] = sunucuya(static_cast<int>(dalgaya(v.values[i])) + adim);
    });
}

// ---------------------------------------------------------------- the PC's volume

namespace {
// One volume key: 2 of 100 of the range.
constexpr int kTusAdimi = 1311;
} // namespace

SunucuSesDuzeyi::SunucuSesDuzeyi(SesSunucusu& sunucu, std::unique_ptr<SystemVolume> kart)
    : sunucu_(sunucu)
    , kart_(std::move(kart))
{ }

SunucuSesDuzeyi::~SunucuSesDuzeyi() = default;

int SunucuSesDuzeyi::deviceCount() const
{
    // Asked anew on every call, so the answer moves between server and mixer as the server comes
    // and goes. `kart_` may be null, which counts as no device.
    return sunucuda() ? 1 : (kart_ ? kart_->deviceCount() : 0);
}

SystemVolume::Caps SunucuSesDuzeyi::caps() const
{
    if (!sunucuda())
        return kart_ ? kart_->caps() : Caps {};
    // Only left and right can be set, so a six-channel output reports 2. If the server goes away
    // after the check above, the count is 0 and both abilities are false.
    const int kanal = std::min(2, sunucu_.kanalSayisi());
    return { kanal, kanal > 0, kanal > 1 };
}

quint32 SunucuSesDuzeyi::waveVolume() const
{
    return sunucuda() ? sunucu_.duzey() : (kart_ ? kart_->waveVolume() : 0);
}

void SunucuSesDuzeyi::setWaveVolume(quint32 leftLowRightHigh)
{
    if (sunucuda())
        sunucu_.duzeyAyarla(leftLowRightHigh);
    else if (kart_)
        kart_->setWaveVolume(leftLowRightHigh);
}

void SunucuSesDuzeyi::volumeKeyUp()
{
    if (sunucuda())
        sunucu_.duzeyAdimla(kTusAdimi);
    else if (kart_)
        kart_->volumeKeyUp();
}

void SunucuSesDuzeyi::volumeKeyDown()
{
    if (sunucuda())
        sunucu_.duzeyAdimla(-kTusAdimi);
    else if (kart_)
        kart_->volumeKeyDown();
}

std::optional<bool> SunucuSesDuzeyi::anaSesAyri() const
{
    if (sunucuda())
        return false; // the server's output has one level
    return kart_ ? kart_->anaSesAyri() : std::nullopt;
}

quint64 SunucuSesDuzeyi::yenidenAcilma() const
{
    // A step in either counter changes the sum, so a caller that compares it with the last value
    // seen notices both sources.
    return sunucu_.degisimNo() + (kart_ ? kart_->yenidenAcilma() : 0);
}

} // namespace dorvale
