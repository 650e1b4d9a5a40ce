#include "oncozucu.hpp"

#include "eklentiler.hpp"
#include "gstisinma.hpp"
#include "surecipligi.hpp"

#include <QAudioBuffer>
#include <QAudioDecoder>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QUrl>
#include <algorithm>
#include <utility>

namespace dorvale {

namespace {

// A prepared sound holds in memory what will be heard of it (48 kHz stereo 16-bit: 11 MB a
// minute), at most this much; the rest of a longer file is decoded while it plays.
constexpr double kEnUzunHazirlik = 4 * 60;
// What is held of a sound that plays to its end.
constexpr double kTumuIcinBas = 20;
// A sound still being decoded at its play starts from what is decoded so far, once it has
// this much: the rest follows from its file, as for any head.
constexpr double kEnAzBas = 0.5;
// A decode that gives nothing for this long is given up (the file then plays through the
// media player, which reports what is wrong with it).
constexpr int kCozumSuresiMs = 20000;
// How long a decoded head waits for the decoder to tell the file's length.
constexpr int kSureBeklemeMs = 1000;
// At most this many prepared sounds, and this many bytes of them, are held.
constexpr int kEnCokHazirlik = 8;
constexpr qint64 kEnCokHazirlikBayti = 160LL * 1024 * 1024;
// The decoded samples go to the window thread in pieces of this many microseconds.
constexpr qint64 kParcaUs = 250000;

quint64 sonCozumNo = 0;

// How much of a file is decoded ahead when `saniye` of it will be heard (0: all of it).
double basSaniyesi(double saniye)
{
    return saniye > 0 ? std::min(saniye + 1, kEnUzunHazirlik) : kTumuIcinBas;
}

} // namespace

bool dosyaOkunur(const QString& path)
{
    const QFileInfo fi(path);
    return fi.isFile() && fi.isReadable();
}

bool resimliOlabilir(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && videoOlabilir(f.read(64 * 1024));
}

QString tamYol(const QString& path)
{
    return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

namespace oncozum {

void Is::bak(const QString& yol)
{
    DosyaBilgisi b;
    const QFileInfo fi(yol);
    b.okunur = fi.isFile() && fi.isReadable();
    if (b.okunur) {
        b.boyut = fi.size();
        b.degisme = fi.lastModified();
        b.resimli = resimliOlabilir(yol);
        const QString eksik = b.resimli ? QString() : eksikEklenti(yol);
        b.eksik = !eksik.isEmpty();
        b.hata = calinamadiMetni(yol, eksik);
    }
    emit bakildi(yol, b);
}

void Is::coz(quint64 no, const QString& yol, double basSaniye, const QAudioFormat& format)
{
    birak(no_);
    no_ = no;
    format_ = format;
    sinir_ = format.bytesForDuration(static_cast<qint64>(basSaniye * 1e6));
    sinir_ -= sinir_ % format.bytesPerFrame();
    toplam_ = 0;
    bekleyen_.clear();
    kesik_ = false;
    auto* c = new QAudioDecoder(this);
    cozucu_ = c;
    c->setAudioFormat(format);
    // The head is done when its samples are in and the file's length is known: the decoder
    // answers the length a little after its first samples (at most a second is waited).
    connect(c, &QAudioDecoder::durationChanged, this, [this](qint64 ms) {
        if (ms > 0 && kesik_)
            bitir(Sonuc::Tamam);
    });
    connect(c, &QAudioDecoder::bufferReady, this, [this, c] {
        if (c != cozucu_ || kesik_)
            return; // a head waiting for its length reads no further
        const QAudioBuffer b = c->read();
        if (!b.isValid())
            return;
        if (b.format() != format_) {
            bitir(Sonuc::Birakildi); // not as asked: it plays through the media player
            return;
        }
        const qint64 n = std::min<qint64>(b.byteCount(), sinir_ - toplam_);
        bekleyen_.append(b.constData<char>(), n);
        toplam_ += n;
        if (toplam_ >= sinir_) {
            // What will be heard is held; the rest is decoded while it plays.
            kesik_ = true;
            gonder();
            if (c->duration() > 0)
                bitir(Sonuc::Tamam);
            else
                QTimer::singleShot(kSureBeklemeMs, c, [this, c] {
                    if (c == cozucu_)
                        bitir(Sonuc::Tamam);
                });
        } else if (bekleyen_.size() >= format_.bytesForDuration(kParcaUs)) {
            gonder();
        }
    });
    connect(c, &QAudioDecoder::finished, this, [this, c] {
        if (c == cozucu_)
            bitir(kesik_ || toplam_ > 0 ? Sonuc::Tamam : Sonuc::Bozuk); // no sound in it: a broken file
    });
    connect(c, qOverload<QAudioDecoder::Error>(&QAudioDecoder::error), this, [this, c](QAudioDecoder::Error) {
        if (c == cozucu_)
            bitir(Sonuc::Bozuk);
    });
    c->setSource(QUrl::fromLocalFile(yol));
    c->start();
}

void Is::gonder()
{
    if (!bekleyen_.isEmpty())
        emit parca(no_, std::exchange(bekleyen_, {}));
}

void Is::bitir(Sonuc sonuc)
{
    const quint64 no = no_;
    const bool kesik = kesik_;
    const double sure = kesik && cozucu_ && cozucu_->duration() > 0 ? cozucu_->duration() / 1000.0 : 0;
    if (sonuc == Sonuc::Tamam)
        gonder();
    birak(no);
    emit bitti(no, sonuc, kesik, sure);
}

void Is::birak(quint64 no)
{
    if (no != no_ || !cozucu_)
        return;
    QAudioDecoder* const c = std::exchange(cozucu_, nullptr);
    disconnect(c, nullptr, this, nullptr);
    c->stop();
    c->deleteLater(); // never inside one of its own signals
    bekleyen_.clear();
}

} // namespace oncozum

QAudioFormat OnCozucu::format()
{
    QAudioFormat f;
    f.setSampleRate(48000);
    f.setChannelCount(2);
    f.setSampleFormat(QAudioFormat::Int16);
    return f;
}

QThread* OnCozucu::iplik()
{
    return surecIpligi("cozum");
}

OnCozucu::OnCozucu(QObject* parent)
    : QObject(parent)
    , is_(new oncozum::Is)
{
    is_->moveToThread(iplik());
    // What the decoder sends comes over through the event loop, and is dropped with this.
    connect(is_, &oncozum::Is::bakildi, this, &OnCozucu::bakildi);
    connect(is_, &oncozum::Is::parca, this, &OnCozucu::parcaGeldi);
    connect(is_, &oncozum::Is::bitti, this, &OnCozucu::cozumBitti);
    cozumZamani_.setSingleShot(true);
    connect(&cozumZamani_, &QTimer::timeout, this, [this] {
        // A decoder that stopped giving samples: the file is left to the media player.
        const QString yol = cozulen_.yol;
        cozucuyuBirak();
        cozulen_ = {};
        hazirliklar_.removeIf([&](const Hazirlik& e) { return e.yol == yol; });
        siradakiniCoz();
    });
}

OnCozucu::~OnCozucu()
{
    cozucuyuBirak();
    disconnect(is_, nullptr, this, nullptr);
    // Deleted on its own thread in its turn, its decoder with it.
    QMetaObject::invokeMethod(
        is_, [is = is_] { delete is; }, Qt::QueuedConnection);
}

const Hazirlik* OnCozucu::hazirlik(const QString& path) const
{
    if (path.isEmpty())
        return nullptr;
    const QFileInfo fi(path);
    const QString yol = tamYol(path);
    for (const Hazirlik& h : hazirliklar_)
        if (h.yol == yol)
            return h.boyut == fi.size() && h.degisme == fi.lastModified() ? &h : nullptr;
    return nullptr;
}

const Hazirlik* OnCozucu::kismen(const QString& path) const
{
    if (!cozumNo_ || path.isEmpty())
        return nullptr;
    const QFileInfo fi(path);
    const bool yeter = cozulen_.yol == tamYol(path) && cozulen_.boyut == fi.size()
        && cozulen_.degisme == fi.lastModified()
        && cozulen_.pcm.size() >= cozulen_.format.bytesForDuration(static_cast<qint64>(kEnAzBas * 1e6));
    return yeter ? &cozulen_ : nullptr;
}

void OnCozucu::cozucuyuBirak()
{
    cozumZamani_.stop();
    if (const quint64 no = std::exchange(cozumNo_, 0))
        QMetaObject::invokeMethod(
            is_, [is = is_, no] { is->birak(no); }, Qt::QueuedConnection);
}

void OnCozucu::iste(const QString& path, double saniye)
{
    const QString yol = tamYol(path);
    const bool bakiliyor = istenenBas_.contains(yol);
    istenenBas_[yol] = std::max(istenenBas_.value(yol), basSaniyesi(saniye));
    if (!bakiliyor)
        QMetaObject::invokeMethod(
            is_, [is = is_, yol] { is->bak(yol); }, Qt::QueuedConnection);
}

void OnCozucu::bakildi(const QString& yol, const oncozum::DosyaBilgisi& b)
{
    const double bas = istenenBas_.take(yol);
    if (!b.okunur)
        return; // nothing to prepare
    emit bulundu(yol, b.resimli);
    if (b.resimli)
        return; // it plays through the media player (see videoOlabilir)
    const auto ayni = [&](const Hazirlik& h) { return h.yol == yol && h.boyut == b.boyut && h.degisme == b.degisme; };
    // What is held (or being decoded) serves when it covers the wish or the whole file.
    for (Hazirlik& h : hazirliklar_) {
        if (ayni(h) && (h.tamam || h.bozuk) && (!h.kesik || h.basSaniye >= bas)) {
            h.kullanim = ++kullanimSayaci_;
            return;
        }
    }
    if (cozumNo_ && ayni(cozulen_) && cozulen_.basSaniye >= bas)
        return;
    Hazirlik h;
    h.yol = yol;
    h.boyut = b.boyut;
    h.degisme = b.degisme;
    h.hata = b.hata;
    h.format = format();
    h.basSaniye = bas > 0 ? bas : kTumuIcinBas;
    if (b.eksik) {
        // A kind of file that needs a plugin this PC lacks is not decoded (the decoder would
        // wait for it without end): it fails at its play, naming the plugin.
        h.bozuk = true;
        h.kullanim = ++kullanimSayaci_;
        hazirliklar_.removeIf([&](const Hazirlik& e) { return e.yol == yol; });
        hazirliklar_.append(std::move(h));
        sigdir();
        return;
    }
    const auto sirada
        = std::find_if(cozulecekler_.begin(), cozulecekler_.end(), [&](const Hazirlik& e) { return e.yol == yol; });
    if (sirada != cozulecekler_.end()) {
        h.basSaniye = std::max(h.basSaniye, sirada->basSaniye);
        *sirada = std::move(h);
    } else {
        cozulecekler_.append(std::move(h));
    }
    if (!cozumNo_)
        siradakiniCoz();
}

void OnCozucu::siradakiniCoz()
{
    if (!gstHazir()) {
        // The decoders start once GStreamer is up.
        connect(&GstIsinma::ornek(), &GstIsinma::hazirOldu, this, &OnCozucu::siradakiniCoz, Qt::UniqueConnection);
        return;
    }
    if (cozumNo_ || cozulecekler_.isEmpty())
        return;
    cozulen_ = cozulecekler_.takeFirst();
    cozumNo_ = ++sonCozumNo;
    QMetaObject::invokeMethod(
        is_, [is = is_, no = cozumNo_, yol = cozulen_.yol, b = cozulen_.basSaniye] { is->coz(no, yol, b, format()); },
        Qt::QueuedConnection);
    cozumZamani_.start(kCozumSuresiMs);
}

void OnCozucu::parcaGeldi(quint64 no, const QByteArray& pcm)
{
    if (no != cozumNo_)
        return;
    cozulen_.pcm.append(pcm);
    cozumZamani_.start(kCozumSuresiMs);
}

void OnCozucu::cozumBitti(quint64 no, oncozum::Sonuc sonuc, bool kesik, double sure)
{
    if (no != cozumNo_)
        return;
    cozumNo_ = 0;
    cozumZamani_.stop();
    Hazirlik h = std::move(cozulen_);
    cozulen_ = {};
    hazirliklar_.removeIf([&](const Hazirlik& e) { return e.yol == h.yol; });
    if (sonuc != oncozum::Sonuc::Birakildi) {
        h.tamam = sonuc == oncozum::Sonuc::Tamam;
        h.bozuk = !h.tamam;
        h.kesik = kesik;
        h.sure = sure;
        if (h.bozuk)
            h.pcm.clear();
        h.kullanim = ++kullanimSayaci_;
        const QString yol = h.yol;
        hazirliklar_.append(std::move(h));
        sigdir();
        if (sonuc == oncozum::Sonuc::Tamam)
            emit hazirlandi(yol);
    }
    siradakiniCoz();
}

void OnCozucu::sigdir()
{
    auto toplam = [this] {
        qint64 t = 0;
        for (const Hazirlik& h : hazirliklar_)
            t += h.pcm.size();
        return t;
    };
    while (hazirliklar_.size() > kEnCokHazirlik || (hazirliklar_.size() > 1 && toplam() > kEnCokHazirlikBayti)) {
        auto en = std::min_element(hazirliklar_.begin(), hazirliklar_.end(),
            [](const Hazirlik& a, const Hazirlik& b) { return a.kullanim < b.kullanim; });
        hazirliklar_.erase(en); // a sound still playing keeps its own copy of the samples
    }
}

} // namespace dorvale
