// The fades and the end of the break: the music rises and falls with the break, and nothing
// of the music page sounds on once the break is over.

#include "muzikcalar.hpp"

#include "baglam.hpp"
#include "clock.hpp"
#include "mediaplayer.hpp"

using namespace Qt::StringLiterals;

namespace dorvale {

// The break is over. The "stop" key ends the music; before it, whatever would start another
// track later is dropped: a skip waiting for its clip, the fault of a file not yet handled
// (it sees the stop), and the fades.
void MuzikCalar::tenefusuBitir()
{
    atlamaBekliyor_ = false;
    hataAtlamasi_ = false;
    onizlemeyiBitir();
    if (media3Klip_ && media3_.playState() == MediaPlayer::Playing)
        media3_.stop();
    timer4_.stop();
    timer5_.stop();
    b_.tenefusYayini = false;
    barPlay_ButtonClick(u"stop"_s);
}

void MuzikCalar::onizlemeyiBitir()
{
    const int durum = media3_.playState();
    if (media3Klip_ || (durum != MediaPlayer::Playing && durum != MediaPlayer::Paused && cmdCalBasligi_ == u"Çal"))
        return;
    onizlemeBitiyor_ = true;
    cmdCal_Click(1);
    onizlemeBitiyor_ = false;
}

// The fades. The fade-in raises the volume by 1 a tick up to the music level. The fade-out
// is timed to the end of the break: it holds the volume at most the whole seconds left, one
// step a second, so the music is silent at the bell's second whatever the ticks' phase. It
// begins when the seconds left reach the volume the music has and then takes over from a
// fade-in still rising: in a break too short for both the music rises, falls and is silent
// at the bell, never silent for the whole break.
void MuzikCalar::Timer4_Timer()
{
    const int hedef = std::min(muzikSeviyesi(), fadeOutTavani());
    if (mediaPlayer_.volume() < hedef)
        mediaPlayer_.setVolume(mediaPlayer_.volume() + 1);
    if (mediaPlayer_.volume() >= hedef)
        timer4_.stop();
}

void MuzikCalar::Timer5_Timer()
{
    const int tavan = fadeOutTavani();
    if (tavan > mediaPlayer_.volume())
        return; // not yet: the seconds left are more than the volume
    timer4_.stop();
    mediaPlayer_.setVolume(tavan);
    if (tavan == 0)
        timer5_.stop();
}

// The highest volume a running fade-out allows now (100: none runs).
int MuzikCalar::fadeOutTavani() const
{
    if (!timer5_.isActive())
        return 100;
    return static_cast<int>(std::clamp<qint64>(clock_.now().msecsTo(fadeSonu_) / 1000, 0, 100));
}

void MuzikCalar::fadeOutBaslat()
{
    if (!timer5_.isActive())
        fadeOutZamanla(clock_.now().addSecs(mediaPlayer_.volume()));
}

void MuzikCalar::fadeOutZamanla(const QDateTime& son)
{
    fadeSonu_ = son;
    if (!timer5_.isActive())
        timer5_.start();
    Timer5_Timer();
}

} // namespace dorvale
