#include "qtmediaplayer.hpp"

#include "eklentiler.hpp"
#include "gstisinma.hpp"
#include "gstoynatici.hpp"
#include "hatasahibi.hpp"
#include "oncozucu.hpp"
#include "pcmoynatici.hpp"
#include "sessunucusu.hpp"
#include "seviyeegrisi.hpp"

#include <QAudio>
#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>
#include <climits>
#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

namespace dorvale {

namespace {

// A media player's failure while it plays waits this long for the server's watch to tell
// whether the sound server went away.
constexpr int kSunucuBakmaMs = 500;
// A sound with a picture prepared in the media player and not played within this long is let
// go (its bell passed silently), so an idle pipeline does not stay open all day.
constexpr int kOnOynaticiSuresiMs = 60000;
// How long a sound whose length is not known waits for a sound server that went away.
constexpr qint64 kBilinmeyenSureMs = 10000;

QString tamYol(const QString& path)
{
    return QFileInfo(path).absoluteFilePath();
}

// Every media player adapter of the process (window thread), for cikisDegisti().
QList<QtMediaPlayer*>& oynaticilar()
{
    static QList<QtMediaPlayer*> l;
    return l;
}

} // namespace

quint64 QtMediaPlayer::cikisKusagi = 0;

void QtMediaPlayer::cikisDegisti()
{
    ++cikisKusagi;
    // Every pipeline is let go before the first new one is built: the media thread closes
    // them in that order, and a new one then connects afresh.
    const QList<QtMediaPlayer*> l = oynaticilar();
    for (QtMediaPlayer* p : l)
        p->eskiCikisiBirak();
    for (QtMediaPlayer* p : l)
        p->yeniCikistaKur();
}

bool QtMediaPlayer::cikisBekleniyor() const
{
    return state_ == Playing && (bekleyis_.gecen.isValid() || (pcm_ && pcm_->cikisBekleniyor()));
}

void QtMediaPlayer::yenilemeIste()
{
    // The two signals of one restart (and the players that heard them) rebuild once.
    static bool bekliyor = false;
    if (std::exchange(bekliyor, true))
        return;
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        bekliyor = false;
        cikisDegisti();
    });
}

void QtMediaPlayer::eskiCikisiBirak()
{
    // A sound with a picture prepared ahead is prepared again by the next prepare(), or starts
    // as any other source does.
    onOynaticiBirak();
    yenidenDurum_ = Undefined;
    if (bekleyis_.gecen.isValid() && state_ == Playing) {
        // It waited for this: it goes on where it has reached.
        yenidenDurum_ = Playing;
        yenidenKonum_ = bekleyisKonumu();
        bekleyisiBirak();
    }
    if (!oynatici_)
        return;
    if (motor_ == Motor::Oynatici && (state_ == Playing || state_ == Paused)) {
        yenidenDurum_ = state_;
        yenidenKonum_ = oynatici_->konum();
    }
    cevapBekci_.stop();
    oynaticiyiBirak(std::exchange(oynatici_, nullptr));
    // What it failed with was the old output's: the new pipeline tries again.
    hataBekliyor_ = false;
    hataCikistan_ = false;
    sunucuBekleniyor_ = false;
    sunucuBakildi_ = false;
}

void QtMediaPlayer::yeniCikistaKur()
{
    // A paused sound's pipeline is built at its resume, and a loaded one at its play (a
    // pipeline loaded and paused long before its play loses its first second).
    const PlayState d = std::exchange(yenidenDurum_, Undefined);
    if (d == Playing) {
        oynaticidaBaslat(yenidenKonum_, true);
    } else if (d == Paused) {
        bekleyenKonum_ = yenidenKonum_;
    }
}

QtMediaPlayer::QtMediaPlayer(SesSunucusu* sunucu, QObject* parent)
    : MediaPlayer(parent)
    , sunucu_(sunucu)
    , pcm_(new PcmOynatici(sunucu, this))
    , onCozucu_(new OnCozucu(this))
{
    oynaticilar().append(this);
    if (sunucu) {
        connect(sunucu, &SesSunucusu::sunucuGeldi, this, &QtMediaPlayer::yenilemeIste);
        connect(sunucu, &SesSunucusu::varsayilanCikisDegisti, this, &QtMediaPlayer::yenilemeIste);
    }
    cevapBekci_.setSingleShot(true);
    connect(&cevapBekci_, &QTimer::timeout, this, [this] {
        // The media thread is held (a stalled sound server): the sound was not heard.
        if (motor_ != Motor::Oynatici || state_ != Playing)
            return;
        cikisSorunlu_ = true;
        hata(u"Ses çıkışı açılamadı: "_s + url_);
    });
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
            ++cikisKusagi;
            cikisSorunlu_ = true;
            hata(u"Ses çıkışı açılamadı: "_s + url_);
            return;
        }
        oynaticiyaGec(konum);
    });
    onSure_.setSingleShot(true);
    connect(&onSure_, &QTimer::timeout, this, &QtMediaPlayer::onOynaticiBirak);
    bekleyis_.sure.setSingleShot(true);
    connect(&bekleyis_.sure, &QTimer::timeout, this, [this] {
        // The server did not come back within the sound's length: it is the output's failure.
        bekleyisiBirak();
        if (state_ != Playing)
            return;
        cikisSorunlu_ = true;
        hata(u"Ses çıkışı açılamadı: "_s + url_);
    });
    connect(onCozucu_, &OnCozucu::hazirlandi, this, &QtMediaPlayer::hazirlandi);
}

