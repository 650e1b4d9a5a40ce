// Playing and the queue: start, pause, resume and stop, the next track, the end of a track
// and the skip clip, faulty files, and the queue list's clicks.

#include "muzikcalar.hpp"

#include "baglam.hpp"
#include "mediaplayer.hpp"
#include "parcasecimi.hpp"
#include "prompts.hpp"

#include <QFileInfo>

#include <utility>

using namespace Qt::StringLiterals;

namespace dorvale {

void MuzikCalar::mediaPlay()
{
    const int durum = mediaPlayer_.playState();
    if (durum == MediaPlayer::Paused) {
        // Paused by the user (the caption offers "Yürüt"), not by the bell engine for a bell.
        const bool elleDuraklatildi = yurutBasligi_ == yurutMetni();
        yurutBasligiYaz(duraklatMetni());
        if (media3_.playState() == MediaPlayer::Playing)
            media3_.pause();
        // A fade-out that ran while the music was paused left it silent: it comes back at
        // the music level, or as low as a fade-out still running holds it.
        if (elleDuraklatildi && !timer4_.isActive())
            mediaPlayer_.setVolume(std::min(muzikSeviyesi(), fadeOutTavani()));
        // Playing again: the following tracks start by themselves again.
        mediaPlayer_.setAutoStart(true);
        mediaPlayer_.play();
    } else if (durum == MediaPlayer::Playing) {
        yurutBasligiYaz(yurutMetni());
        mediaPlayer_.pause();
        mediaPlayer_.setAutoStart(false);
    } else {
        // Nothing to start (an empty playlist was handed over): the caption stays "Yürüt".
        if (kuyruk_.bos())
            return;
        if (kuyruk_.secili() < 0) {
            kuyruk_.sec(0);
            emit durumDegisti();
        }
        yurutBasligiYaz(duraklatMetni());
        parcayiBaslat();
    }
}

void MuzikCalar::parcayiBaslat()
{
    if (media3_.playState() == MediaPlayer::Playing)
        media3_.pause();
    // A skip still pending from before is overtaken by this start.
    atlamaBekliyor_ = false;
    hataAtlamasi_ = false;
    hataliYollar_.clear();
    b_.sesAcik = true;
    // Music started outside a break broadcast is not faded out towards the break's end; a
    // start within the break (by hand too) still is.
    if (!b_.tenefusYayini)
        timer5_.stop();
    if (b_.ayar.chkFadeIn && b_.tenefusYayini) {
        mediaPlayer_.setVolume(0);
        if (!timer4_.isActive())
            timer4_.start();
    } else {
        // A fade left the volume low: music started without a fade-in plays at the level.
        timer4_.stop();
        mediaPlayer_.setVolume(std::min(muzikSeviyesi(), fadeOutTavani()));
    }
    mediaPlayer_.setAutoStart(true);
    b_.kullaniciDurdurdu = false;
    parcayiYukle(kuyruk_.secili());
}

void MuzikCalar::parcayiYukle(int i)
{
    kuyruk_.calaniIsaretle(i);
    mediaPlayer_.setUrl(kuyruk_.parca(i).yol);
}

void MuzikCalar::barPlay_ButtonClick(const QString& key)
{
    if (key == u"play") {
        // The questions below let the bell engine run: when it has replaced the queue
        // meanwhile (break music started), the press no longer stands.
        const quint64 yukleme = yuklemeSayaci_;
        if (kuyruk_.bos()) {
            const int cevap = prompts_.ownMessage(
                u"Listede müzik yok. Şimdi eklemek istermisiniz?"_s, u"soru"_s, programBasligi(), 12);
            if (cevap == 8)
                cmdGozat_Click();
            if (kuyruk_.bos() || yukleme != yuklemeSayaci_)
                return;
        }
        if (yurutBasligi_ == yurutMetni() && zil_ && !zil_->sesCal())
            return;
        if (yukleme != yuklemeSayaci_)
            return;
        mediaPlay();
    } else if (key == u"stop") {
        yurutBasligiYaz(yurutMetni());
        b_.kullaniciDurdurdu = true;
        atlamaBekliyor_ = false;
        hataAtlamasi_ = false;
        cikisDenemesi_.stop();
        cikisDenenecek_.clear();
        mediaPlayer_.stop();
    } else if (key == u"ses") {
        sesBasligi_ = sesBasligi_ == sesMetni() ? sesiAcMetni() : sesMetni();
        mediaPlayer_.setMute(sesBasligi_ != sesMetni());
        ayarYaz(u"mute"_s, mediaPlayer_.mute());
        emit durumDegisti();
    } else if (key == u"geri" || key == u"ileri") {
        if (kuyruk_.bos())
            return;
        siradakiParca(chkKarisik_ != 0, key == u"ileri");
        const int durum = mediaPlayer_.playState();
        if (kuyruk_.secili() < 0)
            return;
        if (durum == MediaPlayer::Playing || atlamaBekliyor_) {
            // Music that plays (or is between two tracks) goes on with the new track.
            atlamaBekliyor_ = false;
            hataAtlamasi_ = false;
            parcayiYukle(kuyruk_.secili());
        } else if (durum == MediaPlayer::Paused) {
            // Paused music stays paused: the new track is only loaded, "Yürüt" starts it.
            mediaPlayer_.setAutoStart(false);
            parcayiYukle(kuyruk_.secili());
        }
        // Stopped music (or none yet) stays silent: only the current track changes, and
        // "Yürüt" asks before it starts it.
    }
}

void MuzikCalar::siradakiParca(bool rastgele, bool ileri)
{
    auto cek = [this](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rastgele_); };
    kuyruk_.sec(ParcaSecimi::siradaki(kuyruk_.sayi(), kuyruk_.secili(), rastgele, ileri, chkSarki_ != 0, cek));
    emit durumDegisti();
}

