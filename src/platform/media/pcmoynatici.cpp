#include "pcmoynatici.hpp"

#include "sesakisi.hpp"
#include "sessunucusu.hpp"

#include <algorithm>

namespace dorvale {

PcmOynatici::PcmOynatici(SesSunucusu* sunucu, QObject* parent)
    : QObject(parent)
    , kendiSunucusu_(sunucu ? nullptr : std::make_unique<SesSunucusu>(0))
    , iplik_(new QThread)
    , akis_(new SesAkisi(sunucu ? *sunucu : *kendiSunucusu_))
{
    iplik_->setObjectName(QStringLiteral("ses akisi"));
    akis_->moveToThread(iplik_);
    connect(akis_, &SesAkisi::basladi, this, [this](quint64 oturum, bool tutulanAkis) {
        if (oturum != oturum_ || !calisiyor_)
            return;
        bekci_.stop();
        emit basladi(tutulanAkis);
    });
    connect(akis_, &SesAkisi::basarisiz, this, [this](quint64 oturum, double konum, bool sunucuGitti) {
        if (oturum != oturum_ || !calisiyor_)
            return;
        bekci_.stop();
        calisiyor_ = false;
        emit basarisiz(konum, sunucuGitti);
    });
    connect(akis_, &SesAkisi::cevap, this, [this] { takili_ = false; });
    bekci_.setSingleShot(true);
    bekci_.setInterval(kCevapSuresiMs);
    connect(&bekci_, &QTimer::timeout, this, [this] {
        if (!calisiyor_)
            return;
        if (akis_->cikisBekleniyor.load()) {
            // Its output is gone or stalls and is tried again there: the start is kept, heard
            // from where it has reached once the output answers.
            bekci_.start();
            return;
        }
        // No answer: the start is dropped there, and the thread is asked to answer once it is
        // free; until then the media player plays.
        takili_ = true;
        calisiyor_ = false;
        akis_->istenenOturum = ++oturum_;
        QMetaObject::invokeMethod(akis_, [a = akis_] { a->yokla(); });
        emit basarisiz(0, false);
    });
    connect(akis_, &SesAkisi::bitti, this, [this](quint64 oturum) {
        if (oturum == oturum_ && calisiyor_)
            emit bitti();
    });
    iplik_->start(QThread::TimeCriticalPriority);
}

PcmOynatici::~PcmOynatici()
{
    SesAkisi* const a = akis_;
    akis_ = nullptr;
    disconnect(a, nullptr, this, nullptr);
    a->istenenOturum = 0; // whatever still waits there is dropped
    QThread* const t = iplik_;
    // The thread ends itself once its stream is closed.
    QMetaObject::invokeMethod(a, [a, t] {
        a->kapat();
        delete a;
        t->quit();
    });
    // A connection lent by the program is freed right after its players go, so the thread must
    // be done with it first: the window waits longer for it, as it does only at the program's
    // end. One made for this player goes with the thread instead.
    if (t->wait(kendiSunucusu_ ? kKapanisBeklemeMs : kOduncKapanisBeklemeMs)) {
        delete t;
        return;
    }
    // The thread is held (a busy machine): the window does not wait for it. The thread closes
    // its stream and ends, and then goes, with the connection made for this player.
    if (kendiSunucusu_)
        kendiSunucusu_.release()->setParent(t);
    connect(t, &QThread::finished, t, &QObject::deleteLater);
    if (t->isFinished())
        t->deleteLater();
}

bool PcmOynatici::baslat(const QByteArray& pcm, const QAudioFormat& format, double konum, float ses, bool dongu,
    const QString& devamDosyasi, double sure)
{
    const quint64 oturum = ++oturum_;
    akis_->istenenOturum = oturum;
    calisiyor_ = false;
    bekci_.stop();
    if (takili_ || pcm.isEmpty() || !format.isValid() || format.bytesPerFrame() <= 0)
        return false;
    calisiyor_ = true;
    bekci_.start();
    akis_->duyulanUs = static_cast<qint64>(std::max(0.0, konum) * 1e6);
    QMetaObject::invokeMethod(
        akis_, [a = akis_, k = SesAkisi::Kaynak { pcm, format, devamDosyasi, sure }, konum, ses, dongu, oturum] {
            a->baslat(k, konum, ses, dongu, oturum);
        });
    return true;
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
    akis_->istenenOturum = ++oturum_; // an end reported by the stopped sound is not this one's
    bekci_.stop();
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

bool PcmOynatici::cikisBekleniyor() const
{
    return calisiyor_ && akis_->cikisBekleniyor.load();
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