QtMediaPlayer::~QtMediaPlayer()
{
    oynaticilar().removeOne(this);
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
    hataCikistan_ = false;
    cikisSorunlu_ = false;
    sunucuBakildi_ = false;
    sunucuBekleniyor_ = false;
    sesCikisiHatasi_ = false;
    bekleyenKonum_ = 0;
    onHazirdan_ = 0;
    state_ = path.isEmpty() ? Undefined : Ready;
    if (path.isEmpty())
        return;
    if (onOynatici_ && !onHatali_ && onYol_ == tamYol(path) && dosyaOkunur(path)) {
        // Prepared ahead in a media player of its own, loaded and paused: that player is
        // the source's player now, and play() only starts it.
        oynatici_ = onOynatici_;
        oynaticiKusagi_ = onKusagi_;
        onOynatici_ = nullptr;
        onSure_.stop();
        onHazirdan_ = onAkisAcik_ ? 2 : 1;
        // Still running silently (the bell came before it settled): it starts from its head.
        oynatici_->basaDon();
        sesiUygula();
    } else if (!pcmKullanilir() && dosyaOkunur(path) && !gstBekle()) {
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
        if (motor_ == Motor::Pcm) {
            pcm_->devamEt();
        } else if (!oynatici_ && motor_ == Motor::Oynatici && !oynatBekliyor_) {
            // Its pipeline went with an output that changed: a new one goes on from there.
            oynaticidaBaslat(std::exchange(bekleyenKonum_, 0), true);
        } else if (oynatici_) {
            oynaticiyiBaslat();
        }
        durum(Playing);
        return;
    }
    // A new start tries the output stream again.
    cikisSorunlu_ = false;
    sunucuBakildi_ = false;
    sunucuBekleniyor_ = false;
    sesCikisiHatasi_ = false;
    if (!dosyaOkunur(url_)) {
        hata(u"Dosya bulunamadı: "_s + url_);
        return;
    }
    if (hataBekliyor_ && !hataCikistan_) {
        hata(calinamadiMetni(url_));
        return;
    }
    if (hataBekliyor_) {
        // Its pipeline failed while it waited because the output went: a new one is built on
        // the output there now, and should that fail too, the output is at fault.
        hataBekliyor_ = false;
        hataCikistan_ = false;
        motoruKapat();
        cikisSorunlu_ = true;
    }
    const Hazirlik* h = video_ ? nullptr : onCozucu_->hazirlik(url_);
    if (h && h->bozuk) {
        // Decoding it ahead failed: it fails now, while its caller can still fall back.
        hata(h->hata.isEmpty() ? calinamadiMetni(url_) : h->hata);
        return;
    }
    // A sound held only in part continues from its file; the output stream held open for
    // prepared sounds is opened again for the next one.
    if (h && h->tamam
        && pcm_->baslat(
            h->pcm, h->format, bekleyenKonum_, dogrusalSes(), loop_, h->kesik ? h->yol : QString(), h->sure)) {
        motor_ = Motor::Pcm;
    } else if (const Hazirlik* k = h || video_ ? nullptr : onCozucu_->kismen(url_);
               k && pcm_->baslat(k->pcm, k->format, bekleyenKonum_, dogrusalSes(), loop_, k->yol, k->sure)) {
        // Its decode ahead has not finished (a busy PC): what is decoded starts it at once.
        motor_ = Motor::Pcm;
    } else {
        // Prepared, but its output's thread does not answer: should the media player fail as
        // well, the output is at fault, not the file.
        cikisSorunlu_ = cikisSorunlu_ || (h && h->tamam && pcm_->takili());
        motor_ = Motor::Oynatici;
        if (gstBekle()) {
            // GStreamer is still starting (its registry is being built): the sound starts as
            // soon as it is up, rather than the window waiting for it here.
            oynatBekliyor_ = true;
            oynatKonum_ = bekleyenKonum_;
        } else {
            oynaticidaBaslat(bekleyenKonum_, true);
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
    oynaticidaBaslat(konum, state_ == Playing);
    emit baslatildi(url_, false, false);
}

void QtMediaPlayer::pause()
{
    if (state_ != Playing)
        return;
    if (bekleyis_.gecen.isValid()) {
        bekleyenKonum_ = bekleyisKonumu(); // its resume builds a pipeline from there
        bekleyisiBirak();
    }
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
    if (!onBekleyen_.isEmpty())
        medyaOynaticidaHazirla(std::exchange(onBekleyen_, QString()));
    if (std::exchange(oynatBekliyor_, false) && motor_ == Motor::Oynatici && !oynatici_
        && (state_ == Playing || state_ == Paused)) {
        oynaticidaBaslat(oynatKonum_, state_ == Playing);
        emit baslatildi(url_, false, false);
    }
}

void QtMediaPlayer::stop()
{
    bekleyenKonum_ = 0;
    oynatBekliyor_ = false;
    bekleyisiBirak();
    if (state_ == Undefined || state_ == Stopped)
        return;
    pcm_->durdur();
    cevapBekci_.stop();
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
    bekleyisiBirak();
    pcm_->durdur();
    cevapBekci_.stop();
    // The failed source's player goes (on its own thread, after the running handler).
    if (oynatici_)
        oynaticiyiBirak(std::exchange(oynatici_, nullptr));
    motor_ = Motor::Yok;
    error_ = metin;
    sesCikisiHatasi_ = cikisSorunlu_;
    state_ = Undefined;
    qWarning().noquote() << metin;
    emit mediaError();
}

void QtMediaPlayer::oynaticiHatasi()
{
    const bool caliyor = state_ == Playing || state_ == Paused;
    if ((!caliyor && state_ != Ready) || sunucuBekleniyor_)
        return; // not its source's any more, or the same failure told twice (its status and error)
    // A player built before the sound server went (or its output changed) fails as the
    // output's, whatever this player was doing meanwhile.
    switch (hataninSahibi({ caliyor, oynaticiKusagi_ != cikisKusagi,
        sunucu_ && sunucu_->yakindaGitti(kSunucuBakmaMs + 1500), cikisSorunlu_, sunucuBakildi_ })) {
    case HataSahibi::CikisiBekle:
        cikisiBekle();
        return;
    case HataSahibi::Bak:
        // The server's watch tells within a moment whether the server went away; until then
        // no file is blamed.
        sunucuBakildi_ = true;
        sunucuBekleniyor_ = true;
        QTimer::singleShot(kSunucuBakmaMs, this, [this, p = QPointer<GstOynatici>(oynatici_)] {
            if (!p || p != oynatici_)
                return;
            sunucuBekleniyor_ = false;
            oynaticiHatasi();
        });
        return;
    case HataSahibi::Cikis:
        cikisSorunlu_ = true;
        break;
    case HataSahibi::Dosya:
        break;
    }
    if (state_ == Ready) {
        // Loaded, not played yet: play() reports it.
        hataBekliyor_ = true;
        hataCikistan_ = cikisSorunlu_;
        return;
    }
    hata(cikisSorunlu_ ? u"Ses çıkışı açılamadı: "_s + url_ : calinamadiMetni(url_));
}

void QtMediaPlayer::cikisiBekle()
{
    // Its pipeline went with the sound server. The sound waits for the server's return
    // (cikisDegisti) for as long as it would still play, and then goes on from where it has
    // reached by then; a paused one goes on from where it was at its resume.
    const double konum = oynatici_ ? oynatici_->konum() : position();
    const double sure = oynatici_ ? oynatici_->sure() : 0;
    cevapBekci_.stop();
    if (oynatici_)
        oynaticiyiBirak(std::exchange(oynatici_, nullptr));
    if (state_ == Paused) {
        bekleyenKonum_ = konum;
        return;
    }
    bekleyis_.konum = konum;
    bekleyis_.gecen.start();
    const qint64 kalanMs = !loop_ && sure > konum ? static_cast<qint64>((sure - konum) * 1000) : kBilinmeyenSureMs;
    bekleyis_.sure.start(static_cast<int>(std::min<qint64>(kalanMs, INT_MAX)));
}

double QtMediaPlayer::bekleyisKonumu() const
{
    return bekleyis_.konum + static_cast<double>(bekleyis_.gecen.elapsed()) / 1000.0;
}

void QtMediaPlayer::bekleyisiBirak()
{
    bekleyis_.sure.stop();
    bekleyis_.gecen.invalidate();
}

void QtMediaPlayer::oynaticiHazirla()
{
    if (oynatici_)
        return;
    oynatici_ = oynaticiYap(tamYol(url_));
    oynaticiKusagi_ = cikisKusagi;
}

GstOynatici* QtMediaPlayer::oynaticiYap(const QString& yol)
{
    auto* const p = new GstOynatici(
        yol, video_.data(), dogrusalSeviye(), mute_, sunucu_ ? sunucu_->varsayilanCikis() : QString(), this);
    // Every event is checked against the player it came from: a replaced player is mute, and
    // one prepared ahead only notes that its source failed. Each comes from the event loop,
    // never inside the player's own call.
    connect(p, &GstOynatici::bitti, this, [this, p] {
        if (p == oynatici_ && motor_ == Motor::Oynatici && state_ == Playing)
            bitti();
    });
    connect(p, &GstOynatici::hataVerdi, this, [this, p] {
        if (p == onOynatici_)
            onHatali_ = true;
        else if (p == oynatici_)
            oynaticiHatasi();
    });
    connect(p, &GstOynatici::calindi, this, [this, p] {
        if (p == oynatici_)
            cevapBekci_.stop();
    });
    return p;
}

void QtMediaPlayer::oynaticidaBaslat(double konum, bool calsin)
{
    oynaticiHazirla();
    if (konum > 0)
        oynatici_->setPosition(konum);
    if (calsin)
        oynaticiyiBaslat();
    else
        oynatici_->pause();
}

void QtMediaPlayer::oynaticiyiBaslat()
{
    oynatici_->play();
    // A pipeline that cannot even be set playing waits for a stalled sound server: after a
    // while the sound is given up as the output's failure (said, not dropped silently).
    cevapBekci_.start(PcmOynatici::kCevapSuresiMs);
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
    GstOynatici* const p = oynaticiYap(yol);
    onOynatici_ = p;
    onKusagi_ = cikisKusagi;
    connect(p, &GstOynatici::basaGeldi, this, [this, p] {
        if (p == onOynatici_)
            onAkisAcik_ = true;
    });
    p->basaHazirla();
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

void QtMediaPlayer::oynaticiyiBirak(GstOynatici* p)
{
    disconnect(p, nullptr, this, nullptr);
    p->birak();
}

void QtMediaPlayer::motoruKapat()
{
    bekleyisiBirak();
    pcm_->durdur();
    cevapBekci_.stop();
    oynatBekliyor_ = false;
    if (oynatici_)
        oynaticiyiBirak(std::exchange(oynatici_, nullptr));
    motor_ = Motor::Yok;
}

float QtMediaPlayer::dogrusalSes() const
{
    return mute_ ? 0.0f : dogrusalSeviye();
}

float QtMediaPlayer::dogrusalSeviye() const
{
    return seviyeEgrisi(volume_);
}

void QtMediaPlayer::sesiUygula()
{
    if (oynatici_)
        oynatici_->setSes(dogrusalSeviye(), mute_);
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
    if (state_ == Playing && bekleyis_.gecen.isValid())
        return bekleyisKonumu();
    if (state_ == Playing || state_ == Paused) {
        if (motor_ == Motor::Pcm)
            return pcm_->konum();
        if (oynatici_)
            return oynatici_->konum();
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
            oynatici_->setPosition(seconds);
        else
            bekleyenKonum_ = seconds;
        return;
    }
    bekleyenKonum_ = seconds;
}

double QtMediaPlayer::duration() const
{
    if (url_.isEmpty())
        return 0;
    const Hazirlik* h = onCozucu_->hazirlik(url_);
    if (h && h->tamam && h->kesik && h->sure > 0)
        return h->sure;
    if (h && h->tamam && h->format.bytesPerFrame() > 0)
        return h->format.durationForBytes(static_cast<qint32>(std::min<qint64>(h->pcm.size(), INT32_MAX))) / 1e6;
    if (oynatici_)
        return oynatici_->sure();
    return 0;
}

void QtMediaPlayer::setVideoOutput(QObject* output)
{
    video_ = output;
    if (oynatici_)
        oynatici_->setVideoOutput(output);
}

bool QtMediaPlayer::hazir(const QString& path) const
{
    const Hazirlik* h = onCozucu_->hazirlik(path);
    return h && h->tamam;
}

bool QtMediaPlayer::pcmKullanilir() const
{
    return hazir(url_) || (!video_ && onCozucu_->kismen(url_));
}

void QtMediaPlayer::prepare(const QString& path, double saniye)
{
    if (path.isEmpty() || !dosyaOkunur(path))
        return;
    if (video_ || resimliOlabilir(path)) {
        medyaOynaticidaHazirla(path);
        return;
    }
    pcm_->onAc(OnCozucu::format());
    onCozucu_->iste(path, saniye);
}

} // namespace dorvale