void MuzikCalar::mediaPlayer_PlayStateChange(int yeniDurum)
{
    if (yeniDurum == MediaPlayer::MediaEnded)
        hataliYollar_.clear(); // a track played to its end: the queue is not all faulty
    if (ParcaSecimi::parcaBitti(chkSarki_, yeniDurum, b_.kullaniciDurdurdu))
        atla(false);
}

void MuzikCalar::atla(bool hataSonrasi)
{
    hataAtlamasi_ = hataAtlamasi_ || hataSonrasi;
    if (atlamaBekliyor_)
        return;
    atlamaBekliyor_ = true;
    const QString klip = atlamaKlibi();
    if (!QFileInfo(klip).isFile()) {
        // Without the clip the queue moves on at once, after the current event.
        QTimer::singleShot(0, this, &MuzikCalar::atlamaBitti);
        return;
    }
    media3_.setMute(true);
    media3_.setAutoStart(true);
    media3Klip_ = true;
    media3_.setUrl(klip);
}

void MuzikCalar::atlamaBitti()
{
    if (!atlamaBekliyor_)
        return;
    atlamaBekliyor_ = false;
    const bool hata = hataAtlamasi_;
    hataAtlamasi_ = false;
    ilerle(hata);
}

void MuzikCalar::ilerle(bool hataSonrasi)
{
    if (kuyruk_.bos())
        return;
    auto cek = [this](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rastgele_); };
    // After a faulty file the queue moves on even with "Şarkıyı Yinele": the same file again
    // would fail again.
    const bool sarki = !hataSonrasi && chkSarki_ != 0;
    kuyruk_.sec(ParcaSecimi::siradaki(kuyruk_.sayi(), kuyruk_.secili(), chkKarisik_ != 0, true, sarki, cek));
    emit durumDegisti();
    if (!kuyruk_.seciliYol().isEmpty())
        parcayiYukle(kuyruk_.secili());
}

void MuzikCalar::media3_PlayStateChange(int yeniDurum)
{
    if (yeniDurum != MediaPlayer::Stopped || onizlemeBitiyor_)
        return;
    if (atlamaBekliyor_) {
        // The skip clip ended (or whatever replaced it on this player).
        atlamaBitti();
        return;
    }
    if (media3Klip_)
        return; // a skip that a start or a stop has overtaken
    // A preview ended or was stopped: music that was playing or paused moves on; music that
    // was stopped stays stopped.
    const int durum = mediaPlayer_.playState();
    if (durum == MediaPlayer::Paused || durum == MediaPlayer::Playing)
        ilerle(false);
}

void MuzikCalar::mediaPlayer_MediaError()
{
    const QString yol = mediaPlayer_.url();
    const bool cikisHatasi = mediaPlayer_.sesCikisiHatasi();
    // Handled after the player's own call has returned.
    QTimer::singleShot(0, this, [this, yol, cikisHatasi] { hataIsle(yol, cikisHatasi); });
}

