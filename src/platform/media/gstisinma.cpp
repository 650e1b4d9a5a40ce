#include "gstisinma.hpp"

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
    if (const auto baslat = reinterpret_cast<Baslat>(::dlsym(kitaplik, "gst_init")))
        baslat(nullptr, nullptr);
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
    std::thread([] {
        // Qt's list of outputs is set up here, so that it lives on this thread: its own
        // attempts to reconnect to a server that died (seconds, on the thread it lives on)
        // never hold the window thread.
        [[maybe_unused]] const QAudioDevice aygit = QMediaDevices::defaultAudioOutput();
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
