#include "sesakisi.hpp"

#include "sessunucusu.hpp"

#include <QAudioBuffer>
#include <QAudioDecoder>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <limits>

namespace dorvale {

namespace {

// While a sound is being prepared (from a few seconds before it) the held stream is looked at
// this often: one that broke is opened again, and the server is asked for its timing, so that
// a stopped server is known before a sound is written to it.
constexpr int kGozlemeMs = 250;
// The held stream is closed once nothing was prepared or played for this long: between bells
// nothing of the program wakes up, and the server may let the output sleep.
constexpr qint64 kBostaKapanmaMs = 15000;
// A sound whose output went away (the sound server died or restarted) is tried again this often
// while it would still be playing, and goes on from where it is by then.
constexpr int kYenidenDenemeMs = 100;
// How long that lasts for a sound whose length is not known yet (the rest of a long file).
constexpr qint64 kBilinmeyenSureMs = 10000;
// A server that has not answered for this long is taken as stopped: nothing is written to it
// (it would be heard late, when the server goes on).
constexpr int kYanitSuresiMs = 300;
// What is taken as still queued while the server has not told it yet.
constexpr qint64 kBilinmeyenKuyrukMs = 60;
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

SesAkisi::SesAkisi(SesSunucusu& sunucu, QObject* parent)
    : QObject(parent)
    , sunucu_(sunucu)
    , cikis_(sunucu)
    , besleme_(this)
    , gozcu_(this)
{
    besleme_.setTimerType(Qt::PreciseTimer);
    besleme_.setInterval(10);
    connect(&besleme_, &QTimer::timeout, this, &SesAkisi::besle);
    gozcu_.setInterval(kGozlemeMs);
    connect(&gozcu_, &QTimer::timeout, this, &SesAkisi::gozle);
}

SesAkisi::~SesAkisi()
{
    kapat();
}

void SesAkisi::kapat()
{
    durdur();
    gozcu_.stop();
    tutulanFormat_ = {};
    cikis_.kapat();
}

bool SesAkisi::cikisHazir(const QAudioFormat& format)
{
    if (cikis_.acik() && (cikis_.format() != format || cikis_.koptu()))
        cikis_.kapat();
    return cikis_.acik() || cikis_.ac(format);
}

void SesAkisi::onAc(const QAudioFormat& format)
{
    if (!format.isValid() || format.bytesPerFrame() <= 0)
        return;
    tutulanFormat_ = format;
    etkinlik_.start();
    if (!gozcu_.isActive())
        gozcu_.start();
    if (!caliyor_)
        cikisHazir(format);
}

void SesAkisi::gozle()
{
    // While a sound plays, its feeding notices a break itself.
    if (caliyor_ || !tutulanFormat_.isValid())
        return;
    if (!etkinlik_.isValid() || etkinlik_.elapsed() > kBostaKapanmaMs) {
        // Nothing to prepare for: no stream is held and nothing is looked at until the next
        // sound is prepared (or started).
        gozcu_.stop();
        cikis_.kapat();
        return;
    }
    if (cikisHazir(tutulanFormat_))
        cikis_.yokla();
}

void SesAkisi::basarisizOl(quint64 oturum, double konum)
{
    durdur();
    cikis_.kapat();
    emit basarisiz(oturum, konum, sunucu_.sunucuVar());
}

void SesAkisi::baslat(const Kaynak& k, double konum, float ses, bool dongu, quint64 oturum)
{
    if (!istenen(oturum))
        return; // stopped or replaced while it waited here
    durdur();
    if (!k.format.isValid() || k.format.bytesPerFrame() <= 0 || k.bas.isEmpty()) {
        emit basarisiz(oturum, konum, false);
        return;
    }
    etkinlik_.start();
    const bool tutulan = cikis_.acik() && cikis_.format() == k.format && !cikis_.koptu();
    // A stalled sound server holds this thread here for a bounded moment, never the
    // window's; meanwhile the sound is known not to be heard.
    cikisBekleniyor = !tutulan;
    if (!cikisHazir(k.format)) {
        if (sunucu_.sunucuVar()) {
            // The server went away (a restart) or stalls: the sound is tried again while it
            // would be playing, and goes on from where it is by then.
            bekleyenBaslat(k, konum, ses, dongu, oturum);
            return;
        }
        cikisBekleniyor = false;
        emit basarisiz(oturum, konum, false);
        return;
    }
    if (!istenen(oturum)) {
        cikisBekleniyor = false;
        return; // stopped while the server held the stream back: nothing of it is heard late
    }
    if (!cikis_.yanitliyor(kYanitSuresiMs)) {
        // The server stopped: the sound waits until it answers, and starts where it has
        // reached by then; none of it is heard late.
        bekleyenBaslat(k, konum, ses, dongu, oturum);
        return;
    }
    cikisBekleniyor = false;
    bas_ = k.bas;
    format_ = k.format;
    devamDosyasi_ = k.devamDosyasi;
    sure_ = k.sure;
    devamBasi_ = bas_.size();
    dongu_ = dongu;
    oturum_ = oturum;
    ses_ = ses;
    caliyor_ = true;
    konumdanSurdur(konum);
    besle(); // the first samples go out inside this call
    if (!caliyor_)
        return; // the stream broke at once: told already
    besleme_.start();
    emit basladi(oturum, tutulan);
}

void SesAkisi::duraklat()
{
    if (!caliyor_ || duraklatildi_)
        return;
    // What is queued is dropped, and the sound goes on from what was heard.
    konumuYayinla();
    const qint64 duyulan = baytlar(format_, static_cast<double>(duyulanUs.load()) / 1e6);
    duraklatildi_ = true;
    besleme_.stop();
    cikis_.bosalt();
    yazilan_ = std::min(yazilan_, duyulan);
    hepsiYazildi_ = false;
}

void SesAkisi::devamEt()
{
    if (!caliyor_ || !duraklatildi_)
        return;
    duraklatildi_ = false;
    besle();
    if (caliyor_)
        besleme_.start();
}

void SesAkisi::durdur()
{
    besleme_.stop();
    kesinti_.var = false;
    bekleyen_.reset();
    durgun_.invalidate();
    cikisBekleniyor = false;
    if (caliyor_)
        etkinlik_.start();
    if (caliyor_)
        cikis_.bosalt(); // the stream stays open for the next sound
    caliyor_ = false;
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

qint64 SesAkisi::kalanMs(const Kaynak& k, double konum, bool dongu)
{
    if (dongu)
        return std::numeric_limits<qint64>::max(); // for as long as its player wants it (a bell's play length)
    if (k.format.bytesPerFrame() <= 0)
        return kBilinmeyenSureMs;
    if (!k.devamDosyasi.isEmpty())
        return k.sure > konum ? static_cast<qint64>((k.sure - konum) * 1000) : kBilinmeyenSureMs;
    const qint64 kalan = k.bas.size() - baytlar(k.format, konum);
    return std::max<qint64>(0, mikrosaniye(k.format, kalan) / 1000);
}

qint64 SesAkisi::kalanMs(double konum) const
{
    return kalanMs(Kaynak { bas_, format_, devamDosyasi_, sure_ }, konum, dongu_);
}

void SesAkisi::kesintiyeGir(double konum)
{
    // The output went away under a playing sound: the feeding stops writing and tries the
    // output again until the sound would have ended; then its player is told.
    besleme_.stop();
    kesinti_.konum = konum;
    kesinti_.son = kalanMs(konum);
    kesinti_.gecen.start();
    kesinti_.var = true;
    cikisBekleniyor = true;
    QTimer::singleShot(kYenidenDenemeMs, this, [this, oturum = oturum_] { kesintidenDon(oturum); });
}

void SesAkisi::kesintidenDon(quint64 oturum)
{
    if (!kesinti_.var || oturum != oturum_ || !caliyor_)
        return;
    const double konum = kesinti_.konum + static_cast<double>(kesinti_.gecen.elapsed()) / 1000.0;
    if (kesinti_.gecen.elapsed() >= kesinti_.son) {
        kesinti_.var = false;
        basarisizOl(oturum, konum);
        return;
    }
    if (!cikis_.ac(format_)) {
        QTimer::singleShot(kYenidenDenemeMs, this, [this, oturum] { kesintidenDon(oturum); });
        return;
    }
    kesinti_.var = false;
    konumdanSurdur(konum);
    besle();
    if (caliyor_)
        besleme_.start();
}

void SesAkisi::konumdanSurdur(double konum)
{
    cikisBekleniyor = false;
    setKonum(dongu_ && devamDosyasi_.isEmpty() && !bas_.isEmpty()
            ? std::fmod(konum, static_cast<double>(mikrosaniye(format_, bas_.size())) / 1e6)
            : konum);
}

void SesAkisi::bekleyenBaslat(const Kaynak& k, double konum, float ses, bool dongu, quint64 oturum)
{
    Bekleyen b { k, konum, ses, dongu, oturum, kalanMs(k, konum, dongu), {} };
    b.gecen.start();
    bekleyen_ = std::move(b);
    cikisBekleniyor = true;
    QTimer::singleShot(kYenidenDenemeMs, this, [this, oturum] { bekleyeniDene(oturum); });
}

void SesAkisi::bekleyeniDene(quint64 oturum)
{
    // Tried again until the sound would have ended; the try that finds an output starts it
    // where it is by then.
    if (!bekleyen_ || bekleyen_->oturum != oturum)
        return;
    if (!istenen(oturum)) {
        bekleyen_.reset();
        cikisBekleniyor = false;
        return;
    }
    const double simdi = bekleyen_->konum + static_cast<double>(bekleyen_->gecen.elapsed()) / 1000.0;
    if (bekleyen_->gecen.elapsed() >= bekleyen_->sureMs) {
        bekleyen_.reset();
        cikisBekleniyor = false;
        emit basarisiz(oturum, simdi, true);
        return;
    }
    const bool acik = cikisHazir(bekleyen_->k.format);
    if (acik)
        cikis_.yokla(); // a stalled server is waited for until it answers
    if (!acik || !cikis_.yanitliyor(kYanitSuresiMs)) {
        QTimer::singleShot(kYenidenDenemeMs, this, [this, oturum] { bekleyeniDene(oturum); });
        return;
    }
    // Where it has reached now: opening the output may itself have waited (a server that
    // is still starting).
    const Bekleyen b = std::move(*bekleyen_);
    bekleyen_.reset();
    baslat(b.k, b.konum + static_cast<double>(b.gecen.elapsed()) / 1000.0, b.ses, b.dongu, b.oturum);
}

void SesAkisi::setSes(float dogrusal)
{
    ses_ = dogrusal;
}

bool SesAkisi::koptu() const
{
    return cikis_.koptu();
}

qint64 SesAkisi::kuyrukta() const
{
    if (!caliyor_)
        return 0;
    const qint64 us = cikis_.kuyruktaUs();
    if (us < 0)
        return baytlar(format_, kBilinmeyenKuyrukMs / 1000.0); // not known a moment after a start or a drop
    return baytlar(format_, static_cast<double>(us) / 1e6);
}

void SesAkisi::konumuYayinla()
{
    if (!caliyor_ || bas_.isEmpty()) {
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
    if (!caliyor_ || duraklatildi_)
        return;
    cikis_.yokla();
    if (!cikis_.yanitliyor(kYanitSuresiMs)) {
        // A stopped server gets no more than it has: nothing is heard late. Once it answers
        // again, the sound goes on where it has reached by then.
        if (!durgun_.isValid()) {
            konumuYayinla();
            durgunKonum_ = static_cast<double>(duyulanUs.load()) / 1e6;
            durgun_.start();
            cikisBekleniyor = true;
        }
        return;
    }
    if (durgun_.isValid()) {
        const double konum = durgunKonum_ + static_cast<double>(durgun_.elapsed()) / 1000.0;
        durgun_.invalidate();
        cikis_.bosalt(); // what it held from before is late now
        konumdanSurdur(konum);
    }
    qint64 bos = cikis_.bos();
    if (bos < 0 || koptu()) {
        // The sound server went away under the stream. A server that is back at once (a
        // restart) takes the rest of the sound from where it was heard; else the sound is over
        // here, and its player is told.
        const double konum = static_cast<double>(duyulanUs.load()) / 1e6;
        cikis_.kapat();
        if (cikis_.ac(format_)) {
            yazilan_ = std::min(yazilan_, baytlar(format_, konum));
            hepsiYazildi_ = false;
            bos = cikis_.bos();
        }
        if (bos < 0) {
            kesintiyeGir(konum);
            return;
        }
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
        if (!cikis_.yaz(olcekle(veri, n), n)) {
            cikis_.kapat();
            kesintiyeGir(static_cast<double>(duyulanUs.load()) / 1e6);
            return;
        }
        yazilan_ += n;
        bos -= n;
    }
    if (!dongu_ && sonaGelindi())
        hepsiYazildi_ = true;
    konumuYayinla();
    if (hepsiYazildi_ && (cikis_.bitti() || kuyrukta() == 0)) {
        const quint64 oturum = oturum_;
        besleme_.stop();
        durdur();
        emit bitti(oturum);
    }
}

const char* SesAkisi::olcekle(const char* veri, qint64 n)
{
    // The sound's volume is put on its samples (the held stream itself stays at full level).
    if (ses_ >= 0.9999f)
        return veri;
    olcekli_.resize(n);
    const auto* kaynak = reinterpret_cast<const qint16*>(veri);
    auto* hedef = reinterpret_cast<qint16*>(olcekli_.data());
    const float k = std::max(0.0f, ses_);
    for (qint64 i = 0; i < n / 2; ++i)
        hedef[i] = static_cast<qint16>(std::lround(static_cast<float>(kaynak[i]) * k));
    return olcekli_.constData();
}

} // namespace dorvale
