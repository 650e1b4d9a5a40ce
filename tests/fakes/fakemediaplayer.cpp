#include "fakemediaplayer.hpp"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace dorvale::test {

FakeMediaPlayer::FakeMediaPlayer(Teslim t, QObject* parent)
    : MediaPlayer(parent)
    , teslim(t)
{ }

void FakeMediaPlayer::gonder(std::function<void()> olay)
{
    if (teslim == Teslim::Icinde)
        olay();
    else
        bekleyen_.emplace_back(token_, std::move(olay));
}

void FakeMediaPlayer::teslimEt()
{
    while (!bekleyen_.empty()) {
        auto [token, olay] = bekleyen_.front();
        bekleyen_.erase(bekleyen_.begin());
        if (token == token_) // late events of a replaced source are dropped
            olay();
    }
}

void FakeMediaPlayer::durum(PlayState s)
{
    if (state_ == s)
        return;
    state_ = s;
    const quint64 t = token_;
    Q_UNUSED(t);
    gonder([this, s] { emit playStateChange(s); });
}

void FakeMediaPlayer::hata()
{
    error_ = u"Dosya çalınamadı: "_s + url_;
    sesCikisiHatasi_ = false;
    state_ = Undefined;
    gonder([this] { emit mediaError(); });
}

bool FakeMediaPlayer::oynatilamaz() const
{
    // As the real player: only a readable file plays, a folder fails like a missing file.
    return hataliDosyalar.contains(url_) || (dosyaKontrol && !QFileInfo(url_).isFile());
}

void FakeMediaPlayer::setUrl(const QString& path)
{
    log << u"setUrl:"_s + path;
    ++token_; // nothing more is heard of the old source
    url_ = path;
    position_ = 0;
    error_.clear();
    state_ = path.isEmpty() ? Undefined : Ready;
    if (!path.isEmpty() && autoStart_)
        play();
}

void FakeMediaPlayer::prepare(const QString& path, double saniye)
{
    log << u"prepare:"_s + path;
    if (path.isEmpty())
        return;
    hazirlananlar.insert(path);
    const bool ayni = hazirOlacak_.contains(path) && hazirlananSure.value(path, -1) == saniye;
    hazirlananSure[path] = saniye;
    akisAcik_ = true;
    if (!zaman) {
        hazirOlacak_[path] = 0;
        return;
    }
    const qint64 simdi = zaman();
    if (ayni)
        return; // decoded already, or being decoded
    const double tutulan = saniye > 0 ? std::min(saniye, sure) : sure;
    const qint64 basla = std::max(simdi, cozucuBos_);
    cozucuBos_ = basla + cozmeMs + static_cast<qint64>(tutulan * saniyeBasinaMs);
    hazirOlacak_[path] = cozucuBos_;
}

bool FakeMediaPlayer::hazir(const QString& path) const
{
    const auto it = hazirOlacak_.constFind(path);
    if (it == hazirOlacak_.cend())
        return false;
    return !zaman || zaman() >= it.value();
}

void FakeMediaPlayer::play()
{
    log << u"play"_s;
    if (url_.isEmpty())
        return;
    if (oynatilamaz()) {
        hata();
        return;
    }
    if (state_ == Playing)
        return;
    if (state_ != Paused) {
        if (!hazir(url_)) {
            sogukCalmalar << url_;
        } else {
            if (!akisAcik_)
                yeniAkisCalmalar << url_;
            akisAcik_ = false; // the held stream now carries this sound
        }
    }
    if (calarken && state_ != Paused)
        calarken();
    const bool yeni = state_ != Paused;
    durum(Playing);
    if (cikisYok && yeni) {
        gonder([this] {
            if (state_ != Playing && state_ != Paused)
                return; // stopped before the output answered
            error_ = u"Ses çıkışı açılamadı: "_s + url_;
            sesCikisiHatasi_ = true;
            state_ = Undefined;
            emit mediaError();
        });
    }
}

void FakeMediaPlayer::pause()
{
    log << u"pause"_s;
    if (state_ == Playing)
        durum(Paused);
}

void FakeMediaPlayer::stop()
{
    log << u"stop"_s;
    position_ = 0;
    if (state_ == Stopped || state_ == Undefined || state_ == Ready) {
        if (state_ != Undefined && state_ != Stopped) {
            bekleyen_.clear(); // held events are out of date once Stopped is heard
            state_ = Stopped;
            emit playStateChange(Stopped);
        }
        return;
    }
    // The contract: Stopped is emitted before stop() returns, whatever the delivery mode.
    // Events still held from before (Playing, Paused) are out of date: a listener would
    // otherwise hear them after this Stopped.
    bekleyen_.clear();
    state_ = Stopped;
    emit playStateChange(Stopped);
}

void FakeMediaPlayer::bitir()
{
    if (state_ != Playing)
        return;
    if (loop_) {
        position_ = 0;
        return;
    }
    position_ = sure;
    state_ = MediaEnded;
    gonder([this] { emit playStateChange(MediaEnded); });
    state_ = Stopped;
    gonder([this] { emit playStateChange(Stopped); });
}

void FakeMediaPlayer::hataVer()
{
    if (!url_.isEmpty())
        hata();
}

void FakeMediaPlayer::cikisKoptu()
{
    error_ = u"Ses çıkışı açılamadı: "_s + url_;
    sesCikisiHatasi_ = true;
    state_ = Undefined;
    gonder([this] { emit mediaError(); });
}

} // namespace dorvale::test
