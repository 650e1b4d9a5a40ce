// The bell engine's frame: its construction, the sound state its parts share, the bell pop-up's
// keys and the sound gate.

#include "zilmotoru.hpp"

#include "clock.hpp"
#include "database.hpp"
#include "mediaplayer.hpp"
#include "programfolder.hpp"
#include "prompts.hpp"
#include "yardimci.hpp"
#include "zilzamani.hpp"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace dorvale {

using namespace zilzamani;

ZilMotoru::ZilMotoru(Baglam& baglam, Clock& clock, Prompts& prompts, Shell& shell, SystemVolume& ses,
    MediaPlayer& mediaZil, MuzikServisi& muzik, SaatServisi& saat, QObject* parent)
    : QObject(parent)
    , b_(baglam)
    , ayar_(baglam.ayar)
    , clock_(clock)
    , prompts_(prompts)
    , shell_(shell)
    , kapi_(baglam, ses, [this] { return muzikCaliyor(); })
    , mediaZil_(mediaZil)
    , muzik_(muzik)
    , saat_(saat)
    , klasor_(dorvale::programKlasoru())
{
    timerUyari_.setTimerType(Qt::PreciseTimer);
    timerUyari_.setInterval(kTikAraligi);
    hizalama_.setTimerType(Qt::PreciseTimer);
    hizalama_.setSingleShot(true);
    timerCtrl_.setTimerType(Qt::PreciseTimer);
    timerCtrl_.setInterval(1000);
    timerOgrt_.setTimerType(Qt::PreciseTimer);
    timerOgrt_.setInterval(500);
    ogrtHizalama_.setTimerType(Qt::PreciseTimer);
    ogrtHizalama_.setSingleShot(true);
    for (QTimer& t : timer1_) {
        t.setTimerType(Qt::PreciseTimer);
        t.setInterval(1000);
    }
    timer2_.setInterval(1000);
    timerYeniden_.setSingleShot(true);
    timerYeniden_.setInterval(2000);
    geceOncesi_.setTimerType(Qt::PreciseTimer);
    geceOncesi_.setSingleShot(true);

    connect(&timerUyari_, &QTimer::timeout, this, &ZilMotoru::timerUyari_Timer);
    connect(&hizalama_, &QTimer::timeout, this, [this] {
        timerUyari_.start();
        timerUyari_Timer();
    });
    connect(&timerCtrl_, &QTimer::timeout, this, &ZilMotoru::timerCtrl_Timer);
    connect(&timerOgrt_, &QTimer::timeout, this, &ZilMotoru::timerOgrt_Timer);
    connect(&ogrtHizalama_, &QTimer::timeout, this, [this] {
        timerOgrt_.start();
        timerOgrt_Timer();
    });
    connect(&timer1_[0], &QTimer::timeout, this, [this] { Timer1_Timer(0); });
    connect(&timer1_[1], &QTimer::timeout, this, [this] { Timer1_Timer(1); });
    connect(&timer2_, &QTimer::timeout, this, &ZilMotoru::Timer2_Timer);
    connect(&timerYeniden_, &QTimer::timeout, this, &ZilMotoru::yenidenDene);
    connect(&geceOncesi_, &QTimer::timeout, this, [this] {
        if (liste_.zilKalmadi)
            uyari();
    });

    connect(&mediaZil_, &MediaPlayer::playStateChange, this, &ZilMotoru::mediaZil_PlayStateChange);
    connect(&mediaZil_, &MediaPlayer::mediaError, this, &ZilMotoru::mediaZil_MediaError);
    mediaZil_.setAutoStart(false);
}

void ZilMotoru::calarEkle(const MediaPlayer& calar)
{
    if (&calar == &mediaZil_ || calarlar_.contains(&calar))
        return;
    calarlar_ << &calar;
    // The gate's wish follows every state change of the other players, with or without a
    // tick: after the day's last bell nothing else would close it.
    connect(&calar, &MediaPlayer::playStateChange, this, [this](int durum) {
        if (durum == MediaPlayer::Playing)
            b_.sesAcik = true;
        else
            sesiBirak();
        kapiIstegi();
    });
}

QList<QTimer*> ZilMotoru::zamanlayicilar()
{
    return { &timerUyari_, &hizalama_, &timerCtrl_, &timerOgrt_, &ogrtHizalama_, &timer1_[0], &timer1_[1], &timer2_,
        &timerYeniden_, &geceOncesi_ };
}

void ZilMotoru::baskaKopyaCaliyor()
{
    if (baskaKopya_)
        return;
    baskaKopya_ = true;
    for (QTimer* t : { &timerUyari_, &hizalama_, &timerOgrt_, &ogrtHizalama_ })
        t->stop();
    // A bell that sounds plays to its end (its play length still holds); nothing follows it
    // here, neither its announcement nor the hand-over.
    anonsBekleniyor_ = false;
    // The other copy broadcasts now: this one's music ends whatever it is doing (between two
    // tracks, paused for a bell, a preview), so no track of it starts later.
    tenefusBitti();
    sesiBirak();
}

