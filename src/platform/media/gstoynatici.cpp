#include "gstoynatici.hpp"

#include "eklentiler.hpp"
#include "surecipligi.hpp"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QThread>
#include <QUrl>
#include <cstdlib>

namespace dorvale {

QThread* GstOynatici::iplik()
{
    return surecIpligi("medya");
}

namespace gstic {

void Is::kur(const QString& yol, QObject* video, float ses, bool sessiz, const QString& cikisAdi)
{
    yol_ = yol;
    p_ = new QMediaPlayer(this);
    // The output the sound server names its default now. Qt's own idea of the default is the
    // one it found first and does not follow a default chosen later; its list of outputs
    // loses a server that restarted and then names none: the sink then goes to the default
    // of the server there.
    QAudioDevice aygit;
    const QByteArray ad = cikisAdi.toUtf8();
    for (const QAudioDevice& d : QMediaDevices::audioOutputs())
        if (!ad.isEmpty() && d.id() == ad)
            aygit = d;
    auto* cikis = new QAudioOutput(aygit, p_);
    cikis->setVolume(ses);
    cikis->setMuted(sessiz);
    p_->setAudioOutput(cikis);
    if (video)
        p_->setVideoOutput(video);
    connect(p_, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus s) {
        if (s == QMediaPlayer::LoadedMedia)
            yuklendi();
        if (s == QMediaPlayer::EndOfMedia)
            emit bitti();
        else if (s == QMediaPlayer::InvalidMedia)
            hataVer();
    });
    connect(p_, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error e, const QString&) {
        if (e != QMediaPlayer::NoError)
            hataVer();
    });
    connect(p_, &QMediaPlayer::durationChanged, this, &Is::sureDegisti);
    connect(p_, &QMediaPlayer::positionChanged, this, [this](qint64 ms) {
        if (basaHazirlaniyor_ && ms > 0 && p_->playbackState() == QMediaPlayer::PlayingState) {
            // Its sound reached the output: it waits at its head, the output stream running.
            basaHazirlaniyor_ = false;
            p_->pause();
            p_->setPosition(0);
            emit konumDegisti(0);
            emit basaGeldi();
            return;
        }
        if (ms == 0 && p_->playbackState() == QMediaPlayer::StoppedState && p_->error() != QMediaPlayer::NoError)
            return; // a pipeline that failed goes back to its head: where it was heard stays
        if (hedefKonum_ >= 0 && p_->playbackState() == QMediaPlayer::PlayingState) {
            // A seek made as the pipeline loaded may be lost while its output comes up (a
            // server that just came back): made again once it plays.
            const qint64 hedef = std::exchange(hedefKonum_, -1);
            if (std::abs(ms - hedef) > 1000) {
                p_->setPosition(hedef);
                return;
            }
        }
        emit konumDegisti(ms);
    });
    p_->setSource(QUrl::fromLocalFile(yol));
}

void Is::hataVer()
{
    // Whether a missing plugin is the cause is read from the file here, not on the window
    // thread, where a file on a stalled share would hold the window.
    emit hataVerdi(eksikEklenti(yol_));
}

// Until its source has loaded, a pipeline is neither paused, sought nor started (a seek is
// lost then, and a pause followed by a seek leaves it unable to play): what is asked waits for
// the load, the last state asked and the last place.
bool Is::yuklu() const
{
    const QMediaPlayer::MediaStatus s = p_->mediaStatus();
    return s != QMediaPlayer::NoMedia && s != QMediaPlayer::LoadingMedia;
}

void Is::yuklendi()
{
    if (bekleyenKonum_ >= 0) {
        hedefKonum_ = bekleyenKonum_;
        p_->setPosition(std::exchange(bekleyenKonum_, -1));
    }
    switch (std::exchange(bekleyen_, Bekleyen::Yok)) {
    case Bekleyen::Oynat:
        oynat();
        break;
    case Bekleyen::Duraklat:
        p_->pause();
        break;
    case Bekleyen::Yok:
        break;
    }
}

void Is::oynat()
{
    if (!p_)
        return;
    if (!yuklu()) {
        bekleyen_ = Bekleyen::Oynat;
        return;
    }
    p_->play();
    emit calindi();
}

void Is::duraklat()
{
    if (!p_)
        return;
    if (!yuklu()) {
        bekleyen_ = Bekleyen::Duraklat;
        return;
    }
    p_->pause();
}

void Is::durdur()
{
    bekleyen_ = Bekleyen::Yok;
    bekleyenKonum_ = -1;
    hedefKonum_ = -1;
    if (p_)
        p_->stop();
}

void Is::konumla(qint64 ms)
{
    if (!p_)
        return;
    if (!yuklu()) {
        bekleyenKonum_ = ms;
        return;
    }
    bekleyenKonum_ = -1;
    hedefKonum_ = -1;
    p_->setPosition(ms);
}

