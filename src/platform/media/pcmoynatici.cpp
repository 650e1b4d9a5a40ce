#include "pcmoynatici.hpp"

#include "sesakisi.hpp"

#include <algorithm>

namespace dorvale {

PcmOynatici::PcmOynatici(QObject* parent)
    : QObject(parent)
    , akis_(new SesAkisi)
{
    iplik_.setObjectName(QStringLiteral("ses akisi"));
    akis_->moveToThread(&iplik_);
    connect(akis_, &SesAkisi::bitti, this, [this](quint64 oturum) {
        if (oturum == oturum_ && calisiyor_)
            emit bitti();
    });
    iplik_.start(QThread::TimeCriticalPriority);
}

PcmOynatici::~PcmOynatici()
{
    SesAkisi* const a = akis_;
    akis_ = nullptr;
    QMetaObject::invokeMethod(
        a,
        [a] {
            a->kapat();
            delete a;
        },
        Qt::BlockingQueuedConnection);
    iplik_.quit();
    iplik_.wait();
}

bool PcmOynatici::baslat(const QByteArray& pcm, const QAudioFormat& format, double konum, float ses, bool dongu,
    const QString& devamDosyasi, bool yedekTut)
{
    const quint64 oturum = ++oturum_;
    const SesAkisi::Kaynak k { pcm, format, devamDosyasi };
    bool basladi = false;
    QMetaObject::invokeMethod(
        akis_, [&] { basladi = akis_->baslat(k, konum, ses, dongu, yedekTut, oturum); }, Qt::BlockingQueuedConnection);
    calisiyor_ = basladi;
    return basladi;
}

void PcmOynatici::onAc(const QAudioFormat& format)
{
    QMetaObject::invokeMethod(akis_, [a = akis_, format] { a->onAc(format); });
}

void PcmOynatici::duraklat()
{
    if (calisiyor_)
        QMetaObject::invokeMethod(akis_, [a = akis_] { a->duraklat(); });
}

void PcmOynatici::devamEt()
{
    if (calisiyor_)
        QMetaObject::invokeMethod(akis_, [a = akis_] { a->devamEt(); });
}

void PcmOynatici::durdur()
{
    ++oturum_; // an end reported by the stopped sound is not this one's
    if (!calisiyor_)
        return;
    calisiyor_ = false;
    akis_->duyulanUs = 0;
    QMetaObject::invokeMethod(akis_, [a = akis_] { a->durdur(); });
}

void PcmOynatici::setSes(float dogrusal)
{
    if (calisiyor_)
        QMetaObject::invokeMethod(akis_, [a = akis_, dogrusal] { a->setSes(dogrusal); });
}

void PcmOynatici::setDongu(bool on)
{
    QMetaObject::invokeMethod(akis_, [a = akis_, on] { a->setDongu(on); });
}

double PcmOynatici::konum() const
{
    return calisiyor_ ? static_cast<double>(akis_->duyulanUs.load()) / 1e6 : 0.0;
}

void PcmOynatici::setKonum(double saniye)
{
    if (!calisiyor_)
        return;
    akis_->duyulanUs = static_cast<qint64>(std::max(0.0, saniye) * 1e6);
    QMetaObject::invokeMethod(akis_, [a = akis_, saniye] { a->setKonum(saniye); });
}

} // namespace dorvale