void ZilMotoru::yenidenCal()
{
    if (baskaKopya_) {
        baskaKopya_ = false;
        uyari();
    }
    // This copy rings from now on (again, or from its load after a take-over). Inside a break
    // (the last bell of today so far was an exit bell) its music starts as the hand-over after
    // that bell would have started it.
    if (!ayar_.chkYayin || muzikCaliyor() || liste_.zilKalmadi)
        return;
    const QDateTime simdi = clock_.now();
    try {
        const QVector<GunZili> bugun = zilSatirlari(simdi.date(), QDateTime(simdi.date(), QTime(0, 0)));
        const auto son = std::find_if(bugun.rbegin(), bugun.rend(), [&](const GunZili& z) { return z.saat <= simdi; });
        if (son != bugun.rend() && son->ziltip == DersCikis)
            yayinaGec();
    } catch (const DbError&) {
        // Today's rows cannot be read: the next bell's own build says so.
    }
}

ZilMotoru::~ZilMotoru() = default;

int ZilMotoru::sayi(const QString& metin) const
{
    return std::max(0, sayiOku(metin));
}

void ZilMotoru::sonraCalistir(std::function<void()> is)
{
    QMetaObject::invokeMethod(this, std::move(is), Qt::QueuedConnection);
}

bool ZilMotoru::zilCaliyor() const
{
    return mediaZil_.playState() == MediaPlayer::Playing;
}

bool ZilMotoru::muzikCaliyor() const
{
    return muzik_.muzikCaliyor();
}

bool ZilMotoru::calarCaliyor() const
{
    if (zilCaliyor())
        return true;
    for (const MediaPlayer* p : calarlar_)
        if (p->playState() == MediaPlayer::Playing)
            return true;
    return false;
}

void ZilMotoru::onAcikGuncelle()
{
    b_.sesOnAcik = zilOnAcik_ || ogretmenOnAcik_ || anonsOnAcik_;
}

// Sound is wanted while a player plays, while the output is held open ahead of a sound, while
// an announcement is due that something can still bring, and while break music is being
// handed over.
bool ZilMotoru::sesIsteniyor() const
{
    if (calarCaliyor() || b_.sesOnAcik || yayinBekliyor_)
        return true;
    return anonsBekleniyor_ && (timer1_[0].isActive() || timer1_[1].isActive() || zilCaliyor());
}

// A sound has ended: the output stays open only for what still plays or is about to start.
void ZilMotoru::sesiBirak()
{
    b_.sesAcik = sesIsteniyor();
}

// A new sound is about to be loaded into the bell player in place of whatever it holds: the
// play-length watches belong to the sound they watch and end with it, and the captions and
// preview keys of the sound it replaces go back (setting a new source reports nothing of
// the old one).
void ZilMotoru::eskiSesiBirak(int korunanOnizleme)
{
    for (QTimer& t : timer1_)
        t.stop();
    onAcmaSaniyesi_ = -1;
    anonsOnAcik_ = false;
    onAcikGuncelle();
    basliklariGeriAl();
    // The pop-up of the replaced sound goes with it (its keys would act on nothing); the
    // player is not stopped here, the new source takes its place.
    if (uyariAcik_) {
        uyariAcik_ = false;
        emit uyariKapandi();
    }
    for (int j = 0; j < 4; ++j) {
        if (j != korunanOnizleme && onizleme_[static_cast<size_t>(j)]) {
            onizleme_[static_cast<size_t>(j)] = false;
            emit onizlemeDurumu(j, false);
        }
    }
}

// The ring-now or custom-bell toolbar that shows "Çalıyor..." reads "Şimdi Çal" again; true
// when one did.
bool ZilMotoru::basliklariGeriAl()
{
    const bool vardi = barcalCaliyor_ || ozelZilCaliyor_;
    if (barcalCaliyor_) {
        barcalCaliyor_ = false;
        emit calmaDurumu(false, calanButon_, false);
    }
    if (ozelZilCaliyor_) {
        ozelZilCaliyor_ = false;
        emit calmaDurumu(true, calanButon_, false);
    }
    return vardi;
}

bool ZilMotoru::zilVar() const
{
    return !liste_.zilKalmadi && !liste_.ziller.isEmpty() && timerUyari_.isActive();
}

MediaPlayer* ZilMotoru::zilCalar()
{
    return &mediaZil_;
}

bool ZilMotoru::zilDinleniyor(int tur) const
{
    return tur >= 0 && tur < 4 && onizleme_[static_cast<size_t>(tur)];
}

QString ZilMotoru::barcalBasligi(int index) const
{
    return barcalCaliyor_ && calanButon_ == index ? u"Çalıyor..."_s : u"Şimdi Çal"_s;
}

