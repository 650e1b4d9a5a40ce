#include "qtmediaplayer.hpp"

#include "eklentiler.hpp"
#include "gstisinma.hpp"
#include "pcmoynatici.hpp"
#include "pulsecikisi.hpp"

#include <QAudioBuffer>
#include <QAudioDecoder>
#include <QAudioDevice>
#include <QAudioOutput>
#include <QFile>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QUrl>
#include <algorithm>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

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
// A media player's failure while it plays waits this long for the bells' stream to tell whether
// the sound server went away.
constexpr int kSunucuBakmaMs = 500;
// A sound with a picture prepared in the media player and not played within this long is let
// go (its bell passed silently), so an idle pipeline does not stay open all day.
constexpr int kOnOynaticiSuresiMs = 60000;

QString tamYol(const QString& path)
{
    return QFileInfo(path).absoluteFilePath();
}

bool okunur(const QString& path)
{
    const QFileInfo fi(path);
    return fi.isFile() && fi.isReadable();
}

// The file's first bytes say it may hold a picture (see videoOlabilir).
bool resimliOlabilir(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && videoOlabilir(f.read(64 * 1024));
}

QAudioFormat cozumFormati()
{
    QAudioFormat f;
    f.setSampleRate(48000);
    f.setChannelCount(2);
    f.setSampleFormat(QAudioFormat::Int16);
    return f;
}

// How much of a file is decoded ahead when `saniye` of it will be heard (0: all of it).
double basSaniyesi(double saniye)
{
    return saniye > 0 ? std::min(saniye + 1, kEnUzunHazirlik) : kTumuIcinBas;
}

} // namespace

