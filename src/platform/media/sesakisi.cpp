#include "sesakisi.hpp"

#include <QAudioBuffer>
#include <QAudioDecoder>
#include <QAudioDevice>
#include <QAudioSink>
#include <QMediaDevices>
#include <QUrl>
#include <algorithm>

namespace dorvale {

namespace {

constexpr int kSilmeGecikmesiMs = 2000;
// The rest of a long file is decoded this far ahead of what is written to the output.
constexpr qint64 kIleriSaniye = 20;
// Its last seconds are read as soon as they are decoded: the decoder drops what is still
// unread at the file's end.
constexpr qint64 kSonSaniye = 10;
// The rest starts decoding this long (plus a tenth of the head) before the head runs out:
// the head is decoded once more to find where the rest begins, faster than it plays.
constexpr qint64 kDevamOncesiSaniye = 10;

qint64 baytlar(const QAudioFormat& f, double saniye)
{
    if (f.bytesPerFrame() <= 0)
        return 0;
    const auto kare = static_cast<qint64>(std::max(0.0, saniye) * f.sampleRate());
    return kare * f.bytesPerFrame();
}

qint64 mikrosaniye(const QAudioFormat& f, qint64 bayt)
{
    if (f.bytesPerFrame() <= 0 || f.sampleRate() <= 0)
        return 0;
    return bayt / f.bytesPerFrame() * 1000000 / f.sampleRate();
}

} // namespace

SesAkisi::SesAkisi(QObject* parent)
    : QObject(parent)
    , besleme_(this)
{
    besleme_.setTimerType(Qt::PreciseTimer);
    besleme_.setInterval(10);
    connect(&besleme_, &QTimer::timeout, this, &SesAkisi::besle);
}

SesAkisi::~SesAkisi()
{
    kapat();
}

void SesAkisi::kapat()
{
    durdur();
    birak(bekleyen_);
    bekleyenIo_ = nullptr;
    qDeleteAll(birakilanlar_);
    birakilanlar_.clear();
}

void SesAkisi::birak(std::unique_ptr<QAudioSink>& sink)
{
    if (!sink)
        return;
    sink->reset();
    sink->stop();
    // The sound server's thread may still report on a stream that was just stopped; a sink
    // deleted at once can be called after its end. It goes a little later.
    QAudioSink* eski = sink.release();
    eski->disconnect();
    birakilanlar_ << eski;
    QTimer::singleShot(kSilmeGecikmesiMs, this, [this, eski] {
        if (birakilanlar_.removeOne(eski))
            delete eski;
    });
}

void SesAkisi::onAc(const QAudioFormat& format)
{
    if (bekleyen_ && (bekleyen_->format() != format || bekleyen_->error() != QAudio::NoError)) {
        birak(bekleyen_);
        bekleyenIo_ = nullptr;
    }
    if (bekleyen_ || !format.isValid() || format.bytesPerFrame() <= 0)
        return;
    const QAudioDevice cihaz = QMediaDevices::defaultAudioOutput();
    if (cihaz.isNull())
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

void SesAkisi::baslat(const Kaynak& k, double konum, float ses, bool dongu, bool yedekTut, quint64 oturum)
{
    if (!istenen(oturum))
        return; // stopped or replaced while it waited here
    durdur();
    if (!k.format.isValid() || k.format.bytesPerFrame() <= 0 || k.bas.isEmpty()) {
        emit basarisiz(oturum, konum);
        return;
    }
    bas_ = k.bas;
    format_ = k.format;
    devamDosyasi_ = k.devamDosyasi;
    devamBasi_ = bas_.size();
    dongu_ = dongu;
    oturum_ = oturum;
    bool tutulan = false;
    if (bekleyen_ && bekleyen_->format() == format_ && bekleyen_->state() == QAudio::SuspendedState
        && bekleyen_->error() == QAudio::NoError) {
        // The stream opened ahead: resumed first, then the samples go in.
        sink_ = std::move(bekleyen_);
        io_ = bekleyenIo_;
        bekleyenIo_ = nullptr;
        sink_->setVolume(ses);
        sink_->resume();
        tutulan = true;
    } else {
        birak(bekleyen_);
        bekleyenIo_ = nullptr;
        const QAudioDevice cihaz = QMediaDevices::defaultAudioOutput();
        if (!cihaz.isNull()) {
            sink_ = std::make_unique<QAudioSink>(cihaz, format_);
            sink_->setVolume(ses);
            io_ = sink_->start(); // a stalled sound server holds this thread here, never the window's
        }
    }
    if (!sink_ || !io_ || sink_->error() != QAudio::NoError) {
        durdur();
        emit basarisiz(oturum, konum);
        return;
    }
    if (!istenen(oturum)) {
        durdur(); // stopped while the server held the stream back: nothing of it is heard late
        return;
    }
    setKonum(konum);
    besle(); // the first samples go out inside this call
    besleme_.start();
    emit basladi(oturum, tutulan);
    // The next prepared sound finds a stream held open again, as this one did.
    if (yedekTut)
        QTimer::singleShot(0, this, [this, f = format_] { onAc(f); });
}

void SesAkisi::duraklat()
{
    if (!sink_ || duraklatildi_)
        return;
    duraklatildi_ = true;
    besleme_.stop();
    sink_->suspend();
}

void SesAkisi::devamEt()
{
    if (!sink_ || !duraklatildi_)
        return;
    duraklatildi_ = false;
    sink_->resume();
    besle();
    besleme_.start();
}

void SesAkisi::durdur()
{
    besleme_.stop();
    birak(sink_);
    io_ = nullptr;
    devamiBirak();
    devam_.clear();
    bas_.clear();
    devamDosyasi_.clear();
    devamBasi_ = 0;
    devamBitti_ = false;
    yazilan_ = 0;
    hepsiYazildi_ = false;
    duraklatildi_ = false;
    duyulanUs = 0;
}

void SesAkisi::setSes(float dogrusal)
{
    if (sink_)
        sink_->setVolume(dogrusal);
}

bool SesAkisi::koptu() const
{
    if (!sink_)
        return false;
    const QAudio::Error e = sink_->error();
    return e == QAudio::OpenError || e == QAudio::IOError || e == QAudio::FatalError;
}

qint64 SesAkisi::kuyrukta() const
{
    if (!sink_)
        return 0;
    return std::max<qint64>(0, sink_->bufferSize() - sink_->bytesFree());
}

void SesAkisi::konumuYayinla()
{
    if (!sink_ || bas_.isEmpty()) {
        duyulanUs = 0;
        return;
    }
    qint64 duyulan = std::max<qint64>(0, yazilan_ - kuyrukta());
    if (devamDosyasi_.isEmpty() && dongu_)
        duyulan %= bas_.size();
    duyulanUs = mikrosaniye(format_, duyulan);
}

void SesAkisi::setKonum(double saniye)
{
    if (bas_.isEmpty())
        return;
    const qint64 bayt = baytlar(format_, saniye);
    hepsiYazildi_ = false;
    if (devamDosyasi_.isEmpty()) {
        yazilan_ = std::min<qint64>(bayt, bas_.size());
    } else {
        yazilan_ = bayt;
        if (yazilan_ >= bas_.size()) {
            devamiBaslat(yazilan_); // past the head: the rest is decoded from there
        } else if (cozucu_ || devamBasi_ != bas_.size() || !devam_.isEmpty() || devamBitti_) {
            devamiBirak(); // back into the head: the rest starts again when it is near
            devam_.clear();
            devamBasi_ = bas_.size();
            devamBitti_ = false;
        }
    }
    duyulanUs = mikrosaniye(format_, yazilan_);
}

bool SesAkisi::parca(qint64 konum, const char*& veri, qint64& uzunluk) const
{
    if (konum < bas_.size()) {
        veri = bas_.constData() + konum;
        uzunluk = bas_.size() - konum;
        return true;
    }
    if (!devamDosyasi_.isEmpty() && konum >= devamBasi_ && konum < devamBasi_ + devam_.size()) {
        veri = devam_.constData() + (konum - devamBasi_);
        uzunluk = devamBasi_ + devam_.size() - konum;
        return true;
    }
    return false;
}

bool SesAkisi::sonaGelindi() const
{
    if (yazilan_ < bas_.size())
        return false;
    if (devamDosyasi_.isEmpty())
        return true;
    return devamBitti_ && !cozucu_ && yazilan_ >= devamBasi_ + devam_.size();
}

void SesAkisi::devamiBirak()
{
    if (!cozucu_)
        return;
    QAudioDecoder* const c = cozucu_;
    cozucu_ = nullptr;
    disconnect(c, nullptr, this, nullptr);
    c->stop();
    c->deleteLater();
}

void SesAkisi::devamiBaslat(qint64 atlanacak)
{
    devamiBirak();
    devam_.clear();
    devamBasi_ = atlanacak;
    atlanacak_ = atlanacak;
    cozulenBayt_ = 0;
    devamBitti_ = false;
    auto* c = new QAudioDecoder(this);
    cozucu_ = c;
    c->setAudioFormat(format_);
    connect(c, &QAudioDecoder::bufferReady, this, [this, c] {
        if (c == cozucu_)
            devamiOku();
    });
    // Nothing is read after the end: the decoder has let its samples go by then.
    connect(c, &QAudioDecoder::finished, this, [this, c] {
        if (c == cozucu_) {
            devamiBirak();
            devamBitti_ = true;
        }
    });
    connect(c, qOverload<QAudioDecoder::Error>(&QAudioDecoder::error), this, [this, c](QAudioDecoder::Error) {
        if (c == cozucu_) {
            devamiBirak();
            devamBitti_ = true;
        }
    });
    c->setSource(QUrl::fromLocalFile(devamDosyasi_));
    c->start();
}

void SesAkisi::devamiOku()
{
    // Unread samples hold the decoder back: it decodes only as far as it is read.
    const qint64 ileri = baytlar(format_, kIleriSaniye);
    while (cozucu_ && cozucu_->bufferAvailable()) {
        const qint64 sureMs = cozucu_->duration();
        const bool sonlar = sureMs <= 0 || mikrosaniye(format_, cozulenBayt_) / 1000 > sureMs - kSonSaniye * 1000;
        if (!sonlar && cozulenBayt_ >= atlanacak_ && devamBasi_ + devam_.size() - yazilan_ > ileri)
            return;
        const QAudioBuffer b = cozucu_->read();
        if (!b.isValid())
            return;
        if (b.format() != format_) { // not as asked: the rest is lost, what was heard stays
            devamiBirak();
            devamBitti_ = true;
            return;
        }
        const char* veri = b.constData<char>();
        qint64 n = b.byteCount();
        const qint64 basi = cozulenBayt_;
        cozulenBayt_ += n;
        if (cozulenBayt_ <= atlanacak_)
            continue;
        if (basi < atlanacak_) {
            veri += atlanacak_ - basi;
            n -= atlanacak_ - basi;
        }
        devam_.append(veri, n);
    }
}

void SesAkisi::besle()
{
    if (!sink_ || !io_ || duraklatildi_)
        return;
    if (koptu()) {
        // The sound server went away under the stream: the sound is over here, and its
        // player is told so that it can try another way.
        const quint64 oturum = oturum_;
        const double konum = static_cast<double>(duyulanUs.load()) / 1e6;
        durdur();
        emit basarisiz(oturum, konum);
        return;
    }
    if (!devamDosyasi_.isEmpty()) {
        // The rest starts decoding while the head still plays.
        const qint64 once = baytlar(format_, kDevamOncesiSaniye) + bas_.size() / 10;
        if (!cozucu_ && !devamBitti_ && devam_.isEmpty() && devamBasi_ == bas_.size() && yazilan_ + once >= bas_.size())
            devamiBaslat(bas_.size());
        devamiOku();
        // What has been written is dropped from the rest.
        const qint64 yazildi = std::min<qint64>(yazilan_ - devamBasi_, devam_.size());
        if (yazildi > baytlar(format_, 2)) {
            devam_.remove(0, yazildi);
            devamBasi_ += yazildi;
        }
    }
    const int kare = format_.bytesPerFrame();
    qint64 bos = sink_->bytesFree();
    while (bos >= kare && !hepsiYazildi_) {
        const char* veri = nullptr;
        qint64 n = 0;
        if (!parca(yazilan_, veri, n)) {
            if (!sonaGelindi())
                break; // the rest is still being decoded
            if (dongu_ && yazilan_ > 0) {
                yazilan_ = 0;
                if (!devamDosyasi_.isEmpty()) {
                    devamiBirak();
                    devam_.clear();
                    devamBasi_ = bas_.size();
                    devamBitti_ = false;
                }
                continue;
            }
            hepsiYazildi_ = true;
            break;
        }
        n = std::min(n, bos);
        n -= n % kare;
        if (n <= 0)
            break;
        const qint64 yazildi = io_->write(veri, n);
        if (yazildi <= 0)
            break;
        yazilan_ += yazildi;
        bos -= yazildi;
    }
    if (!dongu_ && sonaGelindi())
        hepsiYazildi_ = true;
    konumuYayinla();
    if (hepsiYazildi_ && (sink_->state() == QAudio::IdleState || kuyrukta() == 0)) {
        besleme_.stop();
        emit bitti(oturum_);
    }
}

} // namespace dorvale
