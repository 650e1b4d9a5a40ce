#include "oncozucu.hpp"

#include "eklentiler.hpp"
#include "gstisinma.hpp"

#include <QAudioBuffer>
#include <QAudioDecoder>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <algorithm>
#include <optional>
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

QAudioFormat OnCozucu::format()
{
    QAudioFormat f;
    f.setSampleRate(48000);
    f.setChannelCount(2);
    f.setSampleFormat(QAudioFormat::Int16);
    return f;
}

OnCozucu::OnCozucu(QObject* parent)
    : QObject(parent)
{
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
}

const Hazirlik* OnCozucu::hazirlik(const QString& path) const
{
    if (path.isEmpty())
        return nullptr;
    const QFileInfo fi(path);
    const QString yol = fi.absoluteFilePath();
    for (const Hazirlik& h : hazirliklar_)
        if (h.yol == yol)
            return h.boyut == fi.size() && h.degisme == fi.lastModified() ? &h : nullptr;
    return nullptr;
}

const Hazirlik* OnCozucu::kismen(const QString& path) const
{
    if (!cozucu_ || path.isEmpty())
        return nullptr;
    const QFileInfo fi(path);
    const bool yeter = cozulen_.yol == fi.absoluteFilePath() && cozulen_.boyut == fi.size()
        && cozulen_.degisme == fi.lastModified()
        && cozulen_.pcm.size() >= cozulen_.format.bytesForDuration(static_cast<qint64>(kEnAzBas * 1e6));
    return yeter ? &cozulen_ : nullptr;
}

void OnCozucu::cozucuyuBirak()
{
    cozumZamani_.stop();
    if (cozucu_) {
        QAudioDecoder* const c = cozucu_;
        cozucu_ = nullptr;
        disconnect(c, nullptr, this, nullptr);
        c->stop();
        c->deleteLater();
    }
}

void OnCozucu::iste(const QString& path, double saniye)
{
    const QFileInfo fi(path);
    const QString yol = fi.absoluteFilePath();
    const double bas = basSaniyesi(saniye);
    // What is held (or being decoded) serves when it covers the wish or the whole file.
    for (Hazirlik& h : hazirliklar_) {
        if (h.yol == yol && h.boyut == fi.size() && h.degisme == fi.lastModified() && (h.tamam || h.bozuk)
            && (!h.kesik || h.basSaniye >= bas)) {
            h.kullanim = ++kullanimSayaci_;
            return;
        }
    }
    if (cozucu_ && cozulen_.yol == yol && cozulen_.boyut == fi.size() && cozulen_.degisme == fi.lastModified()
        && cozulen_.basSaniye >= bas)
        return;
    istenenBas_[yol] = std::max(istenenBas_.value(yol), bas);
    if (!cozulecekler_.contains(yol))
        cozulecekler_ << yol;
    if (!cozucu_)
        siradakiniCoz();
}

