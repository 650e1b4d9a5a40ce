#include "zilmotoru.hpp"

#include "clock.hpp"
#include "database.hpp"
#include "kayit.hpp"
#include "mediaplayer.hpp"
#include "programfolder.hpp"
#include "prompts.hpp"
#include "shell.hpp"
#include "yardimci.hpp"
#include "zilkurallari.hpp"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace dorvale {

namespace kr = zilkurallari;

namespace {

// The start of the second / minute a moment lies in (times compare to the second, as text did).
QDateTime saniyesi(const QDateTime& t)
{
    const QTime s = t.time();
    return QDateTime(t.date(), QTime(s.hour(), s.minute(), s.second()));
}

QDateTime dakikasi(const QDateTime& t)
{
    const QTime s = t.time();
    return QDateTime(t.date(), QTime(s.hour(), s.minute()));
}

QTime saatOku(const QString& metin)
{
    const QString m = metin.trimmed();
    for (const QString& bicim : { u"HH:mm"_s, u"HH:mm:ss"_s, u"H:mm"_s, u"H:mm:ss"_s }) {
        const QTime t = QTime::fromString(m, bicim);
        if (t.isValid())
            return t;
    }
    return {};
}

constexpr int kTikAraligi = 500;
// The tick runs this many milliseconds after each half second, so timer jitter never
// lands it just before the second that a bell waits for.
constexpr int kTikOtelemesi = 5;
constexpr int kTikToleransi = 40;
// A bell's sound is prepared this many seconds before its second.
constexpr int kHazirlikSaniyesi = 5;
// The output is opened this many seconds before a bell's second.
constexpr int kOnAcmaSaniyesi = 3;
// A bell whose second got no tick (the machine stalled) still rings this many seconds late.
constexpr int kGecikmeSiniri = 3;
// The next day's bells are looked for this many seconds before midnight.
constexpr int kGeceOnceden = 10;
// A teacher bell more than this late (the clock jumped forward) passes silently; a day's last
// bell dropped more than this late asks no end-of-day question.
constexpr int kOgretmenGecikmeSiniri = 60;

} // namespace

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
    if (MediaPlayer* p = muzik_.mediaPlayer())
        calarEkle(*p);
}

void ZilMotoru::calarEkle(MediaPlayer& calar)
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
    MediaPlayer* p = muzik_.mediaPlayer();
    return p && p->playState() == MediaPlayer::Playing;
}

void ZilMotoru::muzikDurdur()
{
    muzik_.barPlay_ButtonClick(u"stop"_s);
}

