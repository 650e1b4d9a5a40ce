#include "arkaplansesduzeyi.hpp"

#include <QMetaObject>
#include <QTimer>

namespace dorvale {

bool ArkaplanSesDuzeyi::Ortak::onar()
{
    if (!ic || !yap || !ic->baglantiKoptu())
        return true;
    std::unique_ptr<SystemVolume> yeni = yap();
    if (!yeni || yeni->deviceCount() <= 0 || yeni->baglantiKoptu())
        return false; // tried again at the next look
    ic = std::move(yeni);
    if (istenenDalga)
        ic->setWaveVolume(*istenenDalga);
    dalga = ic->waveVolume();
    ++yenidenAcilma;
    return true;
}

ArkaplanSesDuzeyi::ArkaplanSesDuzeyi(std::unique_ptr<SystemVolume> ic, Yapici yap, int gozlemeMs)
    : ortak_(std::make_shared<Ortak>())
    , aygit_(ic->deviceCount())
    , caps_(ic->caps())
    , ayri_(ic->anaSesAyri())
    , iplik_(new QThread)
    , isci_(new QObject)
{
    ortak_->dalga = ic->waveVolume();
    ortak_->ic = std::move(ic);
    ortak_->yap = std::move(yap);
    iplik_->setObjectName(QStringLiteral("ses duzeyi"));
    if (aygit_ > 0 && ortak_->yap && gozlemeMs > 0) {
        // Between calls too (a gate held open calls nothing): the look runs on the thread.
        auto* gozcu = new QTimer(isci_);
        gozcu->setInterval(gozlemeMs);
        QObject::connect(gozcu, &QTimer::timeout, isci_, [ortak = ortak_] { ortak->onar(); });
        QObject::connect(iplik_, &QThread::started, gozcu, qOverload<>(&QTimer::start));
    }
    isci_->moveToThread(iplik_);
    iplik_->start();
}

ArkaplanSesDuzeyi::~ArkaplanSesDuzeyi()
{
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

void ArkaplanSesDuzeyi::gonder(std::function<void(SystemVolume&)> is)
{
    if (aygit_ <= 0)
        return; // no card: nothing to do, as the mixer itself would do nothing
    QMetaObject::invokeMethod(isci_, [ortak = ortak_, is = std::move(is)] {
        if (!ortak->ic)
            return;
        is(*ortak->ic);
        if (ortak->onar())
            ortak->dalga = ortak->ic->waveVolume();
    });
}

void ArkaplanSesDuzeyi::setWaveVolume(quint32 leftLowRightHigh)
{
    gonder([leftLowRightHigh, ortak = ortak_](SystemVolume& s) {
        ortak->istenenDalga = leftLowRightHigh;
        s.setWaveVolume(leftLowRightHigh);
    });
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
