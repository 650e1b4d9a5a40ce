#include "pcmoynatici.hpp"

#include <QAudioDevice>
#include <QAudioSink>
#include <QMediaDevices>
#include <QTimer>
#include <algorithm>

namespace dorvale {

namespace {
constexpr int kSilmeGecikmesiMs = 2000;
}

PcmOynatici::PcmOynatici(QObject* parent)
    : QObject(parent)
{
    besleme_.setTimerType(Qt::PreciseTimer);
    besleme_.setInterval(10);
    connect(&besleme_, &QTimer::timeout, this, &PcmOynatici::besle);
}

PcmOynatici::~PcmOynatici()
{
    durdur();
    birak(bekleyen_);
}

void PcmOynatici::birak(std::unique_ptr<QAudioSink>& sink)
{
    if (!sink)
        return;
    sink->reset();
    sink->stop();
    // The sound server's thread may still report on a stream that was just stopped;
    // a sink deleted at once can be called after its end. It goes a little later.
    QAudioSink* eski = sink.release();
    eski->disconnect();
    QTimer::singleShot(kSilmeGecikmesiMs, eski, &QObject::deleteLater);
}

void PcmOynatici::onAc(const QAudioFormat& format)
{
    const QAudioDevice cihaz = QMediaDevices::defaultAudioOutput();
    if (bekleyen_ && (bekleyen_->format() != format || bekleyen_->error() != QAudio::NoError))
        birak(bekleyen_);
    if (bekleyen_ || cihaz.isNull() || !format.isValid() || format.bytesPerFrame() <= 0)
        return;
    bekleyen_ = std::make_unique<QAudioSink>(cihaz, format);
    bekleyenIo_ = bekleyen_->start();
    if (!bekleyenIo_ || bekleyen_->error() != QAudio::NoError) {
        birak(bekleyen_);
        bekleyenIo_ = nullptr;
        return;
    }
    bekleyen_->suspend();
}

bool PcmOynatici::baslat(const QByteArray& pcm, const QAudioFormat& format, double konum, float ses, bool dongu)
{
    durdur();
    if (!format.isValid() || format.bytesPerFrame() <= 0)
        return false;
    pcm_ = pcm;
    format_ = format;
    dongu_ = dongu;
    hepsiYazildi_ = false;
    duraklatildi_ = false;
    if (bekleyen_ && bekleyen_->format() == format && bekleyen_->state() == QAudio::SuspendedState
        && bekleyen_->error() == QAudio::NoError) {
        // The stream opened ahead: resumed first, then the samples go in.
        sink_ = std::move(bekleyen_);
        io_ = bekleyenIo_;
        bekleyenIo_ = nullptr;
        sink_->setVolume(ses);
        sink_->resume();
    } else {
        birak(bekleyen_);
        bekleyenIo_ = nullptr;
        const QAudioDevice cihaz = QMediaDevices::defaultAudioOutput();
        if (cihaz.isNull())
            return false;
        sink_ = std::make_unique<QAudioSink>(cihaz, format_);
        sink_->setVolume(ses);
        io_ = sink_->start();
    }
    if (!io_ || sink_->error() != QAudio::NoError) {
        birak(sink_);
        io_ = nullptr;
        return false;
    }
    setKonum(konum);
    besle(); // the first samples go out inside this call
    besleme_.start();
    return true;
}

void PcmOynatici::duraklat()
{
    if (!sink_ || duraklatildi_)
        return;
    duraklatildi_ = true;
    besleme_.stop();
    sink_->suspend();
}

void PcmOynatici::devamEt()
{
    if (!sink_ || !duraklatildi_)
        return;
    duraklatildi_ = false;
    sink_->resume();
    besle();
    besleme_.start();
}

void PcmOynatici::durdur()
{
    besleme_.stop();
    birak(sink_);
    io_ = nullptr;
    yazilan_ = 0;
    hepsiYazildi_ = false;
    duraklatildi_ = false;
}

void PcmOynatici::setSes(float dogrusal)
{
    if (sink_)
        sink_->setVolume(dogrusal);
}

qint64 PcmOynatici::kuyrukta() const
{
    if (!sink_)
        return 0;
    return std::max<qint64>(0, sink_->bufferSize() - sink_->bytesFree());
}

double PcmOynatici::konum() const
{
    if (!sink_ || pcm_.isEmpty())
        return 0;
    const qint64 boyut = pcm_.size();
    qint64 duyulan = yazilan_ - kuyrukta();
    if (hepsiYazildi_ && !dongu_)
        duyulan = std::clamp<qint64>(duyulan, 0, boyut);
    duyulan = ((duyulan % boyut) + boyut) % boyut;
    return format_.durationForBytes(static_cast<qint32>(std::min<qint64>(duyulan, INT32_MAX))) / 1e6;
}

void PcmOynatici::setKonum(double saniye)
{
    if (pcm_.isEmpty())
        return;
    qint64 bayt = format_.bytesForDuration(static_cast<qint64>(std::max(0.0, saniye) * 1e6));
    bayt -= bayt % format_.bytesPerFrame();
    yazilan_ = std::clamp<qint64>(bayt, 0, pcm_.size());
    hepsiYazildi_ = false;
}

void PcmOynatici::besle()
{
    if (!sink_ || !io_ || duraklatildi_)
        return;
    const int kare = format_.bytesPerFrame();
    qint64 bos = sink_->bytesFree();
    while (bos >= kare && !hepsiYazildi_) {
        if (yazilan_ >= pcm_.size()) {
            if (dongu_ && !pcm_.isEmpty()) {
                yazilan_ = 0;
            } else {
                hepsiYazildi_ = true;
                break;
            }
        }
        qint64 n = std::min(bos, pcm_.size() - yazilan_);
        n -= n % kare;
        if (n <= 0)
            break;
        const qint64 yazildi = io_->write(pcm_.constData() + yazilan_, n);
        if (yazildi <= 0)
            break;
        yazilan_ += yazildi;
        bos -= yazildi;
    }
    if (yazilan_ >= pcm_.size() && !dongu_)
        hepsiYazildi_ = true;
    if (hepsiYazildi_ && (sink_->state() == QAudio::IdleState || kuyrukta() == 0)) {
        besleme_.stop();
        emit bitti();
    }
}

} // namespace dorvale