// Music paused for a bell resumes as it was paused: on the player itself, never through the
// music page's play key (which may ask a question, and would start a stopped queue).
void ZilMotoru::muzikDevam()
{
    MediaPlayer* p = muzik_.mediaPlayer();
    if (p && p->playState() == MediaPlayer::Paused)
        p->play();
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

// How much of a sound of `calanTur` will be heard: its play length and a margin for the
// seconds it may run on (0: all of it, for a length of 0 and for sounds that play to their end).
double ZilMotoru::duyulacakSure(int calanTur) const
{
    if (calanTur < 0 || calanTur > 3)
        return 0;
    const int d = sayi(ayar_.txtSure[static_cast<size_t>(calanTur)]);
    return d > 0 ? d + 5.0 : 0.0;
}

void ZilMotoru::hazirla(const QString& dosya, const QString& varsayilan, int calanTur)
{
    const double sure = duyulacakSure(calanTur);
    if (!dosya.isEmpty())
        mediaZil_.prepare(dosya, sure);
    // The default file stands in at once when the own file turns out missing or broken.
    if (!varsayilan.isEmpty() && varsayilan != dosya)
        mediaZil_.prepare(varsayilan, sure);
}

void ZilMotoru::ogretmenHazirla()
{
    ogretmenHazir_ = true;
    hazirla(
        kr::zilDosyasi(ayar_, kr::OgretmenZili, klasor_), klasor_ + kr::sabitDosya(kr::OgretmenZili), kr::OgretmenZili);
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

// A row is remembered with the stored time it rang (or passed, or was dropped) at and its kind:
// a save that reuses its ID for another time lets it ring at the new time, while a row whose
// held time moves (the teacher bell taken into the break) or that a save wrote again under a
// new ID at the same time never rings twice.
QString ZilMotoru::islenenAnahtar(const GunZili& z)
{
    return saatOku(z.kayitliSaat).toString(u"HH:mm:ss"_s) + u'|' + QString::number(z.ziltip);
}

void ZilMotoru::islendi(const GunZili& z)
{
    if (islenenGun_ != z.gun) {
        islenenGun_ = z.gun;
        islenenler_.clear();
    }
    islenenler_.insert(islenenAnahtar(z));
}

bool ZilMotoru::islendiMi(const GunZili& z) const
{
    return islenenGun_ == z.gun && islenenler_.contains(islenenAnahtar(z));
}

bool ZilMotoru::kapatmaSoruldu() const
{
    return kapatmaGunu_.isValid() && kapatmaGunu_ == clock_.now().date();
}

void ZilMotoru::setKapatmaSoruldu(bool v)
{
    kapatmaGunu_ = v ? clock_.now().date() : QDate();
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

// ---------------------------------------------------------------------------------------
// Today's bell list

void ZilMotoru::uyari()
{
    const QDateTime simdi = clock_.now();
    const QDate bugun = simdi.date();
    const QDateTime simdiSn = saniyesi(simdi);
    // A bell not rung yet stays in the list up to its late limit, so a rebuild landing in its
    // second (or a tick that comes late) still rings it; one rung, passed or dropped never
    // comes back. The rows are read from the minute of the earliest such second (today's).
    const QDateTime enErken = std::max(simdi.addSecs(-kGecikmeSiniri), QDateTime(bugun, QTime(0, 0)));
    QVector<GunZili> yeni;
    QDate listeGunu = bugun;
    try {
        yeni = zilSatirlari(bugun, enErken);
        // In the last seconds of a day with nothing left to ring, the next day's first bells
        // are known ahead, so a bell at 00:00 is prepared and opened for like any other.
        const QDate yarin = bugun.addDays(1);
        if (yeni.isEmpty() && simdi.secsTo(QDateTime(yarin, QTime(0, 0))) <= kGeceOnceden) {
            yeni = zilSatirlari(yarin, enErken);
            listeGunu = yarin;
        }
    } catch (const DbError& e) {
        // The previous list and its timers stay in force; the build is retried.
        listeHatali_ = true;
        if (!listeHataGosterildi_) {
            listeHataGosterildi_ = true;
            const QString metin
                = u"Günün zil listesi okunamadı. Zamanlanmış ziller önceki listeye göre çalmaya devam edecek."_s
                + satirSonu() + QString::fromUtf8(e.what());
            sonraCalistir(
                [this, metin] { prompts_.message(metin, Prompts::Icon::Critical, Prompts::Buttons::Ok, u"Hata"_s); });
        }
        timerYeniden_.start();
        return;
    }
    listeHatali_ = false;
    listeHataGosterildi_ = false;
    timerYeniden_.stop();
    sonKurulumTarihi_ = bugun;

    timerUyari_.stop();
    hizalama_.stop();
    timerCtrl_.stop();
    liste_.zilKalmadi = false;

    if (yeni.isEmpty()) {
        // Nothing is about to ring: the output is no longer held open ahead of a bell.
        zilOnAcik_ = false;
        onAcikGuncelle();
        sesiBirak();
        kapiIstegi();
        timerCtrl_.start();
        // On the second the next day's look-ahead begins, whatever the date watch's phase.
        const qint64 kalanMs = simdi.msecsTo(QDateTime(bugun.addDays(1), QTime(0, 0)).addSecs(-kGeceOnceden));
        if (kalanMs > 0)
            geceOncesi_.start(static_cast<int>(std::min<qint64>(kalanMs + kTikOtelemesi, 24LL * 3600 * 1000)));
        emit kapaliDurumu(true);
        saat_.sonrakiZil(u"Kapalı"_s);
        liste_.zilKalmadi = true;
        const bool gunBitti = sonZilGecti_;
        sonZilGecti_ = false;
        // Asked only when a running day has just rung (or passed) its last bell; never at
        // start-up and never on a day without bells.
        if (gunBitti && ayar_.chkKapat && kapatmaGunu_ != bugun) {
            kapatmaGunu_ = bugun; // once a day: a "Hayır" holds for this day only
            sonraCalistir([this] { kapatmaSorusu(); });
        }
        return;
    }

    sonZilGecti_ = false;
    emit kapaliDurumu(false);
    saat_.kalanSure(u"00:00:00"_s);
    liste_.ziller = yeni;
    liste_.zilListesiTarihi = listeGunu;
    liste_.siradakiZil = 0;
    hazirlanan_ = {};
    tikBaslat();
    const GunZili& ilk = liste_.ziller.first();
    saat_.sonrakiZil(ilk.saat.toString(u"HH:mm:ss"_s));
    emit kalanSureMetni(kr::ilkKalanSureEtiketi(static_cast<int>(dakikasi(simdi).secsTo(dakikasi(ilk.saat)) / 60)));
    if (ilk.ziltip == DersCikis && muzikCaliyor())
        muzikDurdur();
}

// The rows of `gun` still to ring at or after `enErken` (held time), in the order of their held
// times. Rows of an unknown kind never ring, so they are not in the list (the next-bell clocks
// count down only to bells that ring). Throws DbError.
QVector<GunZili> ZilMotoru::zilSatirlari(const QDate& gun, const QDateTime& enErken)
{
    QVector<GunZili> yeni;
    const QString alt = enErken.date() == gun ? enErken.toString(u"HH:mm"_s) : u"00:00"_s;
    Recordset r;
    adoBagla(r,
        u"select ID, saat, ziltip, derskod from DersCzlg where acik<>0 and silindi=0 and "
        "((gunkod=? and (listeId=? or ziltip in (5,6,8))) or ziltip in (3,4)) and saat>=? order by saat, ID"_s,
        { gun.dayOfWeek(), static_cast<int>(b_.dersListeId), alt });
    const int tasima = ayar_.chkDahil ? sayi(ayar_.txtSure[0]) + sayi(ayar_.txtsonra) : 0;
    for (int i = 0; i < r.recordCount(); ++i) {
        GunZili z;
        z.kayitliSaat = r.field(i, u"saat"_s).toString().trimmed();
        const QTime t = saatOku(z.kayitliSaat);
        if (!t.isValid())
            continue;
        z.ziltip = r.field(i, u"ziltip"_s).toInt();
        if (z.ziltip < DersGiris || z.ziltip > OkumaSaati)
            continue;
        z.derskod = r.field(i, u"derskod"_s).toInt();
        z.id = r.field(i, u"ID"_s).toInt();
        z.gun = gun;
        z.saat = QDateTime(gun, t);
        if (z.ziltip == DersGiris && tasima > 0)
            z.saat = z.saat.addSecs(-tasima);
        // The held time is what counts (a moved entry bell); a row once rung, passed or
        // dropped never comes back, whatever its held time has become since.
        if (z.saat >= enErken && !islendiMi(z))
            yeni.append(z);
    }
    std::stable_sort(yeni.begin(), yeni.end(), [](const GunZili& a, const GunZili& b) { return a.saat < b.saat; });
    return yeni;
}

void ZilMotoru::kapatmaSorusu()
{
    const int cevap
        = prompts_.ownMessage(u"Gün içinde başka zil yok.Bilgisayarınız Kapatılsınmı(Süre sonunda otomatik kapanır)?"_s,
            u"soru"_s, u"Vantoro Dorvale"_s, 12);
    // A rebuild while the box stood open may have found bells again (a save): then stay on.
    if ((cevap == 8 || cevap == 0) && liste_.zilKalmadi)
        shell_.powerOff();
}

void ZilMotoru::timerCtrl_Timer()
{
    const QDateTime simdi = clock_.now();
    const bool geceOncesi = simdi.secsTo(QDateTime(simdi.date().addDays(1), QTime(0, 0))) <= kGeceOnceden;
    if (simdi.date() != sonKurulumTarihi_ || geceOncesi)
        uyari();
}

void ZilMotoru::yenidenDene()
{
    uyari();
}

void ZilMotoru::tikBaslat()
{
    if (!timerUyari_.isActive())
        timerUyari_.start();
    tikHizala();
}

void ZilMotoru::tikHizala()
{
    const QDateTime simdi = clock_.now();
    const int ms = simdi.time().msec();
    int gecikme = (ms < 500 ? 500 : 1000) - ms + kTikOtelemesi;
    if (gecikme >= kTikAraligi)
        gecikme -= kTikAraligi;
    // A bell whose second has come (a rebuild inside it, midnight) does not wait for the
    // next half second.
    if (liste_.siradakiZil < liste_.zilSayisi() && liste_.ziller[liste_.siradakiZil].saat <= saniyesi(simdi))
        gecikme = 0;
    hizalama_.start(gecikme);
}

// The teacher-bell timer runs on the half second too, so its bell is not late by the phase
// of the entry bell's ring.
void ZilMotoru::ogretmenBaslat()
{
    timerOgrt_.start();
    ogretmenHazir_ = false;
    const int ms = clock_.now().time().msec();
    int gecikme = (ms < 500 ? 500 : 1000) - ms + kTikOtelemesi;
    if (gecikme >= kTikAraligi)
        gecikme -= kTikAraligi;
    ogrtHizalama_.start(gecikme);
}

void ZilMotoru::digerSonrakiSaat()
{
    if (liste_.siradakiZil < liste_.zilSayisi())
        saat_.sonrakiZil(liste_.ziller[liste_.siradakiZil].saat.toString(u"HH:mm:ss"_s));
}

// ---------------------------------------------------------------------------------------
// The bell tick

void ZilMotoru::timerUyari_Timer()
{
    const QDateTime simdi = clock_.now();
    normalZil_ = true;
    varsayilanaDon_ = false;
    if (liste_.zilKalmadi || liste_.siradakiZil >= liste_.zilSayisi()) {
        timerUyari_.stop();
        hizalama_.stop();
        zilOnAcik_ = false;
        onAcikGuncelle();
        return;
    }
    // Yesterday's times never ring today (midnight, suspend, a clock change). A list built
    // ahead for tomorrow runs on.
    if (simdi.date() != liste_.zilListesiTarihi && simdi.date().addDays(1) != liste_.zilListesiTarihi) {
        zilOnAcik_ = false;
        onAcikGuncelle();
        uyari();
        if (listeHatali_) {
            timerUyari_.stop();
            hizalama_.stop();
            timerCtrl_.start();
        }
        kapiIstegi();
        return;
    }
    // Keep the tick on the half second (the wall clock and the timer drift apart).
    const int faz = simdi.time().msec() % kTikAraligi;
    if (timerUyari_.isActive() && !hizalama_.isActive() && (faz > kTikToleransi + kTikOtelemesi))
        tikHizala();

    if (regOku(RegKok::CurrentUser, ayarAnahtari(), u"Show"_s) == u"True"_s) {
        regYaz(RegKok::CurrentUser, ayarAnahtari(), u"Show"_s, u"false"_s);
        emit pencereGosterIstendi();
    }

    const QDateTime simdiSn = saniyesi(simdi);
    // A bell whose second went by without a tick rings late, up to its limit; an older one
    // is dropped and never rings. It still ends the break, and the day's last one still asks
    // the end-of-day question, unless it is long past (the PC slept, the clock jumped): the
    // PC is then in someone's hands, as after a start in the evening.
    bool sonDusenYakin = false;
    while (liste_.siradakiZil < liste_.zilSayisi()
        && liste_.ziller[liste_.siradakiZil].saat.msecsTo(simdi) > kGecikmeSiniri * 1000) {
        const GunZili& d = liste_.ziller[liste_.siradakiZil];
        islendi(d);
        girisSaniyesindeMuzik(d, true);
        sonDusenYakin = d.saat.secsTo(simdi) <= kOgretmenGecikmeSiniri;
        ++liste_.siradakiZil;
        digerSonrakiSaat();
    }
    if (liste_.siradakiZil >= liste_.zilSayisi()) {
        timerUyari_.stop();
        hizalama_.stop();
        zilOnAcik_ = false;
        onAcikGuncelle();
        sonZilGecti_ = sonDusenYakin;
        uyari();
        if (listeHatali_) {
            timerUyari_.stop();
            timerCtrl_.start();
        }
        sesiBirak();
        kapiIstegi();
        return;
    }

    const int k = liste_.siradakiZil;
    const GunZili z = liste_.ziller[k];
    const int m = static_cast<int>(dakikasi(simdi).secsTo(dakikasi(z.saat)) / 60);
    const int n = m - 1;
    const int s = simdi.time().second();
    if (m >= 0) {
        emit kalanSureMetni(kr::kalanSureEtiketi(n, s));
        saat_.kalanSure(kr::kalanSureSaati(n, s));
    }

    const qint64 kalan = simdiSn.secsTo(z.saat);
    // The break music fades out towards the bell from the first tick at or past its start
    // second (a tick may miss that second, or the music may start after it). When the music
    // plays on to the teacher bell, its timer fades it; without a teacher bell the bell does.
    const bool ogretmeneKadar = ayar_.chkDevamEt && ayar_.chkZil[2];
    if (ayar_.chkFadeOut && ayar_.chkYayin && b_.tenefusYayini && !ogretmeneKadar && kalan > 0 && kalan <= ayar_.slider2
        && fadeZili_ != z.saat && muzikCaliyor()) {
        fadeZili_ = z.saat;
        if (!muzik_.fadeOutAktif())
            muzik_.fadeOutBaslat();
    }

    const kr::ZilKarari karar = kr::zilKarari(ayar_, z.ziltip, z.derskod, klasor_);
    const bool calacak = b_.uyariAktif && karar.calar;

    // The sound of the next bell is prepared a few seconds ahead, so that play at its
    // second only starts the samples.
    if (kalan <= kHazirlikSaniyesi && hazirlanan_ != z.saat) {
        hazirlanan_ = z.saat;
        if (calacak)
            hazirla(karar.dosya, karar.varsayilan, karar.calanTur);
    }

    // The output opens ahead of a bell that will ring and stays open until it has rung.
    zilOnAcik_ = calacak && kalan <= kOnAcmaSaniyesi;
    if (!timer1_[0].isActive() && !timer1_[1].isActive())
        anonsOnAcik_ = false; // the watched sound was stopped before its end
    onAcikGuncelle();

    // Sound wanted. A due announcement holds the gate only while something can still bring it.
    sesiBirak();

    if (kalan > 0) {
        kapiIstegi();
        return;
    }

    // Due (at its second, or late within the limit). It is handled now, whatever follows.
    islendi(z);
    zilOnAcik_ = false;
    onAcikGuncelle();
    const bool son = k == liste_.zilSayisi() - 1;

    // A bell whose second comes while the bell player still plays is dropped.
    if (zilCaliyor()) {
        girisSaniyesindeMuzik(z, true);
        zilGecti(k);
        kapiIstegi();
        return;
    }

    anonsBekleniyor_ = false;

    auto gec = [&] {
        if (son) {
            timerUyari_.stop();
            hizalama_.stop();
            sonZilGecti_ = true;
            uyari();
            return;
        }
        liste_.siradakiZil = k + 1;
        digerSonrakiSaat();
    };

    if (!calacak) {
        // Passes silently: no pop-up, no announcement, no broadcast, and the gate is left as
        // if the bell had not been due. The teacher bell keeps its own switch.
        if (b_.uyariAktif && z.ziltip == DersGiris && ayar_.chkZil[2]) {
            girisZilSaati_ = z.saat;
            ogretmenBaslat();
        }
        girisSaniyesindeMuzik(z, false);
        sesiBirak();
        gec();
        kapiIstegi();
        return;
    }

    // The announcement after the bell is the kind's own decision: none after an early bell,
    // none after the day's last exit bell or an exit bell followed by an early bell.
    bool anons = karar.anons;
    if (karar.calanTur == kr::CikisZili && (son || liste_.ziller[k + 1].ziltip == OnceZili))
        anons = false;
    b_.anonsvar = anons;
    muzikDuraklatildi_ = false;
    eskiSesiBirak();
    calanTur_ = karar.calanTur;
    switch (karar.muzik) {
    case kr::MuzikEylemi::KuralM:
        if (ayar_.chkYayin && ayar_.chkZil[2] && ayar_.chkDevamEt && muzikCaliyor()) {
            muzik_.mediaPlayer()->pause();
            muzikDuraklatildi_ = true;
        } else {
            muzikDurdur();
        }
        break;
    case kr::MuzikEylemi::Durdur:
        muzikDurdur();
        break;
    case kr::MuzikEylemi::Dokunma:
        break;
    }
    anonsBekleniyor_ = anons;
    elleCalindi_ = false;
    cikisYayini_ = calanTur_ == kr::CikisZili;
    anonsCaliyor_ = false;

    b_.tenefusYayini = false;
    b_.sesAcik = true;
    calmaBaslangic_ = simdi;
    normalZil_ = calanTur_ != kr::kMarsCalanTur;
    if (ayar_.chkZil[2] && z.ziltip == DersGiris) {
        girisZilSaati_ = z.saat;
        ogretmenBaslat();
    }
    onAcikGuncelle();
    // The output is open before the first sample (normally since the early open).
    kapi_.uygula(false);

    sesiYukle(karar.dosya);
    if (calanTur_ != kr::kMarsCalanTur)
        timer1_[1].start(); // the play-length watch of this sound
    cal(karar.varsayilan, true);
    cikisCalmaNo_ = calmaNo_;
    if (anonsBekleniyor_)
        mediaZil_.prepare(klasor_ + kr::anonsDosyasi(calanTur_));

    emit mesajKutusuKapatIstendi();
    uyariAc();

    // The exam bell switches itself off once its end bell plays (the write never stands in
    // front of the sound).
    if (karar.sinaviKapat) {
        ayar_.chkSinav = false;
        sqlCalistir(u"update ayarlar set sinav=0"_s);
        emit sinavKapatildi();
    }

    gec();
    kapiIstegi();
}

// The break ends at an entry bell's second whether that bell is heard or not: its sound is
// switched off (`dusuruldu` false), or it was dropped while the bell player was busy or the
// machine stalled (`dusuruldu` true; then whatever its kind does to the music when it rings).
// The music stops, unless it is to play on to an armed teacher bell, which then fades and
// stops it.
void ZilMotoru::girisSaniyesindeMuzik(const GunZili& z, bool dusuruldu)
{
    const kr::ZilKarari karar = kr::zilKarari(ayar_, z.ziltip, z.derskod, klasor_);
    if (dusuruldu && b_.uyariAktif && karar.calar) {
        if (karar.muzik == kr::MuzikEylemi::Dokunma)
            return;
    } else if (z.ziltip != DersGiris) {
        return; // a bell that would not have rung ends the break as a silent one does
    }
    MediaPlayer* p = muzik_.mediaPlayer();
    if (!p)
        return;
    const int durum = p->playState();
    if (durum != MediaPlayer::Playing && !(durum == MediaPlayer::Paused && muzikDuraklatildi_))
        return;
    // With the bell system off, only the break music the engine started is ended.
    if (!b_.uyariAktif && !b_.tenefusYayini)
        return;
    if (z.ziltip == DersGiris && ayar_.chkYayin && ayar_.chkDevamEt && ayar_.chkZil[2] && timerOgrt_.isActive()
        && durum == MediaPlayer::Playing)
        return;
    muzikDuraklatildi_ = false;
    b_.tenefusYayini = false;
    muzikDurdur();
    sesiBirak();
}

// A due bell that is not rung (the bell player still plays): the list moves past it.
void ZilMotoru::zilGecti(int k)
{
    if (k == liste_.zilSayisi() - 1) {
        timerUyari_.stop();
        hizalama_.stop();
        sonZilGecti_ = true; // the day's last bell was due: the end-of-day question comes all the same
        uyari();
        if (listeHatali_) {
            timerUyari_.stop();
            timerCtrl_.start();
        }
        return;
    }
    liste_.siradakiZil = k + 1;
    digerSonrakiSaat();
}

// ---------------------------------------------------------------------------------------
// Playing

void ZilMotoru::sesiYukle(const QString& dosya)
{
    ++calmaNo_;
    mediaZil_.setUrl(dosya);
}

void ZilMotoru::cal(const QString& varsayilan, bool yedekli)
{
    if (yedekli) {
        zamanliCalmaNo_ = calmaNo_;
        zamanliDosya_ = mediaZil_.url(); // each ring that may fall back names its own file
        zamanliVarsayilan_ = varsayilan;
        varsayilanDenendi_ = varsayilan.isEmpty() || varsayilan == mediaZil_.url();
    } else {
        zamanliCalmaNo_ = 0;
    }
    varsayilanaDon_ = false;
    calisiyor_ = true;
    mediaZil_.play();
    calisiyor_ = false;
    if (varsayilanaDon_ && zamanliCalmaNo_ == calmaNo_ && !varsayilanDenendi_) {
        // The bell's own file failed while it was started: its default file, once.
        varsayilanDenendi_ = true;
        varsayilanaDon_ = false;
        sesiYukle(zamanliVarsayilan_);
        zamanliCalmaNo_ = calmaNo_;
        calisiyor_ = true;
        mediaZil_.play();
        calisiyor_ = false;
        varsayilanCaldiDe(calmaNo_);
    }
}

// The default stood in for the bell's own file: once it plays, the school is told which of
// its files failed (after the bell has started, one box at a time).
void ZilMotoru::varsayilanCaldiDe(quint64 no)
{
    const QString dosya = zamanliDosya_;
    if (dosya.isEmpty())
        return;
    // Two turns of the event loop: a failure of the default itself, reported a moment later,
    // comes first and names both files in one box instead.
    sonraCalistir([this, no, dosya] {
        sonraCalistir([this, no, dosya] {
            if (basarisizCalmaNo_ != no)
                yurutmeHatasi(dosya, true);
        });
    });
}

void ZilMotoru::varsayilanaDonSonra(quint64 no)
{
    if (calmaNo_ != no || varsayilanDenendi_)
        return;
    const quint64 eski = calmaNo_;
    varsayilanDenendi_ = true;
    sesiYukle(zamanliVarsayilan_);
    zamanliCalmaNo_ = calmaNo_;
    if (cikisCalmaNo_ == eski)
        cikisCalmaNo_ = calmaNo_;
    if (uyariCalmaNo_ == eski)
        uyariCalmaNo_ = calmaNo_;
    if (onizlemeCalmaNo_ == eski)
        onizlemeCalmaNo_ = calmaNo_;
    if (elleCalmaNo_ == eski)
        elleCalmaNo_ = calmaNo_;
    mediaZil_.play();
    varsayilanCaldiDe(calmaNo_);
}

void ZilMotoru::mediaZil_MediaError()
{
    const quint64 no = calmaNo_;
    if (no == anonsCalmaNo_ && anonsCaliyor_) {
        // A failed announcement counts as its end; it passes without a message.
        varsayilanaDon_ = false;
        sonraCalistir([this, no] {
            if (calmaNo_ == no && anonsCaliyor_)
                mediaZil_PlayStateChange(MediaPlayer::Stopped);
        });
        return;
    }
    if (no == zamanliCalmaNo_ && !varsayilanDenendi_) {
        varsayilanaDon_ = true;
        normalZil_ = false;
        if (!calisiyor_)
            sonraCalistir([this, no] { varsayilanaDonSonra(no); });
        return;
    }
    normalZil_ = false;
    varsayilanaDon_ = false;
    basarisizCalmaNo_ = no;
    QString dosyalar = mediaZil_.url();
    if (no == zamanliCalmaNo_ && !zamanliDosya_.isEmpty() && zamanliDosya_ != dosyalar)
        dosyalar = zamanliDosya_ + satirSonu() + dosyalar; // the bell's own file, then its default
    // The failed sound has ended: the pop-up closes, paused music resumes, the captions
    // return and the gate closes as after a stop. A ring by hand gives back the music it
    // paused: nothing was heard in its place.
    sonraCalistir([this, no] {
        if (calmaNo_ == no)
            mediaZil_PlayStateChange(MediaPlayer::Stopped);
        if (no == elleCalmaNo_)
            elleCalmaBasarisiz();
    });
    sonraCalistir([this, dosyalar] { yurutmeHatasi(dosyalar); });
}

void ZilMotoru::yurutmeHatasi(const QString& dosya, bool yerineVarsayilan)
{
    if (hataKutusuAcik_)
        return; // one box on an unattended PC, not one per failed sound
    QString metin;
    if (dosya.isEmpty()) {
        metin = u"Yürütmek istediğiniz dosya silinmiş, taşınmış veya bozulmuş olabilir."_s + satirSonu()
            + u"Varsayılan ayarlara dönmeyi deneyebilirsiniz."_s + satirSonu()
            + u"Eğer sorununuz devam ederse program yapımcınızla görüşünüz."_s;
    } else {
        // One or more files: a bell's own file, then the default tried in its place.
        const QStringList liste = dosya.split(satirSonu(), Qt::SkipEmptyParts);
        metin = liste.size() > 1 ? u"Yürütmek istediğiniz dosyalar çalınamadı:"_s
                                 : u"Yürütmek istediğiniz dosya çalınamadı:"_s;
        for (const QString& yol : liste) {
            const QFileInfo f(yol);
            metin += satirSonu() + QDir::toNativeSeparators(yol) + satirSonu();
            if (!f.exists()) {
                metin += u"Dosya bulunamadı. Bu dosyayı \""_s + f.fileName() + u"\" adıyla \""_s
                    + QDir::toNativeSeparators(f.absolutePath()) + u"\" klasörüne koyunuz."_s;
            } else if (f.isDir()) {
                metin += u"Bu bir klasör, ses dosyası değil. Yerine çalınabilen bir ses dosyası seçiniz."_s;
            } else if (f.size() == 0) {
                metin += u"Dosya boş. Dosyayı çalınabilen bir kopyasıyla değiştiriniz."_s;
            } else {
                metin += u"Dosya bozuk ya da bu biçim çalınamıyor. Dosyayı çalınabilen bir kopyasıyla değiştiriniz."_s;
            }
        }
        if (yerineVarsayilan)
            metin += satirSonu() + u"Yerine varsayılan zil sesi çalındı."_s;
    }
    hataKutusuAcik_ = true;
    prompts_.message(metin, Prompts::Icon::Critical, Prompts::Buttons::Ok, u"Yürütme Hatası"_s);
    hataKutusuAcik_ = false;
}

void ZilMotoru::elleCalmaIcinMuzikDuraklat()
{
    elleMuzikDuraklatildi_ = false;
    if (!muzikCaliyor())
        return;
    // As the music page's own pause: the music and its captions ("Yürüt") agree.
    muzik_.mediaPlay();
    elleMuzikDuraklatildi_ = true;
}

void ZilMotoru::elleCalmaBasarisiz()
{
    elleCalmaNo_ = 0;
    timer1_[0].stop(); // nothing rang: no play length runs out, no announcement follows
    if (elleMuzikDuraklatildi_) {
        elleMuzikDuraklatildi_ = false;
        MediaPlayer* m = muzik_.mediaPlayer();
        if (m && m->playState() == MediaPlayer::Paused)
            muzik_.mediaPlay(); // resumes, "Duraklat" again
    }
}

void ZilMotoru::mediaZil_PlayStateChange(int newState)
{
    kapiIstegi(); // runs after this handler and what it hands over to
    const quint64 no = calmaNo_;
    const bool durdu = newState == MediaPlayer::Stopped;
    bool anonsBittiMi = false;
    if (newState == MediaPlayer::Playing)
        b_.sesAcik = true;
    if (durdu) {
        if (!timer1_[0].isActive() && !timer1_[1].isActive()) {
            anonsOnAcik_ = false; // no watch is left to bring an announcement
            onAcikGuncelle();
        }
        uyariKapat();
        if (muzikDuraklatildi_ && !anonsBekleniyor_) {
            muzikDevam();
            muzikDuraklatildi_ = false;
        }
        if (basliklariGeriAl()) {
            if (!anonsBekleniyor_)
                sesiBirak();
        }
        if (anonsCaliyor_ && no == anonsCalmaNo_) {
            anonsBittiMi = true;
            anonsCaliyor_ = false;
            anonsBekleniyor_ = false;
            sesiBirak();
            if (muzikDuraklatildi_) {
                muzikDevam();
                muzikDuraklatildi_ = false;
            }
        } else if (!anonsCaliyor_ && calanTur_ >= 0 && calanTur_ <= 3) {
            // A sound that ends by itself while its play-length watch still runs (it is shorter
            // than its play length, or the length is 0 and it plays to its end) has its end step
            // now: its announcement at once, or the hand-over, or the output closed; nothing
            // waits out the rest of the length in silence with the output open. A stop by the
            // user or by the end step has ended the watch first.
            for (int i = 0; i < 2; ++i) {
                if (timer1_[static_cast<size_t>(i)].isActive())
                    sonraCalistir([this, i, no] {
                        if (calmaNo_ == no && timer1_[static_cast<size_t>(i)].isActive())
                            bitisAdimi(i);
                    });
            }
        }
    }
    if (mediaZil_.playState() == MediaPlayer::Stopped && liste_.zilKalmadi && !anonsBekleniyor_)
        sesiBirak();

    if (!durdu) {
        if (newState == MediaPlayer::Paused)
            sesiBirak();
        return;
    }
    // Hand-over to break music: decided by the ring (a scheduled exit bell), not by file names.
    const bool cikisBitti = cikisYayini_ && !elleCalindi_
        && ((ayar_.chkSes && anonsBittiMi && cikisAnons_) || (!ayar_.chkSes && no == cikisCalmaNo_));
    if (ayar_.chkYayin && cikisBitti) {
        cikisYayini_ = false;
        yayinaGec();
        return;
    }
    if (anonsBittiMi && cikisAnons_ && ayar_.chkYayin)
        elleCalindi_ = false; // a hand-rung exit bell's announcement has ended
    // Whatever else ended: the output stays open only for what still plays or is due.
    sesiBirak();
}

void ZilMotoru::yayinaGec()
{
    if (liste_.zilKalmadi || muzik_.calmaListeleri().isEmpty()) {
        sesiBirak();
        return;
    }
    // The output stays open for the music about to start.
    yayinBekliyor_ = true;
    sonraCalistir([this] {
        yayiniBaslat();
        yayinBekliyor_ = false;
        sesiBirak();
        kapiIstegi();
    });
}

void ZilMotoru::yayiniBaslat()
{
    const QList<QPair<QString, int>> listeler = muzik_.calmaListeleri();
    if (listeler.isEmpty() || liste_.zilKalmadi)
        return;
    int sira = -1;
    for (int i = 0; i < listeler.size() && ayar_.yayinListeId != 0; ++i)
        if (listeler[i].second == ayar_.yayinListeId)
            sira = i;
    if (sira < 0) {
        const int secili = muzik_.lstPlaySecili();
        sira = secili >= 0 && secili < listeler.size() ? secili : 0;
    }
    muzik_.muzikleriYukle(static_cast<qint16>(listeler[sira].second));
    if (MediaPlayer* p = muzik_.mediaPlayer())
        p->stop();
    b_.tenefusYayini = true;
    muzik_.mediaPlay();
}

// ---------------------------------------------------------------------------------------
// Teacher bell and play length

void ZilMotoru::timerOgrt_Timer()
{
    normalZil_ = true;
    varsayilanaDon_ = false;
    const QDateTime simdiSn = saniyesi(clock_.now());
    if (simdiSn < girisZilSaati_)
        girisZilSaati_ = simdiSn; // the clock went back past the entry bell
    const QDateTime T = girisZilSaati_.addSecs(sayi(ayar_.txtsonra) + sayi(ayar_.txtSure[0]));
    if (simdiSn > T.addSecs(kOgretmenGecikmeSiniri)) {
        // The clock jumped far past the teacher bell: it passes silently.
        timerOgrt_.stop();
        ogrtHizalama_.stop();
        ogretmenOnAcik_ = false;
        onAcikGuncelle();
        sesiBirak();
        kapiIstegi();
        return;
    }
    if (!ogretmenHazir_ && simdiSn >= T.addSecs(-kHazirlikSaniyesi))
        ogretmenHazirla();
    if (simdiSn >= T.addSecs(-kOnAcmaSaniyesi)) {
        ogretmenOnAcik_ = true;
        onAcikGuncelle();
        b_.sesAcik = true;
    }
    if (ayar_.chkFadeOut && ayar_.chkYayin && ayar_.chkDevamEt && !muzik_.fadeOutAktif()
        && simdiSn.secsTo(T) <= ayar_.slider2)
        muzik_.fadeOutBaslat();
    if (simdiSn < T) {
        kapiIstegi();
        return;
    }
    if (zilCaliyor() && (elleCalindi_ || calanTur_ == kr::kMarsCalanTur)) {
        ogretmenDusur();
        kapiIstegi();
        return;
    }
    ogretmenZiliCal();
    kapiIstegi();
}

// The teacher bell's second came while the bell player plays a sound rung by hand (or its
// announcement) or the anthem: it is dropped as every other bell is, never cutting that
// sound. The entry bell's own sound or announcement, still sounding after a short delay, is
// cut as before. The lesson begins all the same, so break music still sounding ends as the
// teacher bell would end it.
void ZilMotoru::ogretmenDusur()
{
    timerOgrt_.stop();
    ogrtHizalama_.stop();
    ogretmenOnAcik_ = false;
    onAcikGuncelle();
    if (muzikCaliyor() || muzikDuraklatildi_) {
        muzikDuraklatildi_ = false;
        b_.tenefusYayini = false;
        muzikDurdur();
    }
    sesiBirak();
}

void ZilMotoru::ogretmenZiliCal()
{
    eskiSesiBirak();
    anonsBekleniyor_ = ayar_.chkSes;
    anonsCaliyor_ = false;
    b_.anonsvar = true;
    b_.sesAcik = true;
    calanTur_ = kr::OgretmenZili;
    calmaBaslangic_ = clock_.now();
    cikisYayini_ = false;
    // The teacher bell ends the break music for good: music paused for the entry bell (still
    // sounding, or its announcement) is not resumed when the teacher bell stops.
    muzikDuraklatildi_ = false;
    muzikDurdur();
    timerOgrt_.stop();
    ogrtHizalama_.stop();
    kapi_.uygula(false);
    sesiYukle(kr::zilDosyasi(ayar_, kr::OgretmenZili, klasor_));
    timer1_[1].start(); // the play-length watch of this sound
    cal(klasor_ + kr::sabitDosya(kr::OgretmenZili), true);
    ogretmenOnAcik_ = false;
    onAcikGuncelle();
    if (anonsBekleniyor_)
        mediaZil_.prepare(klasor_ + kr::anonsDosyasi(kr::OgretmenZili));
    uyariAc();
}

void ZilMotoru::Timer1_Timer(int index)
{
    index &= 1;
    QTimer& t = timer1_[static_cast<size_t>(index)];
    if (!t.isActive())
        return;
    if (calanTur_ < 0 || calanTur_ > 3) {
        t.stop();
        return;
    }
    const int d = sayi(ayar_.txtSure[static_cast<size_t>(calanTur_)]);
    if (d == 0)
        return; // played to its end; the stop of the sound runs the end step
    const QDateTime simdiSn = saniyesi(clock_.now());
    if (simdiSn < saniyesi(calmaBaslangic_))
        calmaBaslangic_ = simdiSn; // the clock went back: the length counts from now
    const QDateTime bitis = saniyesi(calmaBaslangic_).addSecs(d);
    if (onAcmaSaniyesi_ < 0 && simdiSn >= bitis.addSecs(-3) && ayar_.chkSes && b_.anonsvar) {
        onAcmaSaniyesi_ = 1;
        if (!kapi_.donanimSesAcik())
            sesAcDonanim(true);
        b_.sesAcik = true;
        anonsOnAcik_ = true;
        onAcikGuncelle();
        mediaZil_.prepare(klasor_ + kr::anonsDosyasi(calanTur_));
    }
    if (simdiSn < bitis) {
        kapiIstegi();
        return;
    }
    bitisAdimi(index);
    kapiIstegi();
}

void ZilMotoru::bitisAdimi(int index)
{
    QTimer& t = timer1_[static_cast<size_t>(index & 1)];
    t.stop();
    const int tur = calanTur_;
    if (ayar_.chkSes && b_.anonsvar && tur >= 0 && tur <= 3) {
        anonsCaliyor_ = false;
        anonsBekleniyor_ = true;
        mediaZil_.stop(); // its stopped handling runs now, for the bell
        sesiYukle(QString());
        sesiYukle(klasor_ + kr::anonsDosyasi(tur));
        anonsCalmaNo_ = calmaNo_;
        cikisAnons_ = tur == kr::CikisZili;
        anonsCaliyor_ = true;
        anonsOnAcik_ = false;
        onAcikGuncelle();
        zamanliCalmaNo_ = 0;
        calisiyor_ = true;
        mediaZil_.play();
        calisiyor_ = false;
        // The announcement took the output stream held open for the armed teacher bell:
        // it is prepared again, so the teacher bell starts on a stream of its own.
        if (timerOgrt_.isActive() && ogretmenHazir_)
            ogretmenHazirla();
    } else {
        anonsCaliyor_ = false;
        mediaZil_.stop();
        // Break music that followed the bell's own end plays on with the gate open.
        anonsOnAcik_ = false;
        onAcikGuncelle();
        sesiBirak();
    }
    b_.anonsvar = true;
    if (index == 1)
        uyariKapat();
    if (index == 0 && tur >= 0 && tur <= 3 && onizleme_[static_cast<size_t>(tur)]) {
        onizleme_[static_cast<size_t>(tur)] = false;
        emit onizlemeDurumu(tur, false);
    }
}

// ---------------------------------------------------------------------------------------
// Ringing by hand

void ZilMotoru::zilcal(int zilIndex)
{
    if (zilIndex >= 0 && zilIndex <= 3) {
        sesiYukle(kr::zilDosyasi(ayar_, zilIndex, klasor_));
        calanTur_ = zilIndex;
        calmaBaslangic_ = clock_.now();
        onAcmaSaniyesi_ = -1;
        timer1_[0].start();
    } else if (zilIndex >= 4 && zilIndex <= 8) {
        sesiYukle(klasor_ + kr::sabitDosya(zilIndex));
    }
}

void ZilMotoru::simdiCal(int zilIndex)
{
    if (zilIndex < 0 || zilIndex > 8)
        return;
    elleCalindi_ = true;
    cikisYayini_ = false;
    anonsCaliyor_ = false;
    eskiSesiBirak(); // a fixed sound (4..8) plays to its end: no watch of an earlier sound cuts it
    // Only a kind with a play length is followed by its announcement, decided by the kind and
    // "Zillerin Sonuna Anons Ekle" alone (not by what the bell before it left); the replaced
    // sound's announcement will not come.
    b_.anonsvar = zilIndex <= 3 && ayar_.chkSes;
    anonsBekleniyor_ = b_.anonsvar;
    zilcal(zilIndex);
    elleCalmaNo_ = calmaNo_;
    elleCalmaIcinMuzikDuraklat();
    b_.sesAcik = true;
    calanButon_ = zilIndex;
    barcalCaliyor_ = true;
    ozelZilCaliyor_ = false;
    emit calmaDurumu(false, zilIndex, true);
    cal(zilIndex <= 3 ? klasor_ + kr::sabitDosya(zilIndex) : QString(), zilIndex <= 3);
    elleCalmaNo_ = calmaNo_; // the default file, when the own one failed at once
}

void ZilMotoru::zilDurdur()
{
    elleDurduruldu();
    mediaZil_.stop();
}

// The user stopped the sound in the bell player (a "Durdur" key, the pop-up's stop or close
// key, a preview's stop): its play-length watch ends with it and its announcement will not
// come, whichever key stopped it and whoever rang it.
void ZilMotoru::elleDurduruldu()
{
    for (QTimer& t : timer1_)
        t.stop();
    onAcmaSaniyesi_ = -1;
    anonsOnAcik_ = false;
    onAcikGuncelle();
    b_.anonsvar = false;
    if (!anonsCaliyor_)
        anonsBekleniyor_ = false;
}

bool ZilMotoru::sesCal()
{
    if (liste_.ziller.isEmpty() || liste_.zilKalmadi || liste_.siradakiZil >= liste_.zilSayisi())
        return true;
    const int k = liste_.siradakiZil;
    const int sonraki = liste_.ziller[k].ziltip;
    const int ondan = k + 1 < liste_.zilSayisi() ? liste_.ziller[k + 1].ziltip : 0;
    for (const QString& soru : kr::sesCalSorulari(sonraki, ondan))
        if (prompts_.message(soru, Prompts::Icon::Critical, Prompts::Buttons::YesNo, u"Ses Çal"_s) == Prompts::Yes)
            return true;
    return false;
}

void ZilMotoru::chkplay_Click(int index, bool basili)
{
    if (index < 0 || index > 3)
        return;
    const auto i = static_cast<size_t>(index);
    if (basili && onizleme_[i])
        return;
    if (!basili && !onizleme_[i])
        return;
    if (basili && !sesCal()) {
        // Refused: the button goes up and nothing else is touched (break music about to be
        // handed over still comes).
        emit onizlemeDurumu(index, false);
        return;
    }
    if (!basili) {
        onizleme_[i] = false;
        onizlemeBirak(index, false);
        return;
    }
    elleCalindi_ = true;
    cikisYayini_ = false;
    b_.sesAcik = true;
    b_.anonsvar = ayar_.chkSes;
    timer1_[0].stop();
    for (int j = 0; j < 4; ++j) {
        if (j != index && onizleme_[static_cast<size_t>(j)]) {
            onizleme_[static_cast<size_t>(j)] = false;
            emit onizlemeDurumu(j, false);
            onizlemeBirak(j, false);
        }
    }
    onizleme_[i] = true;
    emit onizlemeDurumu(index, true);
    onizlemeCal(index);
}

void ZilMotoru::onizlemeBirak(int index, bool sureSonu)
{
    // Stopped or paused before its play length ran out: no announcement follows it now
    // (a resume asks for it again), so nothing holds the sound open for it.
    if (!sureSonu && calmaNo_ == onizlemeCalmaNo_ && !anonsCaliyor_)
        anonsBekleniyor_ = false;
    // Pauses only the preview's own sound.
    if (!sureSonu && calmaNo_ == onizlemeCalmaNo_ && calanTur_ == index && zilCaliyor())
        mediaZil_.pause();
    timer1_[0].stop();
    if (!timer1_[1].isActive()) {
        anonsOnAcik_ = false;
        onAcikGuncelle();
    }
    if (!anonsBekleniyor_)
        sesiBirak();
}

void ZilMotoru::onizlemeCal(int index)
{
    b_.sesAcik = true;
    anonsBekleniyor_ = ayar_.chkSes;
    anonsCaliyor_ = false;
    const bool devam
        = mediaZil_.playState() == MediaPlayer::Paused && calanTur_ == index && calmaNo_ == onizlemeCalmaNo_;
    if (devam) {
        calanTur_ = index;
        calmaBaslangic_ = clock_.now();
        onAcmaSaniyesi_ = -1;
        timer1_[0].start();
        mediaZil_.play();
        return;
    }
    eskiSesiBirak(index);
    calanTur_ = index;
    calmaBaslangic_ = clock_.now();
    sesiYukle(kr::zilDosyasi(ayar_, index, klasor_));
    timer1_[0].start();
    onizlemeCalmaNo_ = calmaNo_;
    cal(klasor_ + kr::sabitDosya(index), true);
    onizlemeCalmaNo_ = calmaNo_;
}

void ZilMotoru::chkstop_Click(int index)
{
    if (index < 0 || index > 3 || !onizleme_[static_cast<size_t>(index)])
        return;
    if (calmaNo_ == onizlemeCalmaNo_) {
        elleDurduruldu();
        mediaZil_.stop();
    }
    onizleme_[static_cast<size_t>(index)] = false;
    emit onizlemeDurumu(index, false);
    onizlemeBirak(index, false);
    timer1_[0].stop();
}

void ZilMotoru::barOzelZil_ButtonClick(int index, const QString& key)
{
    if (index < 0 || index > 4)
        return;
    if (key != u"play"_s) {
        zilDurdur();
        return;
    }
    const QString yol = ayar_.lblOzelZil[static_cast<size_t>(index)].trimmed();
    if (yol.isEmpty())
        return;
    elleCalindi_ = true;
    cikisYayini_ = false;
    anonsCaliyor_ = false;
    anonsBekleniyor_ = false; // a custom bell has no announcement
    eskiSesiBirak();
    sesiYukle(yol);
    elleCalmaNo_ = calmaNo_;
    elleCalmaIcinMuzikDuraklat();
    b_.sesAcik = true;
    calanButon_ = index;
    ozelZilCaliyor_ = true;
    barcalCaliyor_ = false;
    emit calmaDurumu(true, index, true);
    cal(QString(), false);
}

namespace {
QString dosyaSuzgeci()
{
    return u"Mp3 Dosyaları(*.mp3);;Wav Dosyaları(*.wav);;Windows Media Dosyaları(*.wma);;MIDI Dosyaları(*.mid);;"
           "Tüm Müzik Dosyaları(*.mp3 *.wav *.wma *.mid);;Tüm Dosyalar(*)"_s;
}
} // namespace

void ZilMotoru::btnGozatZil_Click(int index)
{
    if (index < 0 || index > 4)
        return;
    QString klasor = regOku(RegKok::CurrentUser, ayarAnahtari(), u"mp3dir"_s);
    if (klasor.isEmpty())
        klasor = klasor_ + u"/zil"_s;
    const QString dosya = prompts_.openFile(u"Özel Zil Sesi -%1"_s.arg(index + 1), klasor, dosyaSuzgeci());
    if (dosya.isEmpty())
        return;
    ayar_.lblOzelZil[static_cast<size_t>(index)] = dosya;
    regYaz(RegKok::CurrentUser, ayarAnahtari(), u"mp3dir"_s, QFileInfo(dosya).absolutePath() + u'/');
    regYaz(RegKok::CurrentUser, ozelZilAnahtari(), u"RingID-"_s + QString::number(index), dosya);
    emit ozelZilDegisti(index);
}

QString ZilMotoru::btnGozat_Click(int index)
{
    static const char16_t* const adlar[] = { u"giris", u"cikis", u"ogretmen", u"okuma" };
    if (index < 0 || index > 3)
        return {};
    QString klasor = regOku(RegKok::CurrentUser, ayarAnahtari(), u"mp3dir"_s);
    if (klasor.isEmpty())
        klasor = klasor_ + u"/zil"_s;
    if (!klasor.endsWith(u'/'))
        klasor += u'/';
    const QString dosya = prompts_.openFile(u"Zil Sesi"_s, klasor + QString::fromUtf16(adlar[index]), dosyaSuzgeci());
    if (dosya.isEmpty())
        return {};
    ayar_.lblYol[static_cast<size_t>(index)] = dosya;
    regYaz(RegKok::CurrentUser, ayarAnahtari(), u"mp3dir"_s, QFileInfo(dosya).absolutePath() + u'/');
    return dosya;
}

// ---------------------------------------------------------------------------------------
// Bell pop-up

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

// ---------------------------------------------------------------------------------------
// Sound gate and volume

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
