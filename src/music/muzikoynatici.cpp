// The break music's player and its queue: start, pause, resume and stop, the next track, the
// end of a track and the skip clip, faulty files, a lost sound output, and the fades.

#include "muzikoynatici.hpp"

#include "baglam.hpp"
#include "clock.hpp"
#include "mediaplayer.hpp"
#include "parcasecimi.hpp"
#include "programfolder.hpp"

#include <QFileInfo>

#include <utility>

using namespace Qt::StringLiterals;

namespace dorvale {

MuzikOynatici::MuzikOynatici(
    Baglam& baglam, Clock& clock, MediaPlayer& muzik, MediaPlayer& klip, std::mt19937& rastgele, QObject* parent)
    : QObject(parent)
    , b_(baglam)
    , clock_(clock)
    , muzik_(muzik)
    , klip_(klip)
    , rastgele_(rastgele)
{
    timer4_.setInterval(500);
    timer5_.setInterval(500);
    timer4_.setObjectName(u"Timer4"_s);
    timer5_.setObjectName(u"Timer5"_s);
    connect(&timer4_, &QTimer::timeout, this, &MuzikOynatici::Timer4_Timer);
    connect(&timer5_, &QTimer::timeout, this, &MuzikOynatici::Timer5_Timer);
    cikisDenemesi_.setSingleShot(true);
    cikisDenemesi_.setInterval(3000);
    connect(&cikisDenemesi_, &QTimer::timeout, this, &MuzikOynatici::cikisDenemesi_Timer);
    connect(&muzik_, &MediaPlayer::playStateChange, this, &MuzikOynatici::muzik_PlayStateChange);
    connect(&muzik_, &MediaPlayer::mediaError, this, &MuzikOynatici::muzik_MediaError);
    connect(&klip_, &MediaPlayer::playStateChange, this, &MuzikOynatici::klip_PlayStateChange);
    connect(&klip_, &MediaPlayer::mediaError, this, &MuzikOynatici::klip_MediaError);

    // The players as the window's load finds them.
    for (MediaPlayer* p : { &muzik_, &klip_ }) {
        p->setAutoStart(true);
        p->setVolume(50);
        p->setMute(false);
        p->setLoop(false);
    }
}

QString MuzikOynatici::atlamaKlibi()
{
    return programKlasoru() + u"/zil/s.wav"_s;
}

int MuzikOynatici::cek(int n)
{
    return std::uniform_int_distribution<int>(0, n - 1)(rastgele_);
}

int MuzikOynatici::muzikSeviyesi() const
{
    return std::clamp(b_.ayar.slider2, 0, 100);
}

bool MuzikOynatici::caliyor() const
{
    return muzik_.playState() == MediaPlayer::Playing;
}

bool MuzikOynatici::duraklatilmis() const
{
    return muzik_.playState() == MediaPlayer::Paused || !cikistaBekleyen_.isEmpty();
}

int MuzikOynatici::ses() const
{
    return muzik_.volume();
}

void MuzikOynatici::acikYaz(bool acik)
{
    if (acik_ == acik)
        return;
    acik_ = acik;
    emit acikDegisti(acik);
}

void MuzikOynatici::otomatikBaslama(bool acik)
{
    muzik_.setAutoStart(acik);
}

// ---------------------------------------------------------------- the queue

void MuzikOynatici::kuyrukYukle(QVector<Parca> parcalar)
{
    kuyruk_.doldur(std::move(parcalar));
    hataliYollar_.clear();
}

void MuzikOynatici::parcaEkle(const QVector<Parca>& parcalar)
{
    for (const Parca& p : parcalar)
        kuyruk_.ekle(p);
    hataliYollar_.clear();
}

bool MuzikOynatici::parcaDegistir(int i, const QString& adi, const QString& yol)
{
    return kuyruk_.degistir(i, adi, yol);
}

void MuzikOynatici::parcaKaldir(int i)
{
    if (!kuyruk_.kaldir(i))
        return;
    if (!kuyruk_.bos()) {
        kuyruk_.sec(0);
        emit secimDegisti();
    } else {
        durdur();
    }
}

void MuzikOynatici::parcaSec(int i)
{
    kuyruk_.sec(i);
}

void MuzikOynatici::kimlikleriAta(const QVector<int>& kimlikler)
{
    for (int i = 0; i < kimlikler.size(); ++i)
        kuyruk_.kimlikAta(i, kimlikler[i]);
}

// ---------------------------------------------------------------- the level and the mute

void MuzikOynatici::seviyeAyarla(int seviye)
{
    muzik_.setVolume(seviye);
    klip_.setVolume(seviye);
}

void MuzikOynatici::muzikSesiAyarla(int seviye)
{
    muzik_.setVolume(seviye);
}

void MuzikOynatici::sessiz(bool kapali)
{
    muzik_.setMute(kapali);
}

// ---------------------------------------------------------------- the user's keys

void MuzikOynatici::yurutDuraklat()
{
    if (duraklatilmis()) {
        // Paused by the user (or a ring by hand), not by the bell engine for a bell.
        const bool elleDuraklatildi = !acik_;
        acikYaz(true);
        bekletme_ = Bekletme::Yok;
        if (klip_.playState() == MediaPlayer::Playing)
            klip_.pause();
        // A fade-out that ran while the music was paused left it silent.
        if (elleDuraklatildi && !timer4_.isActive())
            sesiGeriAl();
        devamEt();
    } else if (caliyor() || cikisDenemesi_.isActive()) {
        acikYaz(false);
        if (cikisDenemesi_.isActive()) {
            // Waiting for its output: the track waits for "Yürüt" instead.
            cikisDenemesi_.stop();
            cikistaBekleyen_ = std::exchange(cikisDenenecek_, QString());
        }
        muzik_.pause();
        muzik_.setAutoStart(false);
    } else {
        // Nothing to start (an empty playlist was handed over): the caption stays "Yürüt".
        if (kuyruk_.bos())
            return;
        if (kuyruk_.secili() < 0) {
            kuyruk_.sec(0);
            emit secimDegisti();
        }
        acikYaz(true);
        baslat();
    }
}

void MuzikOynatici::sesiGeriAl()
{
    muzik_.setVolume(std::min(muzikSeviyesi(), fadeOutTavani()));
}

void MuzikOynatici::devamEt()
{
    // Playing again: the following tracks start by themselves again.
    muzik_.setAutoStart(true);
    if (!cikistaBekleyen_.isEmpty()) {
        // The output was lost while the music was paused: the track plays again from its
        // start; an output still away is tried again after a while.
        kullaniciDurdurdu_ = false;
        muzik_.setUrl(std::exchange(cikistaBekleyen_, QString()));
        return;
    }
    muzik_.play();
}

void MuzikOynatici::baslat()
{
    if (klip_.playState() == MediaPlayer::Playing)
        klip_.pause();
    // A skip or a pause still pending from before is overtaken by this start.
    bekletme_ = Bekletme::Yok;
    atlamaBekliyor_ = false;
    hataAtlamasi_ = false;
    hataliYollar_.clear();
    b_.sesAcik = true;
    acikYaz(true);
    // Music started outside a break broadcast is not faded out towards the break's end; a
    // start within the break (by hand too) still is.
    if (!tenefusYayini_)
        timer5_.stop();
    if (b_.ayar.chkFadeIn && tenefusYayini_) {
        muzik_.setVolume(0);
        if (!timer4_.isActive())
            timer4_.start();
    } else {
        // A fade left the volume low: music started without a fade-in plays at the level.
        timer4_.stop();
        sesiGeriAl();
    }
    muzik_.setAutoStart(true);
    kullaniciDurdurdu_ = false;
    parcayiYukle(kuyruk_.secili());
}

void MuzikOynatici::parcayiYukle(int i)
{
    cikistaBekleyen_.clear();
    kuyruk_.calaniIsaretle(i);
    muzik_.setUrl(kuyruk_.parca(i).yol);
}

void MuzikOynatici::durdur()
{
    acikYaz(false);
    kullaniciDurdurdu_ = true;
    bekletme_ = Bekletme::Yok;
    atlamaBekliyor_ = false;
    hataAtlamasi_ = false;
    cikisDenemesi_.stop();
    cikisDenenecek_.clear();
    cikistaBekleyen_.clear();
    if (klipte_ && klip_.playState() == MediaPlayer::Playing)
        klip_.stop();
    muzik_.stop();
}

void MuzikOynatici::geriIleri(bool ileri)
{
    if (kuyruk_.bos())
        return;
    siradakiParca(karisik_ != 0, ileri);
    const int durum = muzik_.playState();
    if (kuyruk_.secili() < 0)
        return;
    if (durum == MediaPlayer::Playing || atlamaBekliyor_) {
        // Music that plays (or is between two tracks) goes on with the new track.
        atlamaBekliyor_ = false;
        hataAtlamasi_ = false;
        parcayiYukle(kuyruk_.secili());
    } else if (duraklatilmis()) {
        // Paused music stays paused: the new track is only loaded, "Yürüt" starts it.
        muzik_.setAutoStart(false);
        parcayiYukle(kuyruk_.secili());
    }
    // Stopped music (or none yet) stays silent: only the current track changes, and
    // "Yürüt" asks before it starts it.
}

bool MuzikOynatici::caliyorkenSec(int i)
{
    kuyruk_.sec(i);
    emit secimDegisti();
    if (!caliyor())
        return false;
    // The music plays on with the chosen track.
    muzik_.setAutoStart(true);
    kullaniciDurdurdu_ = false;
    parcayiYukle(kuyruk_.secili());
    return true;
}

void MuzikOynatici::siradakiParca(bool rastgele, bool ileri)
{
    kuyruk_.sec(ParcaSecimi::siradaki(
        kuyruk_.sayi(), kuyruk_.secili(), rastgele, ileri, sarki_ != 0, [this](int n) { return cek(n); }));
    emit secimDegisti();
}

// ---------------------------------------------------------------- the break

void MuzikOynatici::yayiniBitir()
{
    timer4_.stop();
    timer5_.stop();
    tenefusYayini_ = false;
    durdur();
}

void MuzikOynatici::beklet(Bekletme neden)
{
    if (!caliyor())
        return;
    muzik_.pause();
    bekletme_ = neden;
}

void MuzikOynatici::zilIcinDuraklat()
{
    beklet(Bekletme::Zil);
}

void MuzikOynatici::zilIcinDevam()
{
    if (bekletme_ != Bekletme::Zil)
        return;
    bekletme_ = Bekletme::Yok;
    if (duraklatilmis())
        devamEt();
}

void MuzikOynatici::elleCalmaIcinDuraklat()
{
    elleDuraklatti_ = false;
    if (!caliyor())
        return;
    // As the music page's own pause: the music and its captions ("Yürüt") agree.
    yurutDuraklat();
    elleDuraklatti_ = true;
}

void MuzikOynatici::elleCalmaBasarisiz()
{
    if (!std::exchange(elleDuraklatti_, false))
        return;
    if (duraklatilmis())
        yurutDuraklat(); // resumes, "Duraklat" again
}

void MuzikOynatici::onizlemeIcinDuraklat()
{
    beklet(Bekletme::Onizleme);
}

void MuzikOynatici::onizle(const QString& yol)
{
    klipte_ = false;
    klip_.setMute(false);
    klip_.setAutoStart(true);
    klip_.setVolume(muzikSeviyesi());
    klip_.setUrl(yol);
}

void MuzikOynatici::onizlemeyiDuraklat()
{
    klip_.pause();
}

void MuzikOynatici::onizlemeyeDevam()
{
    onizlemeIcinDuraklat();
    klip_.play();
}

void MuzikOynatici::onizlemeyiDurdur(bool sessizce)
{
    onizlemeBitiyor_ = sessizce;
    klip_.stop();
    onizlemeBitiyor_ = false;
}

bool MuzikOynatici::onizlemeSuruyor() const
{
    const int durum = klip_.playState();
    return !klipte_ && (durum == MediaPlayer::Playing || durum == MediaPlayer::Paused);
}

void MuzikOynatici::onizlemeBitti()
{
    // Music that was playing or paused moves on; music that was stopped stays stopped.
    const int durum = muzik_.playState();
    if (bekletme_ == Bekletme::Onizleme)
        bekletme_ = Bekletme::Yok;
    if (durum == MediaPlayer::Paused || durum == MediaPlayer::Playing || !cikistaBekleyen_.isEmpty())
        ilerle(false);
}

// ---------------------------------------------------------------- the end of a track

void MuzikOynatici::muzik_PlayStateChange(int yeniDurum)
{
    if (yeniDurum == MediaPlayer::MediaEnded)
        hataliYollar_.clear(); // a track played to its end: the queue is not all faulty
    if (ParcaSecimi::parcaBitti(sarki_, yeniDurum, kullaniciDurdurdu_))
        atla(false);
}

void MuzikOynatici::atla(bool hataSonrasi)
{
    hataAtlamasi_ = hataAtlamasi_ || hataSonrasi;
    if (atlamaBekliyor_)
        return;
    atlamaBekliyor_ = true;
    const QString klip = atlamaKlibi();
    if (!QFileInfo(klip).isFile()) {
        // Without the clip the queue moves on at once, after the current event.
        QTimer::singleShot(0, this, &MuzikOynatici::atlamaBitti);
        return;
    }
    klip_.setMute(true);
    klip_.setAutoStart(true);
    klipte_ = true;
    klip_.setUrl(klip);
}

void MuzikOynatici::atlamaBitti()
{
    if (!atlamaBekliyor_)
        return;
    atlamaBekliyor_ = false;
    const bool hata = hataAtlamasi_;
    hataAtlamasi_ = false;
    ilerle(hata);
}

void MuzikOynatici::ilerle(bool hataSonrasi)
{
    if (kuyruk_.bos())
        return;
    // After a faulty file the queue moves on even with "Şarkıyı Yinele": the same file again
    // would fail again.
    const bool sarki = !hataSonrasi && sarki_ != 0;
    kuyruk_.sec(ParcaSecimi::siradaki(
        kuyruk_.sayi(), kuyruk_.secili(), karisik_ != 0, true, sarki, [this](int n) { return cek(n); }));
    emit secimDegisti();
    if (!kuyruk_.seciliYol().isEmpty())
        parcayiYukle(kuyruk_.secili());
}

void MuzikOynatici::klip_PlayStateChange(int yeniDurum)
{
    if (yeniDurum != MediaPlayer::Stopped || onizlemeBitiyor_)
        return;
    const bool onizleme = !klipte_;
    if (atlamaBekliyor_) {
        // The skip clip ended (or a preview that took its place, which ends the skip too).
        atlamaBitti();
    } else if (onizleme) {
        // A preview ended or was stopped.
        onizlemeBitti();
    }
    // (With the skip clip on the player and no skip waiting, a start or a stop overtook it.)
    if (onizleme)
        emit onizlemeDurdu();
}

void MuzikOynatici::klip_MediaError()
{
    if (klipte_) {
        // The skip clip itself cannot be played: the queue moves on without it.
        klipte_ = false;
        QTimer::singleShot(0, this, &MuzikOynatici::atlamaBitti);
        return;
    }
    const QString yol = klip_.url();
    const bool cikisHatasi = klip_.sesCikisiHatasi();
    QTimer::singleShot(0, this, [this, yol, cikisHatasi] {
        // Another preview (or the skip clip) was given since.
        if (klipte_ || klip_.url() != yol)
            return;
        emit onizlemeHatasi(cikisHatasi);
    });
}

void MuzikOynatici::muzik_MediaError()
{
    const QString yol = muzik_.url();
    const bool cikisHatasi = muzik_.sesCikisiHatasi();
    // Handled after the player's own call has returned.
    QTimer::singleShot(0, this, [this, yol, cikisHatasi] { hataIsle(yol, cikisHatasi); });
}

void MuzikOynatici::hataIsle(const QString& yol, bool cikisHatasi)
{
    // Another source has been given since (a start, a skip, a load): this fault is over.
    if (muzik_.url() != yol)
        return;
    if (cikisHatasi) {
        // The sound output is gone (the sound server died or restarts), not the file: the
        // track stays in the queue, unmarked, and plays again once the output takes it.
        if (kullaniciDurdurdu_)
            return;
        if (!acik_ || bekletme_ != Bekletme::Yok) {
            // Paused (by the user, a ring by hand, a bell or a preview): the track plays
            // again when the music goes on.
            cikistaBekleyen_ = yol;
            return;
        }
        cikisDenenecek_ = yol;
        cikisDenemesi_.start();
        return;
    }
    // The track that failed, whichever track has been selected meanwhile.
    const int calan = kuyruk_.calan();
    const bool kuyrukta = calan >= 0 && kuyruk_.parca(calan).yol == yol;
    if (!kuyrukta && kuyruk_.secili() < 0)
        return;
    if (b_.ayar.hataKaldir && kuyrukta) {
        emit hataliParcaKaldir(calan);
        if (!kuyruk_.bos() && !kullaniciDurdurdu_ && muzik_.autoStart()) {
            if (!kuyruk_.seciliYol().isEmpty())
                parcayiYukle(kuyruk_.secili());
        }
        return;
    }
    hataliYollar_.insert(yol);
    // Stopped meanwhile (by the user, or the break is over): no other track starts.
    if (kullaniciDurdurdu_)
        return;
    bool hepsiHatali = true;
    for (const Parca& p : kuyruk_.parcalar())
        if (!hataliYollar_.contains(p.yol)) {
            hepsiHatali = false;
            break;
        }
    if (hepsiHatali) {
        // No track of the queue can be played: stop rather than skip round for ever.
        durdur();
        return;
    }
    atla(true);
}

void MuzikOynatici::cikisDenemesi_Timer()
{
    const QString yol = std::exchange(cikisDenenecek_, QString());
    // Stopped, or another track or list given meanwhile: nothing is tried again.
    if (yol.isEmpty() || kullaniciDurdurdu_ || muzik_.url() != yol)
        return;
    const int durum = muzik_.playState();
    if (durum == MediaPlayer::Playing || durum == MediaPlayer::Paused)
        return;
    muzik_.setUrl(yol);
    if (!muzik_.autoStart())
        muzik_.play();
}

// ---------------------------------------------------------------- the fades

// The fade-in raises the volume by 1 a tick up to the music level. The fade-out is timed to
// the end of the break: it holds the volume at most the whole seconds left, one step a
// second, so the music is silent at the bell's second whatever the ticks' phase. It begins
// when the seconds left reach the volume the music has and then takes over from a fade-in
// still rising: in a break too short for both the music rises, falls and is silent at the
// bell, never silent for the whole break.
void MuzikOynatici::Timer4_Timer()
{
    const int hedef = std::min(muzikSeviyesi(), fadeOutTavani());
    if (muzik_.volume() < hedef)
        muzik_.setVolume(muzik_.volume() + 1);
    if (muzik_.volume() >= hedef)
        timer4_.stop();
}

void MuzikOynatici::Timer5_Timer()
{
    const int tavan = fadeOutTavani();
    if (tavan > muzik_.volume())
        return; // not yet: the seconds left are more than the volume
    timer4_.stop();
    muzik_.setVolume(tavan);
    if (tavan == 0)
        timer5_.stop();
}

// The highest volume a running fade-out allows now (100: none runs).
int MuzikOynatici::fadeOutTavani() const
{
    if (!timer5_.isActive())
        return 100;
    return static_cast<int>(std::clamp<qint64>(clock_.now().msecsTo(fadeSonu_) / 1000, 0, 100));
}

void MuzikOynatici::fadeOutBaslat()
{
    if (!timer5_.isActive())
        fadeOutZamanla(clock_.now().addSecs(muzik_.volume()));
}

void MuzikOynatici::fadeOutZamanla(const QDateTime& son)
{
    fadeSonu_ = son;
    if (!timer5_.isActive())
        timer5_.start();
    Timer5_Timer();
}

} // namespace dorvale