void Is::sesVer(float ses, bool sessiz)
{
    if (QAudioOutput* c = p_ ? p_->audioOutput() : nullptr) {
        c->setVolume(ses);
        c->setMuted(sessiz);
    }
}

void Is::videoVer(QObject* video)
{
    if (p_)
        p_->setVideoOutput(video);
}

void Is::basaHazirla()
{
    if (!p_)
        return;
    if (QAudioOutput* c = p_->audioOutput())
        c->setMuted(true);
    basaHazirlaniyor_ = true;
    oynat();
}

void Is::basaDon()
{
    basaHazirlaniyor_ = false;
    if (!p_)
        return;
    if (p_->playbackState() == QMediaPlayer::PlayingState)
        p_->pause(); // still running silently (the bell came before it settled)
    if (p_->position() != 0)
        p_->setPosition(0);
}

} // namespace gstic

GstOynatici::GstOynatici(
    const QString& yol, QObject* video, float ses, bool sessiz, const QString& cikisAdi, QObject* parent)
    : QObject(parent)
    , ortak_(std::make_shared<gstic::Ortak>())
    , is_(new gstic::Is(ortak_))
{
    is_->moveToThread(iplik());
    // Each signal comes over from the media thread through the event loop: never inside a
    // call made here, and dropped with this handle.
    connect(is_, &gstic::Is::bitti, this, &GstOynatici::bitti);
    connect(is_, &gstic::Is::hataVerdi, this, [this](const QString& eksik) {
        hatali_ = true; // the place it reports from now on is its stop's, not where it was heard
        eksik_ = eksik;
        emit hataVerdi();
    });
    connect(is_, &gstic::Is::calindi, this, &GstOynatici::calindi);
    connect(is_, &gstic::Is::basaGeldi, this, &GstOynatici::basaGeldi);
    connect(is_, &gstic::Is::konumDegisti, this, [this](qint64 ms) {
        if (!hatali_)
            konum_ = ms / 1000.0;
    });
    connect(is_, &gstic::Is::sureDegisti, this, [this](qint64 ms) { sure_ = ms / 1000.0; });
    gonder([yol, v = QPointer<QObject>(video), ses, sessiz, cikisAdi](
               gstic::Is& is) { is.kur(yol, v.data(), ses, sessiz, cikisAdi); });
}

GstOynatici::~GstOynatici()
{
    isiBirak();
}

void GstOynatici::birak()
{
    isiBirak();
    deleteLater();
}

void GstOynatici::isiBirak()
{
    if (!is_)
        return;
    ortak_->birakildi = true;
    disconnect(is_, nullptr, this, nullptr);
    // Deleted on its own thread in its turn, before anything asked after this: the pipeline
    // closes there.
    gstic::Is* const is = std::exchange(is_, nullptr);
    QMetaObject::invokeMethod(
        is, [is] { delete is; }, Qt::QueuedConnection);
}

template <typename F> void GstOynatici::gonder(F is)
{
    if (!is_)
        return;
    QMetaObject::invokeMethod(
        is_,
        [o = ortak_, p = is_, is = std::move(is)] {
            if (!o->birakildi)
                is(*p);
        },
        Qt::QueuedConnection);
}

// A start or pause runs only if no later start, pause or stop was asked for meanwhile.
template <typename F> void GstOynatici::durumGonder(F is)
{
    const quint64 no = ++ortak_->sonDurum;
    gonder([o = ortak_, no, is = std::move(is)](gstic::Is& p) {
        if (o->sonDurum == no)
            is(p);
    });
}

void GstOynatici::play()
{
    durumGonder([](gstic::Is& p) { p.oynat(); });
}

void GstOynatici::pause()
{
    durumGonder([](gstic::Is& p) { p.duraklat(); });
}

void GstOynatici::stop()
{
    ++ortak_->sonDurum;
    konum_ = 0;
    gonder([](gstic::Is& p) { p.durdur(); });
}

void GstOynatici::setPosition(double saniye)
{
    konum_ = saniye;
    const auto ms = static_cast<qint64>(saniye * 1000);
    gonder([ms](gstic::Is& p) { p.konumla(ms); });
}

void GstOynatici::setSes(float dogrusal, bool sessiz)
{
    gonder([dogrusal, sessiz](gstic::Is& p) { p.sesVer(dogrusal, sessiz); });
}

void GstOynatici::setVideoOutput(QObject* video)
{
    gonder([v = QPointer<QObject>(video)](gstic::Is& p) { p.videoVer(v.data()); });
}

void GstOynatici::basaHazirla()
{
    durumGonder([](gstic::Is& p) { p.basaHazirla(); });
}

void GstOynatici::basaDon()
{
    ++ortak_->sonDurum;
    konum_ = 0;
    gonder([](gstic::Is& p) { p.basaDon(); });
}

} // namespace dorvale