void MuzikCalar::hataIsle(const QString& yol, bool cikisHatasi)
{
    // Another source has been given since (a start, a skip, a load): this fault is over.
    if (mediaPlayer_.url() != yol)
        return;
    if (cikisHatasi) {
        // The sound output is gone (the sound server died or restarts), not the file: the
        // track stays in the queue, unmarked, and plays again once the output takes it.
        if (!b_.kullaniciDurdurdu) {
            cikisDenenecek_ = yol;
            cikisDenemesi_.start();
        }
        return;
    }
    // The track that failed, whichever track has been selected meanwhile.
    const int calan = kuyruk_.calan();
    const bool kuyrukta = calan >= 0 && kuyruk_.parca(calan).yol == yol;
    if (!kuyrukta && kuyruk_.secili() < 0)
        return;
    if (b_.ayar.hataKaldir && kuyrukta) {
        parcaKaldir(calan, false);
        if (!kuyruk_.bos() && !b_.kullaniciDurdurdu && mediaPlayer_.autoStart()) {
            if (!kuyruk_.seciliYol().isEmpty())
                parcayiYukle(kuyruk_.secili());
        }
        return;
    }
    hataliYollar_.insert(yol);
    // Stopped meanwhile (by the user, or the break is over): no other track starts.
    if (b_.kullaniciDurdurdu)
        return;
    bool hepsiHatali = true;
    for (const Parca& p : kuyruk_.parcalar())
        if (!hataliYollar_.contains(p.yol)) {
            hepsiHatali = false;
            break;
        }
    if (hepsiHatali) {
        // No track of the queue can be played: stop rather than skip round for ever.
        barPlay_ButtonClick(u"stop"_s);
        return;
    }
    atla(true);
}

void MuzikCalar::cikisDenemesi_Timer()
{
    const QString yol = std::exchange(cikisDenenecek_, QString());
    // Stopped, or another track or list given meanwhile: nothing is tried again.
    if (yol.isEmpty() || b_.kullaniciDurdurdu || mediaPlayer_.url() != yol)
        return;
    const int durum = mediaPlayer_.playState();
    if (durum == MediaPlayer::Playing || durum == MediaPlayer::Paused)
        return;
    mediaPlayer_.setUrl(yol);
    if (!mediaPlayer_.autoStart())
        mediaPlayer_.play();
}

void MuzikCalar::media3_MediaError()
{
    if (media3Klip_) {
        // The skip clip itself cannot be played: the queue moves on without it.
        media3Klip_ = false;
        QTimer::singleShot(0, this, &MuzikCalar::atlamaBitti);
        return;
    }
    QTimer::singleShot(0, this, &MuzikCalar::onizlemeHatasi);
}

void MuzikCalar::onizlemeHatasi()
{
    prompts_.message(
        u"Geçersiz bir dosya adı girdiniz."_s, Prompts::Icon::Exclamation, Prompts::Buttons::Ok, programBasligi());
    cmdCal_Click(1);
    cmdGozat_Click();
}

void MuzikCalar::lstSimdi_Click(int index)
{
    if (index < 0 || index >= kuyruk_.sayi())
        return;
    kuyruk_.sec(index);
    aktiflik(true);
    enable(true);
}

void MuzikCalar::lstSimdi_DblClick(int index)
{
    if (index < 0 || index >= kuyruk_.sayi())
        return;
    kuyruk_.sec(index);
    emit durumDegisti();
    if (mediaPlayer_.playState() == MediaPlayer::Playing) {
        // The music plays on with the chosen track.
        mediaPlayer_.setAutoStart(true);
        b_.kullaniciDurdurdu = false;
        parcayiYukle(kuyruk_.secili());
        return;
    }
    const quint64 yukleme = yuklemeSayaci_;
    if (yurutBasligi_ == yurutMetni() && zil_ && !zil_->sesCal())
        return;
    // The question let a hand-over replace the queue: the track clicked is no longer there.
    if (yukleme != yuklemeSayaci_)
        return;
    yurutBasligiYaz(duraklatMetni());
    parcayiBaslat();
}

void MuzikCalar::mnuYurut_Click(int index)
{
    static const QStringList tuslar = { u"play"_s, u"stop"_s, u"geri"_s, u"ileri"_s };
    if (index >= 0 && index < tuslar.size())
        barPlay_ButtonClick(tuslar.at(index));
}

} // namespace dorvale