QString ZilMotoru::ozelZilBasligi(int index) const
{
    return ozelZilCaliyor_ && calanButon_ == index ? u"Çalıyor..."_s : u"Şimdi Çal"_s;
}

void ZilMotoru::uyariAc()
{
    if (basarisizCalmaNo_ == calmaNo_)
        return; // the sound failed; there is nothing to show
    uyariCalmaNo_ = calmaNo_;
    uyariAcik_ = true;
    emit uyariAcildi();
}

bool ZilMotoru::kendiZiliCaliyor() const
{
    const int s = mediaZil_.playState();
    return uyariCalmaNo_ == calmaNo_ && (s == MediaPlayer::Playing || s == MediaPlayer::Paused);
}

void ZilMotoru::uyariKapat()
{
    if (!uyariAcik_)
        return;
    uyariAcik_ = false;
    emit uyariKapandi();
    // Closing the pop-up stops the bell player only while it still plays the pop-up's ring.
    if (kendiZiliCaliyor())
        mediaZil_.stop();
}

void ZilMotoru::uyariOynatTusu(bool basili)
{
    if (uyariCalmaNo_ != calmaNo_)
        return;
    if (basili)
        mediaZil_.play();
    else
        mediaZil_.pause();
}

void ZilMotoru::duyuruIptal()
{
    b_.anonsvar = false;
    // The bell's announcement will not come: its stop resumes paused music and closes the
    // sound as after a bell without announcement.
    if (uyariCalmaNo_ == calmaNo_ && !anonsCaliyor_)
        anonsBekleniyor_ = false;
}

void ZilMotoru::uyariDurTusu()
{
    duyuruIptal();
    if (kendiZiliCaliyor()) {
        elleDurduruldu();
        mediaZil_.stop();
    }
}

void ZilMotoru::uyariKapatTusu()
{
    duyuruIptal();
    if (kendiZiliCaliyor()) {
        elleDurduruldu();
        mediaZil_.stop();
    }
    uyariKapat();
}

// The gate starts once the start-up's load is done, and puts its state on the output at
// once: a closed gate is closed from its first moment, not a second later. Then the bell
// level the load asked for reaches the master volume where the wave-out level is the gate;
// where the master volume is the gate it is raised at the next opening.
void ZilMotoru::sesKapisiniBaslat()
{
    if (timer2_.isActive())
        return;
    timer2_.start();
    if (calarCaliyor())
        b_.sesAcik = true;
    kapi_.uygula(true);
    const int seviye = bekleyenSeviye_;
    bekleyenSeviye_ = -1;
    if (seviye >= 0)
        sesSeviyeAyarla(seviye);
}

// Nothing of the sound output is opened while nothing is wanted: neither before the gate has
// started (the start-up's load) nor, where the master volume is the gate, by a settings load
// while the gate is closed.
bool ZilMotoru::kapiKapaliTutulur() const
{
    return !timer2_.isActive() || (!b_.sesAcik && !b_.sesOnAcik);
}

void ZilMotoru::Timer2_Timer()
{
    saat_.simdikiSaat(clock_.now().toString(u"HH:mm:ss"_s));
    if (calarCaliyor())
        b_.sesAcik = true; // a sound that plays is heard
    kapi_.uygula(true);
}

// The wish is put on the output once the running handler and what it hands over to (a
// break broadcast that starts a moment later) are done, so the output does not close
// between two sounds.
void ZilMotoru::kapiIstegi()
{
    if (kapiBekliyor_)
        return;
    kapiBekliyor_ = true;
    sonraCalistir([this] {
        kapiBekliyor_ = false;
        if (calarCaliyor())
            b_.sesAcik = true; // a sound that plays is heard
        kapi_.uygula(false);
    });
}

void ZilMotoru::sesAl()
{
    kapi_.sesAl();
}

void ZilMotoru::sesAc(bool ac)
{
    if (ac && !timer2_.isActive())
        return; // the gate decides when it starts
    kapi_.sesAc(ac);
}

void ZilMotoru::sesAcDonanim(bool ac)
{
    if (ac && !timer2_.isActive())
        return; // the gate decides when it starts
    kapi_.sesAcDonanim(ac);
}

void ZilMotoru::sesSeviyeAyarla(int seviye)
{
    if (seviye > 0 && !timer2_.isActive()) {
        bekleyenSeviye_ = seviye;
        return;
    }
    if (seviye > 0 && kapiKapaliTutulur()) {
        // The master volume is the closed gate: the level is taken at its next opening. On a
        // PC whose only control is the master volume, it is the closed wave-out level: the
        // gate's opening gives it the saved levels.
        if (ayar_.chkSesKontrol || !kapi_.anaSesAyri())
            return;
    }
    kapi_.sesSeviyeAyarla(seviye);
}

} // namespace dorvale