void OnCozucu::siradakiniCoz()
{
    if (!gstHazir()) {
        // The decoders start once GStreamer is up.
        connect(&GstIsinma::ornek(), &GstIsinma::hazirOldu, this, &OnCozucu::siradakiniCoz, Qt::UniqueConnection);
        return;
    }
    while (!cozucu_ && !cozulecekler_.isEmpty()) {
        const QString yol = cozulecekler_.takeFirst();
        const double bas = istenenBas_.take(yol);
        if (!dosyaOkunur(yol))
            continue;
        const QFileInfo fi(yol);
        cozulen_ = {};
        cozulen_.yol = yol;
        cozulen_.boyut = fi.size();
        cozulen_.degisme = fi.lastModified();
        cozulen_.format = format();
        cozulen_.basSaniye = bas > 0 ? bas : kTumuIcinBas;
        // A file with a picture plays through the media player (see videoOlabilir).
        if (resimliOlabilir(yol)) {
            cozulen_ = {};
            continue;
        }
        // A kind of file that needs a plugin this PC lacks is not decoded (the decoder would
        // wait for it without end): it fails at its play, naming the plugin.
        if (const QString eklenti = eksikEklenti(yol); !eklenti.isEmpty()) {
            Hazirlik h = std::move(cozulen_);
            cozulen_ = {};
            h.bozuk = true;
            h.hata = calinamadiMetni(yol);
            h.kullanim = ++kullanimSayaci_;
            hazirliklar_.removeIf([&](const Hazirlik& e) { return e.yol == h.yol; });
            hazirliklar_.append(std::move(h));
            sigdir();
            continue;
        }

        auto* c = new QAudioDecoder(this);
        cozucu_ = c;
        c->setAudioFormat(cozulen_.format);
        qint64 sinir = cozulen_.format.bytesForDuration(static_cast<qint64>(cozulen_.basSaniye * 1e6));
        sinir -= sinir % cozulen_.format.bytesPerFrame();
        // Ends this decode: the result (if any) is kept, and the next file in line starts.
        auto bitir = [this](std::optional<bool> bozuk) {
            cozucuyuBirak();
            Hazirlik h = std::move(cozulen_);
            cozulen_ = {};
            if (bozuk) {
                h.tamam = !*bozuk;
                h.bozuk = *bozuk;
                if (h.bozuk)
                    h.pcm.clear();
                h.kullanim = ++kullanimSayaci_;
                hazirliklar_.removeIf([&](const Hazirlik& e) { return e.yol == h.yol; });
                const QString yol = h.yol;
                const bool tamam = h.tamam;
                hazirliklar_.append(std::move(h));
                sigdir();
                if (tamam)
                    emit hazirlandi(yol);
            } else {
                hazirliklar_.removeIf([&](const Hazirlik& e) { return e.yol == h.yol; });
            }
            // Decoders are not started from inside one's own signal.
            QMetaObject::invokeMethod(this, &OnCozucu::siradakiniCoz, Qt::QueuedConnection);
        };
        // The head is done when its samples are in and the file's length is known: the decoder
        // answers the length a little after its first samples (at most a second is waited).
        auto basBitti = [this, c, bitir] {
            if (c != cozucu_)
                return;
            if (c->duration() > 0)
                cozulen_.sure = c->duration() / 1000.0;
            bitir(false);
        };
        connect(c, &QAudioDecoder::durationChanged, this, [this, basBitti](qint64 ms) {
            if (ms > 0 && cozulen_.kesik)
                basBitti();
        });
        connect(c, &QAudioDecoder::bufferReady, this, [this, c, sinir, bitir, basBitti] {
            if (c != cozucu_ || cozulen_.kesik)
                return; // a head waiting for its length reads no further
            const QAudioBuffer b = c->read();
            if (!b.isValid())
                return;
            cozumZamani_.start(kCozumSuresiMs);
            if (b.format() != cozulen_.format) {
                bitir(std::nullopt); // not as asked: it plays through the media player
                return;
            }
            const qint64 n = std::min<qint64>(b.byteCount(), sinir - cozulen_.pcm.size());
            cozulen_.pcm.append(b.constData<char>(), n);
            if (cozulen_.pcm.size() >= sinir) {
                // What will be heard is held; the rest is decoded while it plays.
                cozulen_.kesik = true;
                if (c->duration() > 0)
                    basBitti();
                else
                    QTimer::singleShot(kSureBeklemeMs, c, basBitti);
            }
        });
        connect(c, &QAudioDecoder::finished, this, [this, c, bitir, basBitti] {
            if (c != cozucu_)
                return;
            if (cozulen_.kesik)
                basBitti();
            else
                bitir(cozulen_.pcm.isEmpty()); // no sound in it: a broken file
        });
        connect(
            c, qOverload<QAudioDecoder::Error>(&QAudioDecoder::error), this, [this, c, bitir](QAudioDecoder::Error) {
                if (c == cozucu_)
                    bitir(true);
            });
        c->setSource(QUrl::fromLocalFile(yol));
        c->start();
        cozumZamani_.start(kCozumSuresiMs);
    }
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