QtMediaPlayer::QtMediaPlayer(QObject* parent)
    : MediaPlayer(parent)
    , pcm_(new PcmOynatici(this))
{
    connect(pcm_, &PcmOynatici::bitti, this, [this] {
        if (motor_ == Motor::Pcm && state_ == Playing)
            bitti();
    });
    connect(pcm_, &PcmOynatici::basladi, this, [this](bool tutulanAkis) {
        if (motor_ == Motor::Pcm)
            emit baslatildi(url_, true, tutulanAkis);
    });
    connect(pcm_, &PcmOynatici::basarisiz, this, [this](double konum, bool sunucuGitti) {
        if (motor_ != Motor::Pcm || (state_ != Playing && state_ != Paused))
            return;
        if (sunucuGitti) {
            // The sound server went away: the media player would meet the same dead server
            // (and may hang in it). The sound ends as the output's failure; the held stream
            // comes back by itself once a server answers.
            cikisSorunlu_ = true;
            hata(u"Ses çıkışı açılamadı: "_s + url_);
            return;
        }
        oynaticiyaGec(konum);
    });
    onSure_.setSingleShot(true);
    connect(&onSure_, &QTimer::timeout, this, &QtMediaPlayer::onOynaticiBirak);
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

QtMediaPlayer::~QtMediaPlayer()
{
    cozucuyuBirak();
    onOynaticiBirak();
    motoruKapat();
}

void QtMediaPlayer::durum(PlayState s)
{
    if (state_ == s)
        return;
    state_ = s;
    emit playStateChange(s);
}

void QtMediaPlayer::setUrl(const QString& path)
{
    motoruKapat(); // the old source is gone with its player: none of its events arrive
    url_ = path;
    error_.clear();
    hataBekliyor_ = false;
    cikisSorunlu_ = false;
    sunucuBakildi_ = false;
    sunucuBekleniyor_ = false;
    sesCikisiHatasi_ = false;
    bekleyenKonum_ = 0;
    onHazirdan_ = 0;
    state_ = path.isEmpty() ? Undefined : Ready;
    if (path.isEmpty())
        return;
    if (onOynatici_ && !onHatali_ && onYol_ == tamYol(path) && okunur(path)) {
        // Prepared ahead in a media player of its own, loaded and paused: that player is
        // the source's player now, and play() only starts it.
        oynatici_ = onOynatici_;
        cikis_ = oynatici_->audioOutput();
        onOynatici_ = nullptr;
        onSure_.stop();
        onHazirdan_ = onAkisAcik_ ? 2 : 1;
        // Still running silently (the bell came before it settled): it starts from its head.
        if (oynatici_->playbackState() == QMediaPlayer::PlayingState)
            oynatici_->pause();
        if (oynatici_->position() != 0)
            oynatici_->setPosition(0);
        sesiUygula();
    } else if (!pcmKullanilir() && okunur(path) && !gstBekle()) {
        oynaticiHazirla(); // starts loading now, so that play() waits less
    }
    if (autoStart_)
        play();
}

void QtMediaPlayer::play()
{
    if (url_.isEmpty() || state_ == Playing)
        return;
    if (state_ == Paused) {
        if (motor_ == Motor::Pcm)
            pcm_->devamEt();
        else if (oynatici_)
            oynatici_->play();
        durum(Playing);
        return;
    }
    // A new start tries the output stream again.
    cikisSorunlu_ = false;
    sunucuBakildi_ = false;
    sunucuBekleniyor_ = false;
    sesCikisiHatasi_ = false;
    if (!okunur(url_)) {
        hata(u"Dosya bulunamadı: "_s + url_);
        return;
    }
    if (hataBekliyor_) {
        hata(calinamadiMetni(url_));
        return;
    }
    const Hazirlik* h = video_ ? nullptr : hazirlik(url_);
    if (h && h->bozuk) {
        // Decoding it ahead failed: it fails now, while its caller can still fall back.
        hata(h->hata.isEmpty() ? calinamadiMetni(url_) : h->hata);
        return;
    }
    // A sound held only in part continues from its file; the output stream held open for
    // prepared sounds is opened again for the next one.
    if (h && h->tamam
        && pcm_->baslat(h->pcm, h->format, bekleyenKonum_, dogrusalSes(), loop_, h->kesik ? h->yol : QString())) {
        motor_ = Motor::Pcm;
    } else if (!h && kismenHazir()
        && pcm_->baslat(cozulen_.pcm, cozulen_.format, bekleyenKonum_, dogrusalSes(), loop_, cozulen_.yol)) {
        // Its decode ahead has not finished (a busy PC): what is decoded starts it at once.
        motor_ = Motor::Pcm;
    } else {
        // Prepared, but its output's thread does not answer: should the media player fail as
        // well, the output is at fault, not the file.
        cikisSorunlu_ = h && h->tamam && pcm_->takili();
        motor_ = Motor::Oynatici;
        if (gstBekle()) {
            // GStreamer is still starting (its registry is being built): the sound starts as
            // soon as it is up, rather than the window waiting for it here.
            oynatBekliyor_ = true;
            oynatKonum_ = bekleyenKonum_;
        } else {
            oynaticiHazirla();
            if (bekleyenKonum_ > 0)
                oynatici_->setPosition(static_cast<qint64>(bekleyenKonum_ * 1000));
            oynatici_->play();
            emit baslatildi(url_, onHazirdan_ > 0, onHazirdan_ > 1);
        }
    }
    onHazirdan_ = 0;
    bekleyenKonum_ = 0;
    durum(Playing);
}

void QtMediaPlayer::oynaticiyaGec(double konum)
{
    // The samples found no way out (the sound server refused the stream, or went away under
    // it). The media player reaches the server its own way and plays on from there; should it
    // fail too, the fault is the output's, not the file's.
    cikisSorunlu_ = true;
    motor_ = Motor::Oynatici;
    oynaticiHazirla();
    if (konum > 0)
        oynatici_->setPosition(static_cast<qint64>(konum * 1000));
    if (state_ == Playing)
        oynatici_->play();
    else
        oynatici_->pause();
    emit baslatildi(url_, false, false);
}

void QtMediaPlayer::pause()
{
    if (state_ != Playing)
        return;
    if (motor_ == Motor::Pcm)
        pcm_->duraklat();
    else if (oynatici_)
        oynatici_->pause();
    durum(Paused);
}

bool QtMediaPlayer::gstBekle()
{
    if (gstHazir())
        return false;
    connect(&GstIsinma::ornek(), &GstIsinma::hazirOldu, this, &QtMediaPlayer::gstHazirOldu, Qt::UniqueConnection);
    return true;
}

void QtMediaPlayer::gstHazirOldu()
{
    siradakiniCoz();
    if (!onBekleyen_.isEmpty())
        medyaOynaticidaHazirla(std::exchange(onBekleyen_, QString()));
    if (std::exchange(oynatBekliyor_, false) && motor_ == Motor::Oynatici && !oynatici_
        && (state_ == Playing || state_ == Paused)) {
        oynaticiHazirla();
        if (oynatKonum_ > 0)
            oynatici_->setPosition(static_cast<qint64>(oynatKonum_ * 1000));
        if (state_ == Playing)
            oynatici_->play();
        else
            oynatici_->pause();
        emit baslatildi(url_, false, false);
    }
}

void QtMediaPlayer::stop()
{
    bekleyenKonum_ = 0;
    oynatBekliyor_ = false;
    if (state_ == Undefined || state_ == Stopped)
        return;
    pcm_->durdur();
    if (oynatici_)
        oynatici_->stop();
    if (motor_ == Motor::Pcm)
        motor_ = Motor::Yok;
    durum(Stopped);
}

void QtMediaPlayer::bitti()
{
    if (loop_) { // the media player's own loop (the PCM stream loops by itself)
        if (motor_ == Motor::Oynatici && oynatici_) {
            oynatici_->setPosition(0);
            oynatici_->play();
        }
        return;
    }
    pcm_->durdur();
    if (motor_ == Motor::Pcm)
        motor_ = Motor::Yok;
    const QString kaynak = url_;
    durum(MediaEnded);
    // A handler of MediaEnded may already have set another source or stopped.
    if (state_ == MediaEnded && url_ == kaynak)
        durum(Stopped);
}

void QtMediaPlayer::hata(const QString& metin)
{
    pcm_->durdur();
    // The failed source's player goes, stopped after the running handler: stopped inside the
    // player's own signal, its pipeline can wait for its streaming thread, which waits for it.
    if (oynatici_)
        oynaticiyiBirak(std::exchange(oynatici_, nullptr));
    cikis_ = nullptr;
    motor_ = Motor::Yok;
    error_ = metin;
    sesCikisiHatasi_ = cikisSorunlu_;
    state_ = Undefined;
    qWarning().noquote() << metin;
    emit mediaError();
}

void QtMediaPlayer::oynaticiHatasiSonra(QMediaPlayer* p)
{
    // Handled once the player's signal has returned (the handling stops the player).
    QMetaObject::invokeMethod(
        this,
        [this, p = QPointer<QMediaPlayer>(p)] {
            if (p && p == oynatici_)
                oynaticiHatasi();
        },
        Qt::QueuedConnection);
}

void QtMediaPlayer::oynaticiHatasi()
{
    if (state_ == Ready) {
        hataBekliyor_ = true;
        return;
    }
    if (state_ != Playing && state_ != Paused)
        return;
    if (sunucuBekleniyor_)
        return; // the same failure told twice (its status and its error)
    if (!cikisSorunlu_ && !sunucuBakildi_) {
        // A sound that fails while it plays may have lost the sound server rather than met a
        // broken file: the bells' own stream tells within a moment, and then the failure is
        // the output's (the next sound tries it again) and no file is blamed.
        sunucuBakildi_ = true;
        sunucuBekleniyor_ = true;
        QTimer::singleShot(kSunucuBakmaMs, this, [this, p = QPointer<QMediaPlayer>(oynatici_)] {
            if (!p || p != oynatici_)
                return;
            sunucuBekleniyor_ = false;
            if (PulseCikisi::sunucuKoptu(kSunucuBakmaMs + 1500))
                cikisSorunlu_ = true;
            oynaticiHatasi();
        });
        return;
    }
    hata(cikisSorunlu_ ? u"Ses çıkışı açılamadı: "_s + url_ : calinamadiMetni(url_));
}

void QtMediaPlayer::oynaticiHazirla()
{
    if (oynatici_)
        return;
    oynatici_ = oynaticiYap(tamYol(url_));
    cikis_ = oynatici_->audioOutput();
    sesiUygula();
}

QMediaPlayer* QtMediaPlayer::oynaticiYap(const QString& yol)
{
    auto* const p = new QMediaPlayer(this);
    p->setAudioOutput(new QAudioOutput(varsayilanCikis(), p));
    if (video_)
        p->setVideoOutput(video_.data());
    // Every event is checked against the player it came from: a replaced player is mute, and
    // one prepared ahead only notes that its source failed.
    connect(p, &QMediaPlayer::mediaStatusChanged, this, [this, p](QMediaPlayer::MediaStatus s) {
        if (p == onOynatici_) {
            if (s == QMediaPlayer::InvalidMedia)
                onHatali_ = true;
            return;
        }
        if (p != oynatici_)
            return;
        if (s == QMediaPlayer::EndOfMedia && motor_ == Motor::Oynatici && state_ == Playing)
            bitti();
        else if (s == QMediaPlayer::InvalidMedia)
            oynaticiHatasiSonra(p);
    });
    connect(p, &QMediaPlayer::errorOccurred, this, [this, p](QMediaPlayer::Error e, const QString&) {
        if (e == QMediaPlayer::NoError)
            return;
        if (p == onOynatici_)
            onHatali_ = true;
        else if (p == oynatici_)
            oynaticiHatasiSonra(p);
    });
    p->setSource(QUrl::fromLocalFile(yol));
    return p;
}

// A sound with a picture (the anthem with lyrics) cannot be decoded ahead; it is prepared in
// a media player of its own instead: loaded and started muted until its sound reaches the
// output, then paused at its head. Its play then resumes a pipeline whose output stream is
// already running, rather than one still to be built (merely loaded and paused, the output
// stream comes up only at the play, late, and drops the sound's first second).
void QtMediaPlayer::medyaOynaticidaHazirla(const QString& path)
{
    if (gstBekle()) {
        onBekleyen_ = path; // prepared once GStreamer is up
        return;
    }
    const QString yol = tamYol(path);
    if (onOynatici_ && onYol_ == yol && !onHatali_) {
        onSure_.start(kOnOynaticiSuresiMs);
        return;
    }
    onOynaticiBirak();
    onYol_ = yol;
    onHatali_ = false;
    onAkisAcik_ = false;
    QMediaPlayer* const p = oynaticiYap(yol);
    onOynatici_ = p;
    p->audioOutput()->setMuted(true);
    connect(p, &QMediaPlayer::positionChanged, this, [this, p](qint64 ms) {
        if (p == onOynatici_ && ms > 0 && p->playbackState() == QMediaPlayer::PlayingState) {
            p->pause();
            p->setPosition(0);
            onAkisAcik_ = true;
        }
    });
    p->play();
    onSure_.start(kOnOynaticiSuresiMs);
}

void QtMediaPlayer::onOynaticiBirak()
{
    onSure_.stop();
    if (!onOynatici_)
        return;
    onYol_.clear();
    oynaticiyiBirak(std::exchange(onOynatici_, nullptr));
}

void QtMediaPlayer::oynaticiyiBirak(QMediaPlayer* p)
{
    // Mute at once; stopped and deleted from the event loop, never inside one of its signals.
    disconnect(p, nullptr, this, nullptr);
    if (QAudioOutput* c = p->audioOutput())
        c->setMuted(true);
    QMetaObject::invokeMethod(
        p,
        [p] {
            p->stop();
            p->deleteLater();
        },
        Qt::QueuedConnection);
}

void QtMediaPlayer::motoruKapat()
{
    pcm_->durdur();
    oynatBekliyor_ = false;
    if (oynatici_) {
        oynaticiyiBirak(std::exchange(oynatici_, nullptr));
        cikis_ = nullptr;
    }
    motor_ = Motor::Yok;
}

float QtMediaPlayer::dogrusalSes() const
{
    if (mute_)
        return 0.0f;
    return QAudio::convertVolume(volume_ / 100.0f, QAudio::LogarithmicVolumeScale, QAudio::LinearVolumeScale);
}

void QtMediaPlayer::sesiUygula()
{
    if (cikis_) {
        cikis_->setVolume(
            QAudio::convertVolume(volume_ / 100.0f, QAudio::LogarithmicVolumeScale, QAudio::LinearVolumeScale));
        cikis_->setMuted(mute_);
    }
    pcm_->setSes(dogrusalSes());
}

void QtMediaPlayer::setVolume(int volume)
{
    volume_ = std::clamp(volume, 0, 100);
    sesiUygula();
}

void QtMediaPlayer::setMute(bool mute)
{
    mute_ = mute;
    sesiUygula();
}

void QtMediaPlayer::setLoop(bool on)
{
    loop_ = on;
    pcm_->setDongu(on);
}

double QtMediaPlayer::position() const
{
    if (state_ == Playing || state_ == Paused) {
        if (motor_ == Motor::Pcm)
            return pcm_->konum();
        if (oynatici_)
            return oynatici_->position() / 1000.0;
    }
    return bekleyenKonum_;
}

void QtMediaPlayer::setPosition(double seconds)
{
    seconds = std::max(0.0, seconds);
    if (state_ == Playing || state_ == Paused) {
        if (motor_ == Motor::Pcm)
            pcm_->setKonum(seconds);
        else if (oynatici_)
            oynatici_->setPosition(static_cast<qint64>(seconds * 1000));
        return;
    }
    bekleyenKonum_ = seconds;
}

double QtMediaPlayer::duration() const
{
    if (url_.isEmpty())
        return 0;
    const Hazirlik* h = hazirlik(url_);
    if (h && h->tamam && h->kesik && h->sure > 0)
        return h->sure;
    if (h && h->tamam && h->format.bytesPerFrame() > 0)
        return h->format.durationForBytes(static_cast<qint32>(std::min<qint64>(h->pcm.size(), INT32_MAX))) / 1e6;
    if (oynatici_)
        return oynatici_->duration() / 1000.0;
    return 0;
}

void QtMediaPlayer::setVideoOutput(QObject* output)
{
    video_ = output;
    if (oynatici_)
        oynatici_->setVideoOutput(output);
}

const QtMediaPlayer::Hazirlik* QtMediaPlayer::hazirlik(const QString& path) const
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

bool QtMediaPlayer::hazir(const QString& path) const
{
    const Hazirlik* h = hazirlik(path);
    return h && h->tamam;
}

bool QtMediaPlayer::kismenHazir() const
{
    if (video_ || !cozucu_ || url_.isEmpty())
        return false;
    const QFileInfo fi(url_);
    return cozulen_.yol == fi.absoluteFilePath() && cozulen_.boyut == fi.size() && cozulen_.degisme == fi.lastModified()
        && cozulen_.pcm.size() >= cozulen_.format.bytesForDuration(static_cast<qint64>(kEnAzBas * 1e6));
}

bool QtMediaPlayer::pcmKullanilir() const
{
    return hazir(url_) || kismenHazir();
}

void QtMediaPlayer::cozucuyuBirak()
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

void QtMediaPlayer::prepare(const QString& path, double saniye)
{
    if (path.isEmpty() || !okunur(path))
        return;
    if (video_ || resimliOlabilir(path)) {
        medyaOynaticidaHazirla(path);
        return;
    }
    pcm_->onAc(cozumFormati());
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

void QtMediaPlayer::siradakiniCoz()
{
    if (gstBekle())
        return; // the decoders start once GStreamer is up
    while (!cozucu_ && !cozulecekler_.isEmpty()) {
        const QString yol = cozulecekler_.takeFirst();
        const double bas = istenenBas_.take(yol);
        if (!okunur(yol))
            continue;
        const QFileInfo fi(yol);
        cozulen_ = {};
        cozulen_.yol = yol;
        cozulen_.boyut = fi.size();
        cozulen_.degisme = fi.lastModified();
        cozulen_.format = cozumFormati();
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
            QMetaObject::invokeMethod(this, &QtMediaPlayer::siradakiniCoz, Qt::QueuedConnection);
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

void QtMediaPlayer::sigdir()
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
