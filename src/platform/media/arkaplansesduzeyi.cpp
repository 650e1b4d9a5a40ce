#include "arkaplansesduzeyi.hpp"

#include <QMetaObject>

namespace dorvale {

ArkaplanSesDuzeyi::ArkaplanSesDuzeyi(std::unique_ptr<SystemVolume> ic)
    : ortak_(std::make_shared<Ortak>())
    , aygit_(ic->deviceCount())
    , caps_(ic->caps())
    , ayri_(ic->anaSesAyri())
    , iplik_(new QThread)
    , isci_(new QObject)
{
    ortak_->dalga = ic->waveVolume();
    ortak_->ic = std::move(ic);
    iplik_->setObjectName(QStringLiteral("ses duzeyi"));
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
