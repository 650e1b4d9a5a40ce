#include "qtmediaplayer.hpp"

#include "eklentiler.hpp"
#include "gstisinma.hpp"
#include "gstoynatici.hpp"
#include "hatasahibi.hpp"
#include "oncozucu.hpp"
#include "pcmoynatici.hpp"
#include "resimlihazirlik.hpp"
#include "sessunucusu.hpp"
#include "seviyeegrisi.hpp"

#include <QAudio>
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
// How long a sound whose length is not known waits for a sound server that went away.
constexpr qint64 kBilinmeyenSureMs = 10000;

} // namespace

void QtMediaPlayer::sunucuHaberi()
{
    const quint64 no = sunucu_ ? sunucu_->degisimNo() : gorulenDegisim_;
    if (no == gorulenDegisim_)
        return; // the other signal of the same change, or news this player has acted on
    gorulenDegisim_ = no;
    // Every player of the server hears this in the same emission and lets go now; the new
    // pipelines are built after it. The media thread closes and builds in that order, so
    // every new one connects afresh.
    eskiCikisiBirak();
    QTimer::singleShot(0, this, &QtMediaPlayer::yeniCikistaKur);
}

bool QtMediaPlayer::cikisBekleniyor() const
{
    return state_ == Playing && (bekleyis_.gecen.isValid() || (pcm_ && pcm_->cikisBekleniyor()));
}

void QtMediaPlayer::eskiCikisiBirak()
{
    ++kusak_;
    // A sound with a picture prepared ahead is prepared again by the next prepare(), or starts
    // as any other source does (one built again at once, on a server that had just come back,
    // was not heard when played).
    resimli_->birak();
    if (bekleyis_.gecen.isValid() && state_ == Playing) {
        // It waited for this: it goes on where it has reached.
        bekleyenKonum_ = bekleyisKonumu();
        bekleyisiBirak();
    }
    if (!oynatici_)
        return;
    // A sound playing or paused through it goes on from where it was: until its new pipeline
    // is built, it is one whose pipeline went (see play() and position()).
    if (motor_ == Motor::Oynatici && (state_ == Playing || state_ == Paused))
        bekleyenKonum_ = oynatici_->konum();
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
    // A sound that still plays through the media player, with no pipeline: its pipeline went
    // with the old output (and it was neither stopped, paused nor replaced since). A paused
    // sound's pipeline is built at its resume, and a loaded one at its play (a pipeline loaded
    // and paused long before its play loses its first second).
    if (state_ == Playing && motor_ == Motor::Oynatici && !oynatici_ && !oynatBekliyor_ && !bekleyis_.gecen.isValid())
        oynaticidaBaslat(std::exchange(bekleyenKonum_, 0), true);
}

QtMediaPlayer::QtMediaPlayer(SesSunucusu* sunucu, QObject* parent)
    : MediaPlayer(parent)
    , sunucu_(sunucu)
    , pcm_(new PcmOynatici(sunucu, this))
    , onCozucu_(new OnCozucu(this))
    , resimli_(new ResimliHazirlik([this](const QString& yol) { return oynaticiYap(yol); }, this))
{
    if (sunucu) {
        gorulenDegisim_ = sunucu->degisimNo();
        connect(sunucu, &SesSunucusu::sunucuGeldi, this, &QtMediaPlayer::sunucuHaberi);
        connect(sunucu, &SesSunucusu::varsayilanCikisDegisti, this, &QtMediaPlayer::sunucuHaberi);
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
            ++kusak_;
            cikisSorunlu_ = true;
            hata(u"Ses çıkışı açılamadı: "_s + url_);
            return;
        }
        oynaticiyaGec(konum);
    });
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
    connect(onCozucu_, &OnCozucu::bulundu, this, [this](const QString& yol, bool resimli) {
        if (resimli)
            resimli_->hazirla(yol, kusak_);
        else
            pcm_->onAc(OnCozucu::format()); // the output stream its play will need
    });
}

QtMediaPlayer::~QtMediaPlayer()
{
    resimli_->birak();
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
    if (const QString yol = tamYol(path); resimli_->hazir(yol) && dosyaOkunur(path)) {
        // Prepared ahead in a media player of its own, loaded and paused: that player is
        // the source's player now, and play() only starts it.
        onHazirdan_ = resimli_->akisAcik() ? 2 : 1;
        oynatici_ = resimli_->devret(yol, oynaticiKusagi_);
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
        hata(dosyaHatasi());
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
        hata(h->hata);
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
    switch (hataninSahibi({ caliyor, oynaticiKusagi_ != kusak_, sunucu_ && sunucu_->yakindaGitti(kSunucuBakmaMs + 1500),
        cikisSorunlu_, sunucuBakildi_ })) {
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
    hata(cikisSorunlu_ ? u"Ses çıkışı açılamadı: "_s + url_ : dosyaHatasi());
}

QString QtMediaPlayer::dosyaHatasi() const
{
    return calinamadiMetni(url_, oynatici_ ? oynatici_->eksik() : QString());
}

void QtMediaPlayer::cikisiBekle()
{
    // Its pipeline went with the sound server. The sound waits for the server's return
    // (sunucuHaberi) for as long as it would still play, and then goes on from where it has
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
    oynaticiKusagi_ = kusak_;
}

GstOynatici* QtMediaPlayer::oynaticiYap(const QString& yol)
{
    auto* const p = new GstOynatici(
        yol, video_.data(), dogrusalSeviye(), mute_, sunucu_ ? sunucu_->varsayilanCikis() : QString(), this);
    // Every event is checked against the player it came from: a replaced player is mute, and
    // one still prepared ahead is its preparation's. Each comes from the event loop, never
    // inside the player's own call.
    connect(p, &GstOynatici::bitti, this, [this, p] {
        if (p == oynatici_ && motor_ == Motor::Oynatici && state_ == Playing)
            bitti();
    });
    connect(p, &GstOynatici::hataVerdi, this, [this, p] {
        if (p == oynatici_)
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
    if (path.isEmpty())
        return;
    if (video_) {
        // Shown with its picture: it plays through the media player, never decoded ahead.
        resimli_->hazirla(tamYol(path), kusak_);
        return;
    }
    // What the file is comes from the decoding thread (OnCozucu::bulundu): nothing here reads
    // it, so a file on a stalled share or a sleeping disk does not hold the window.
    onCozucu_->iste(path, saniye);
}

} // namespace dorvale
