#include "gstisinma.hpp"

#include "surecipligi.hpp"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QMediaFormat>
#include <atomic>
#include <dlfcn.h>
#include <thread>

namespace dorvale {

namespace {

enum Durum { Baslamadi, Suruyor, Bitti };
std::atomic<int> durum { Baslamadi };

// GStreamer as the media back end loads it: its library is opened here (and stays), and its
// start is called; the back end's own start later finds it done.
void gstBaslat()
{
    void* kitaplik = ::dlopen("libgstreamer-1.0.so.0", RTLD_NOW | RTLD_GLOBAL);
    if (!kitaplik)
        return;
    using Baslat = void (*)(int*, char***);
    const auto baslat = reinterpret_cast<Baslat>(::dlsym(kitaplik, "gst_init"));
    if (!baslat)
        return;
    baslat(nullptr, nullptr);
    // Qt's media back end starts GStreamer's watch of devices for its list of cameras, and with
    // it GStreamer's PulseAudio device list, which holds a connection of its own to the sound
    // server for the whole run (and meets every restart of it). The program asks GStreamer for
    // no device: that list is left out of the watch (a rank of none), before the back end starts.
    using Kayit = void* (*)();
    using Bul = void* (*)(void*, const char*);
    using Derece = void (*)(void*, unsigned);
    using Birak = void (*)(void*);
    const auto kayit = reinterpret_cast<Kayit>(::dlsym(kitaplik, "gst_registry_get"));
    const auto bul = reinterpret_cast<Bul>(::dlsym(kitaplik, "gst_registry_lookup_feature"));
    const auto derece = reinterpret_cast<Derece>(::dlsym(kitaplik, "gst_plugin_feature_set_rank"));
    const auto birak = reinterpret_cast<Birak>(::dlsym(kitaplik, "gst_object_unref"));
    if (!kayit || !bul || !derece || !birak)
        return;
    if (void* saglayici = bul(kayit(), "pulsedeviceprovider")) {
        derece(saglayici, 0);
        birak(saglayici);
    }
}

} // namespace

GstIsinma& GstIsinma::ornek()
{
    static auto* o = [] {
        auto* i = new GstIsinma;
        if (QCoreApplication* app = QCoreApplication::instance())
            i->moveToThread(app->thread());
        return i;
    }();
    return *o;
}

void GstIsinma::baslat()
{
    int beklenen = Baslamadi;
    if (!durum.compare_exchange_strong(beklenen, Suruyor))
        return;
    // Qt's list of outputs (its audio engine, with a connection of its own to the sound server)
    // is set up on a thread of its own that runs to the program's end: its attempts to
    // reconnect to a server that died or restarted (seconds, on the thread it lives on) run
    // there, never on the window thread, and do run (on a thread that had ended, its list kept
    // the outputs of the server before a restart, and a new default output was never found).
    auto* aygitlar = new QObject;
    aygitlar->moveToThread(surecIpligi("aygitlar"));
    std::thread([aygitlar] {
        QMetaObject::invokeMethod(
            aygitlar,
            [aygitlar] {
                [[maybe_unused]] const QAudioDevice aygit = QMediaDevices::defaultAudioOutput();
                aygitlar->deleteLater();
            },
            Qt::BlockingQueuedConnection);
        gstBaslat();
        // Qt's media back end over it (loaded, and the list of what its plugins decode made),
        // which a first player or decoder would otherwise set up on the window thread.
        [[maybe_unused]] const auto bicimler = QMediaFormat().supportedFileFormats(QMediaFormat::Decode);
        durum = Bitti;
        QMetaObject::invokeMethod(&GstIsinma::ornek(), [] { emit GstIsinma::ornek().hazirOldu(); });
    }).detach();
}

bool GstIsinma::hazir() const
{
    return durum.load() != Suruyor;
}

bool GstIsinma::istendi() const
{
    return durum.load() != Baslamadi;
}

void gstreameriIsit()
{
    GstIsinma::ornek().baslat();
}

bool gstHazir()
{
    return GstIsinma::ornek().hazir();
}

} // namespace dorvale
