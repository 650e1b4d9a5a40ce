#include "arkaplansesduzeyi.hpp"

#include <QMetaObject>

namespace dorvale {

void ArkaplanSesDuzeyi::Ortak::tani()
{
    const int n = ic ? ic->deviceCount() : 0;
    {
        std::lock_guard<std::mutex> k(kilit);
        caps = n > 0 ? ic->caps() : Caps {};
        ayri = n > 0 ? ic->anaSesAyri() : std::nullopt;
    }
    dalga = n > 0 ? ic->waveVolume() : 0;
    aygit = n;
}

ArkaplanSesDuzeyi::ArkaplanSesDuzeyi()
    : ortak_(std::make_shared<Ortak>())
    , iplik_(new QThread)
    , isci_(new QObject)
{
    iplik_->setObjectName(QStringLiteral("ses duzeyi"));
}

void ArkaplanSesDuzeyi::baslat()
{
    isci_->moveToThread(iplik_);
    iplik_->start();
}

ArkaplanSesDuzeyi::ArkaplanSesDuzeyi(Yapici yap, std::function<void()> acildi)
    : ArkaplanSesDuzeyi()
{
    baslat();
    // The first thing the thread does; whatever is asked meanwhile waits behind it. The news
    // goes to this thread, and is dropped should this object be gone by then.
    QMetaObject::invokeMethod(isci_, [ortak = ortak_, yap = std::move(yap), acildi = std::move(acildi), h = &haberci_] {
        ortak->ic = yap ? yap() : nullptr;
        ortak->tani();
        if (ortak->aygit.load() <= 0)
            return;
        ++ortak->acilma;
        std::lock_guard<std::mutex> k(ortak->kilit);
        if (acildi && !ortak->gitti)
            QMetaObject::invokeMethod(h, acildi, Qt::QueuedConnection);
    });
}

ArkaplanSesDuzeyi::ArkaplanSesDuzeyi(std::unique_ptr<SystemVolume> ic)
    : ArkaplanSesDuzeyi()
{
    ortak_->ic = std::move(ic);
    ortak_->tani();
    baslat();
}

ArkaplanSesDuzeyi::~ArkaplanSesDuzeyi()
{
    {
        std::lock_guard<std::mutex> k(ortak_->kilit);
        ortak_->gitti = true; // nothing more is posted to this thread
    }
    QThread* const t = iplik_;
    QObject* const o = isci_;
    // What was asked before the end is carried out; then the thread ends itself.
    QMetaObject::invokeMethod(o, [o, t, ortak = ortak_] {
        ortak->ic.reset(); // the mixer closes on the thread that used it
        delete o;
        t->quit();
    });
    if (t->wait(kKapanisBeklemeMs)) {
        delete t;
        return;
    }
    // A stalled sound server holds the thread: the program does not wait for it to end.
    QObject::connect(t, &QThread::finished, t, &QObject::deleteLater);
    if (t->isFinished())
        t->deleteLater();
}

SystemVolume::Caps ArkaplanSesDuzeyi::caps() const
{
    std::lock_guard<std::mutex> k(ortak_->kilit);
    return ortak_->caps;
}

std::optional<bool> ArkaplanSesDuzeyi::anaSesAyri() const
{
    std::lock_guard<std::mutex> k(ortak_->kilit);
    return ortak_->ayri;
}

void ArkaplanSesDuzeyi::gonder(std::function<void(SystemVolume&)> is)
{
    // Posted also while the mixer is still being opened: it is carried out once it is, and
    // dropped where there is no card (as the mixer itself would do nothing).
    QMetaObject::invokeMethod(isci_, [ortak = ortak_, is = std::move(is)] {
        if (!ortak->ic || ortak->aygit.load() <= 0)
            return;
        is(*ortak->ic);
        ortak->dalga = ortak->ic->waveVolume();
    });
}

void ArkaplanSesDuzeyi::setWaveVolume(quint32 leftLowRightHigh)
{
    gonder([leftLowRightHigh](SystemVolume& s) { s.setWaveVolume(leftLowRightHigh); });
}

void ArkaplanSesDuzeyi::volumeKeyUp()
{
    gonder([](SystemVolume& s) { s.volumeKeyUp(); });
}

void ArkaplanSesDuzeyi::volumeKeyDown()
{
    gonder([](SystemVolume& s) { s.volumeKeyDown(); });
}

} // namespace dorvale
