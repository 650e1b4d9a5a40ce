#include "muzikcalar.hpp"

#include "baglam.hpp"
#include "calmalistesideposu.hpp"
#include "clock.hpp"
#include "database.hpp"
#include "kayit.hpp"
#include "mediaplayer.hpp"
#include "parcasecimi.hpp"
#include "programfolder.hpp"
#include "prompts.hpp"
#include "shell.hpp"
#include "yardimci.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace dorvale {

namespace {
const QString kBaslik = u"Vantoro Dorvale"_s;

// Where track `p`, last seen at `i`, is in `l` now (-1 when it is gone).
int parcaBul(const QVector<Parca>& l, int i, const Parca& p)
{
    if (i >= 0 && i < l.size() && l.at(i) == p)
        return i;
    return static_cast<int>(l.indexOf(p));
}
} // namespace

MuzikCalar::MuzikCalar(Baglam& baglam, Clock& clock, Prompts& prompts, MediaPlayer& mediaPlayer, MediaPlayer& media3,
    std::mt19937& rastgele, QObject* parent)
    : QObject(parent)
    , b_(baglam)
    , clock_(clock)
    , prompts_(prompts)
    , mediaPlayer_(mediaPlayer)
    , media3_(media3)
    , rastgele_(rastgele)
{
    timer4_.setInterval(500);
    timer5_.setInterval(500);
    timer4_.setObjectName(u"Timer4"_s);
    timer5_.setObjectName(u"Timer5"_s);
    connect(&timer4_, &QTimer::timeout, this, &MuzikCalar::Timer4_Timer);
    connect(&timer5_, &QTimer::timeout, this, &MuzikCalar::Timer5_Timer);

    connect(&mediaPlayer_, &MediaPlayer::playStateChange, this, &MuzikCalar::mediaPlayer_PlayStateChange);
    connect(&mediaPlayer_, &MediaPlayer::mediaError, this, &MuzikCalar::mediaPlayer_MediaError);
    connect(&media3_, &MediaPlayer::playStateChange, this, &MuzikCalar::media3_PlayStateChange);
    connect(&media3_, &MediaPlayer::mediaError, this, &MuzikCalar::media3_MediaError);

    // The players as the window's load finds them.
    mediaPlayer_.setAutoStart(true);
    mediaPlayer_.setVolume(50);
    mediaPlayer_.setMute(false);
    mediaPlayer_.setLoop(false);
    media3_.setAutoStart(true);
    media3_.setVolume(50);
    media3_.setMute(false);
    media3_.setLoop(false);
    sesBar_ = b_.ayar.slider2;
}

MuzikCalar::~MuzikCalar() = default;

MediaPlayer* MuzikCalar::mediaPlayer()
{
    return &mediaPlayer_;
}

QString MuzikCalar::atlamaKlibi()
{
    return programKlasoru() + u"/zil/s.wav"_s;
}

QString MuzikCalar::muzikFiltresi()
{
    // Qt separates the patterns of one entry by blanks.
    return u"Mp3 Dosyaları(*.mp3);;Wav Dosyaları(*.wav);;Windows Media Dosyaları(*.wma);;MIDI Dosyaları(*.mid);;"
           u"Tüm Müzik Dosyaları(*.mp3 *.wav *.wma *.mid);;Tüm Dosyalar(*.*)"_s;
}

bool MuzikCalar::chkYinele() const
{
    return b_.ayar.chkYinele;
}
bool MuzikCalar::hataKaldir() const
{
    return b_.ayar.hataKaldir;
}
bool MuzikCalar::chkOtoEkle() const
{
    return b_.ayar.chkOtoEkle;
}

int MuzikCalar::muzikSeviyesi() const
{
    return std::clamp(b_.ayar.slider2, 0, 100);
}

bool MuzikCalar::tusEtkin(const QString& key) const
{
    if (key == u"play")
        return playTus_;
    if (key == u"stop")
        return stopTus_;
    if (key == u"geri")
        return geriTus_;
    if (key == u"ileri")
        return ileriTus_;
    return key == u"ses";
}

QString MuzikCalar::lblAktif() const
{
    return b_.calmaListeAdi.isEmpty() ? u"Aktif Liste"_s : b_.calmaListeAdi;
}

QString MuzikCalar::frameYurutmeBasligi() const
{
    // The frame names the playlist whose tracks it shows, which a break broadcast may have
    // put in the place of the active one.
    return kuyrukListeId_ == 0 ? u"Yürütme Listesi"_s : u"Yürütme Listesi("_s + kuyrukListeAdi_ + u")"_s;
}

void MuzikCalar::aktifListeyiGoster()
{
    emit durumDegisti();
}

void MuzikCalar::yurutBasligiYaz(const QString& baslik)
{
    if (yurutBasligi_ == baslik)
        return;
    yurutBasligi_ = baslik;
    emit yurutBasligiDegisti(baslik);
    emit durumDegisti();
}

void MuzikCalar::ayarYaz(const QString& kolon, bool deger)
{
    // A failed write is not fatal: the box keeps its value for this run.
    CalmaListesiDeposu::ayarYaz(kolon, deger ? 1 : 0);
}

void MuzikCalar::dbHatasi(const QString& ne, const std::exception& e)
{
    prompts_.message(
        ne + satirSonu() + QString::fromUtf8(e.what()), Prompts::Icon::Critical, Prompts::Buttons::Ok, u"Hata"_s);
}

// ======================================================================= the player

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
            const int cevap
                = prompts_.ownMessage(u"Listede müzik yok. Şimdi eklemek istermisiniz?"_s, u"soru"_s, kBaslik, 12);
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
    // Handled after the player's own call has returned.
    QTimer::singleShot(0, this, [this, yol] { hataIsle(yol); });
}

void MuzikCalar::hataIsle(const QString& yol)
{
    // Another source has been given since (a start, a skip, a load): this fault is over.
    if (mediaPlayer_.url() != yol)
        return;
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
    prompts_.message(u"Geçersiz bir dosya adı girdiniz."_s, Prompts::Icon::Exclamation, Prompts::Buttons::Ok, kBaslik);
    cmdCal_Click(1);
    cmdGozat_Click();
}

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

void MuzikCalar::sesBar_Change(int seviye)
{
    seviye = std::clamp(seviye, 0, 100);
    const bool degisti = sesBar_ != seviye;
    sesBar_ = seviye;
    mediaPlayer_.setVolume(seviye);
    media3_.setVolume(seviye);
    b_.ayar.slider2 = seviye;
    if (degisti) {
        emit sesSeviyesiDegisti(seviye);
        emit durumDegisti();
    }
}

void MuzikCalar::sesBarAyarla(int seviye)
{
    sesBar_Change(seviye);
}

void MuzikCalar::sesBar_LostFocus()
{
    CalmaListesiDeposu::ayarYaz(u"sesDuzey"_s, sesBar_);
}

void MuzikCalar::barPlay_ButtonDropDown(const QString& key)
{
    if (key != u"ses")
        return;
    sesAyarGorunur_ = !sesAyarGorunur_;
    emit durumDegisti();
    if (sesAyarGorunur_)
        emit sesBarOdakIstendi();
}

void MuzikCalar::chksessiz_Click()
{
    barPlay_ButtonClick(u"ses"_s);
}

void MuzikCalar::chkKarisik_Click(int deger)
{
    chkKarisik_ = std::clamp(deger, 0, 2);
    b_.ayar.chkKarisik = chkKarisik_ != 0;
    if (b_.tiklamaAktif) {
        ayarYaz(u"karma"_s, chkKarisik_ != 0);
        if (chkKarisik_ == 1 && chkSarki_ == 1) {
            b_.tiklamaAktif = false;
            chkSarki_ = 2;
            b_.tiklamaAktif = true;
        }
    }
    emit durumDegisti();
}

void MuzikCalar::chkSarki_Click(int deger)
{
    chkSarki_ = std::clamp(deger, 0, 2);
    b_.ayar.chkSarki = chkSarki_ != 0;
    if (b_.tiklamaAktif) {
        ayarYaz(u"SarkiYinele"_s, chkSarki_ != 0);
        if (chkKarisik_ == 1 && chkSarki_ == 1) {
            b_.tiklamaAktif = false;
            chkKarisik_ = 2;
            b_.tiklamaAktif = true;
        }
    }
    emit durumDegisti();
}

void MuzikCalar::chkYinele_Click(bool deger)
{
    b_.ayar.chkYinele = deger;
    ayarYaz(u"yineleme"_s, deger);
    emit durumDegisti();
}

void MuzikCalar::optHata_Click(int index)
{
    b_.ayar.hataKaldir = index == 0;
    ayarYaz(u"hata"_s, b_.ayar.hataKaldir);
    emit durumDegisti();
}

void MuzikCalar::secenekleriGoster()
{
    // A box that stays on keeps its grey.
    chkKarisik_ = b_.ayar.chkKarisik ? (chkKarisik_ != 0 ? chkKarisik_ : 1) : 0;
    chkSarki_ = b_.ayar.chkSarki ? (chkSarki_ != 0 ? chkSarki_ : 1) : 0;
    emit durumDegisti();
}

void MuzikCalar::sesKapaliGoster()
{
    sesBasligi_ = sesiAcMetni();
    emit durumDegisti();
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

// ============================================================ add-a-file box, queue buttons

void MuzikCalar::aktiflik(bool aktif)
{
    kuyrukTuslari_ = aktif;
    emit durumDegisti();
}

void MuzikCalar::enable(bool tumu, bool boolplay, bool boolstop, bool boolBack, bool boolNext)
{
    playTus_ = tumu || boolplay;
    stopTus_ = tumu || boolstop;
    geriTus_ = tumu || boolBack;
    ileriTus_ = tumu || boolNext;
    emit durumDegisti();
}

void MuzikCalar::cmdGozat_Click()
{
    QString klasor = regOku(RegKok::CurrentUser, ayarAnahtari(), u"mp3dir"_s);
    if (klasor.isEmpty())
        klasor = programKlasoru() + u"/zil"_s;
    const Baslangic bas = baslangic();
    // The track an edit named when the dialog opened (a hand-over ends the edit meanwhile).
    std::optional<QPair<int, Parca>> duzenlenen;
    if (b_.duzenlemeModu && duzenlenenIndex_ >= 0 && duzenlenenIndex_ < kuyruk_.sayi())
        duzenlenen = QPair<int, Parca> { duzenlenenIndex_, kuyruk_.parca(duzenlenenIndex_) };
    const QString dosya = prompts_.openFile(QString(), klasor, muzikFiltresi());
    if (dosya.isEmpty())
        return;
    const QFileInfo bilgi(dosya);
    lblPath_Change(QDir::toNativeSeparators(bilgi.absoluteFilePath()));
    txtAciklama_Change(bilgi.fileName());
    regYaz(RegKok::CurrentUser, ayarAnahtari(), u"mp3dir"_s, QDir::toNativeSeparators(bilgi.absolutePath()) + u'/');
    if (!b_.ayar.chkOtoEkle)
        return;
    if (kuyrukGosteriyor(bas)) {
        btnEkle_Click();
        return;
    }
    // The queue was replaced while the dialog stood: the file goes into the playlist it was
    // chosen for, as an unsaved change of that playlist.
    media3_.stop();
    baslangicaEkle(bas, { { txtAciklama_.trimmed(), lblPath_.trimmed(), 0 } }, duzenlenen);
    lblPath_Change(QString());
    txtAciklama_Change(QString());
}

void MuzikCalar::btnEkle_Click()
{
    const QString adi = txtAciklama_.trimmed();
    const QString yol = lblPath_.trimmed();
    if (b_.duzenlemeModu && kuyruk_.degistir(duzenlenenIndex_, adi, yol)) {
        btnEkleBasligi_ = u"Listeye Ekle"_s;
        b_.duzenlemeModu = false;
    } else {
        if (b_.duzenlemeModu) {
            // The edited track is gone (the queue was replaced meanwhile): the file is added.
            btnEkleBasligi_ = u"Listeye Ekle"_s;
            b_.duzenlemeModu = false;
        }
        kuyruk_.ekle({ adi, yol, 0 });
    }
    hataliYollar_.clear();
    emit kuyrukDegisti();
    media3_.stop();
    lblPath_Change(QString());
    txtAciklama_Change(QString());
    degisiklikIsaretle(true);
    aktiflik(true);
    if (kuyruk_.secili() < 0)
        kuyruk_.sec(kuyruk_.sayi() - 1);
    enable(true);
}

void MuzikCalar::btnCokluSecim_Click()
{
    const Baslangic bas = baslangic();
    const QStringList dosyalar = prompts_.openFiles(u"Dosyalara Gözat"_s, QString(), muzikFiltresi());
    if (dosyalar.isEmpty())
        return;
    media3_.stop();
    QVector<Parca> yeni;
    if (dosyalar.size() == 1) {
        const QString yol = QDir::toNativeSeparators(dosyalar.first());
        yeni.append({ yol, yol, 0 });
    } else {
        for (const QString& d : dosyalar) {
            const QFileInfo bilgi(d);
            yeni.append({ bilgi.fileName(), QDir::toNativeSeparators(bilgi.absoluteFilePath()), 0 });
        }
    }
    if (!kuyrukGosteriyor(bas)) {
        // The queue was replaced while the dialog stood: the files go into the playlist they
        // were chosen for.
        baslangicaEkle(bas, yeni, std::nullopt);
        lblPath_Change(QString());
        txtAciklama_Change(QString());
        return;
    }
    for (const Parca& p : std::as_const(yeni))
        kuyruk_.ekle(p);
    hataliYollar_.clear();
    emit kuyrukDegisti();
    lblPath_Change(QString());
    txtAciklama_Change(QString());
    degisiklikIsaretle(true);
    aktiflik(true);
    if (kuyruk_.secili() < 0)
        kuyruk_.sec(kuyruk_.sayi() - 1);
    enable(true);
}

void MuzikCalar::cmdCal_Click(int index)
{
    if (index == 1) {
        media3_.stop();
        cmdCalBasligi_ = u"Çal"_s;
        // Only the preview's own share of the sound ends: a bell or announcement plays on.
        b_.sesAcik = false;
        if (zil_)
            zil_->sesiBirak();
        emit durumDegisti();
        return;
    }
    if (index != 0)
        return;
    if (cmdCalBasligi_ == u"Çal") {
        if (zil_ && !zil_->sesCal())
            return;
        b_.sesAcik = true;
        if (mediaPlayer_.playState() == MediaPlayer::Playing)
            mediaPlayer_.pause();
        media3_.setMute(false);
        media3_.setAutoStart(true);
        // The music level, not the music player's volume, which a fade-out leaves at 0.
        media3_.setVolume(muzikSeviyesi());
        media3Klip_ = false;
        cmdCalBasligi_ = u"Duraklat"_s;
        emit durumDegisti();
        media3_.setUrl(lblPath_.trimmed());
    } else if (cmdCalBasligi_ == u"Duraklat") {
        media3_.pause();
        cmdCalBasligi_ = u"Devam Et"_s;
        b_.sesAcik = false;
        if (zil_)
            zil_->sesiBirak();
        emit durumDegisti();
    } else if (cmdCalBasligi_ == u"Devam Et") {
        b_.sesAcik = true;
        if (mediaPlayer_.playState() == MediaPlayer::Playing)
            mediaPlayer_.pause();
        media3_.play();
        cmdCalBasligi_ = u"Duraklat"_s;
        emit durumDegisti();
    }
}

void MuzikCalar::lblPath_Change(const QString& metin)
{
    if (lblPath_ == metin)
        return;
    lblPath_ = metin;
    cmdCalEtkin_ = !lblPath_.isEmpty();
    btnEkleEtkin_ = !txtAciklama_.isEmpty() && !lblPath_.isEmpty();
    cmdCal_Click(1);
}

void MuzikCalar::txtAciklama_Change(const QString& metin)
{
    if (txtAciklama_ == metin)
        return;
    txtAciklama_ = metin;
    btnEkleEtkin_ = !txtAciklama_.isEmpty() && !lblPath_.isEmpty();
    emit durumDegisti();
}

void MuzikCalar::chkOtoEkle_Click(bool deger)
{
    b_.ayar.chkOtoEkle = deger;
    regDwordYaz(RegKok::CurrentUser, ayarAnahtari(), u"AutoAdd"_s, deger ? 1 : 0);
    emit durumDegisti();
}

void MuzikCalar::cmdDegis_Click()
{
    const int c = kuyruk_.secili();
    if (c < 0)
        return;
    const Parca p = kuyruk_.parca(c);
    lblPath_Change(p.yol);
    txtAciklama_Change(p.adi);
    b_.duzenlemeModu = true;
    duzenlenenIndex_ = c;
    btnEkleBasligi_ = u"Değiştir"_s;
    emit durumDegisti();
}

void MuzikCalar::cmdDelete_Click()
{
    const int c = kuyruk_.secili();
    if (c >= 0) {
        const Baslangic bas = baslangic();
        const Parca parca = kuyruk_.parca(c);
        const auto cevap = prompts_.message(
            parca.adi + satirSonu() + u"Bu Parçayı Yürütme Listesinden Silmek İstediğinize Emin misiniz?"_s,
            Prompts::Icon::Critical, Prompts::Buttons::YesNo, u"Parçayı Sil"_s);
        if (cevap != Prompts::Yes)
            return;
        // The box let the bell engine run: the track named is found again where it is now.
        if (kuyrukGosteriyor(bas)) {
            const int i = parcaBul(kuyruk_.parcalar(), c, parca);
            if (i >= 0)
                parcaKaldir(i);
            return;
        }
        // The queue was replaced: the track leaves the playlist it was named in.
        if (parca.id != 0 && bas.listeId != 0)
            CalmaListesiDeposu::parcaSil(parca.id, bas.listeId);
        if (BekleyenKuyruk* k = bekleyen(bas, false)) {
            const int i = parcaBul(k->parcalar, c, parca);
            if (i >= 0)
                k->parcalar.removeAt(i);
        }
        return;
    }
    prompts_.message(u" Seçtiğiniz Parçaları Yürütme Listesinden Silmek İstediğinize Emin misiniz?"_s,
        Prompts::Icon::Critical, Prompts::Buttons::YesNo, u"Parçayı Sil"_s);
}

void MuzikCalar::cmdClear_Click()
{
    if (kuyruk_.bos())
        return;
    const Baslangic bas = baslangic();
    const auto cevap = prompts_.message(u"Listeyi Temizlemek İstediğinize Emin misiniz?"_s, Prompts::Icon::Question,
        Prompts::Buttons::YesNo, u"Listeyi Temizle"_s);
    if (cevap != Prompts::Yes)
        return;
    if (!kuyrukGosteriyor(bas)) {
        // The queue asked about was replaced (break music plays): that queue is emptied, which
        // drops the changes kept for it; the queue shown and its music stay.
        const int id = bas.listeId;
        bekleyenler_.removeIf([id](const BekleyenKuyruk& k) { return k.listeId == id; });
        degisiklikIsaretle(kuyrukDegisik());
        return;
    }
    kuyruk_.temizle();
    kuyrukYenilendi();
    duzenlemeyiBitir();
    emit kuyrukDegisti();
    emit durumDegisti();
    // The "stop" key: the caption reads "Yürüt" again and the empty queue does not move on.
    barPlay_ButtonClick(u"stop"_s);
}

void MuzikCalar::parcaKaldir(int i, bool kullanici)
{
    if (i < 0 || i >= kuyruk_.sayi())
        return;
    const int id = kuyruk_.parca(i).id;
    if (id != 0 && kuyrukListeId_ != 0) {
        if (kullanici) // only a row of the playlist shown; a failed delete does not keep the track in the queue
            CalmaListesiDeposu::parcaSil(id, kuyrukListeId_);
        else
            hataylaCikanlar_.insert(id);
    }
    kuyruk_.kaldir(i);
    if (b_.duzenlemeModu && duzenlenenIndex_ >= i)
        duzenlenenIndex_ = duzenlenenIndex_ == i ? -1 : duzenlenenIndex_ - 1;
    // A track that could not be played is no change of the user's.
    if (kullanici)
        degisiklikIsaretle(true);
    emit kuyrukDegisti();
    if (!kuyruk_.bos()) {
        kuyruk_.sec(0);
        emit durumDegisti();
    } else {
        aktiflik(false);
        barPlay_ButtonClick(u"stop"_s);
    }
}

void MuzikCalar::mnyYurut_Click()
{
    if (kuyruk_.secili() >= 0)
        lstSimdi_DblClick(kuyruk_.secili());
}

void MuzikCalar::mnuEdit_Click()
{
    if (kuyruk_.secili() >= 0)
        cmdDegis_Click();
}

void MuzikCalar::mnuKaldir_Click()
{
    if (kuyruk_.secili() >= 0)
        cmdDelete_Click();
}

void MuzikCalar::mnuYer_Click()
{
    if (kuyruk_.bos() || !shell_)
        return;
    const QString yol = kuyruk_.seciliYol().trimmed();
    if (yol.isEmpty())
        return;
    const int son = std::max(yol.lastIndexOf(u'/'), yol.lastIndexOf(u'\\'));
    const QString klasor = son >= 0 ? yol.left(son + 1) : yol;
    // Only a folder is opened: opening the file itself would run it.
    if (QFileInfo(klasor).isDir())
        shell_->open(klasor);
}

// ======================================================================= playlists

void MuzikCalar::calmaListeleriYukle()
{
    try {
        lstPlay_ = CalmaListesiDeposu::listeler();
    } catch (const DbError& e) {
        lstPlay_.clear();
        dbHatasi(u"Çalma listeleri okunamadı."_s, e);
    }
    lstPlaySecili_ = -1;
    emit calmaListeleriDegisti();
    emit durumDegisti();
}

void MuzikCalar::muzikleriYukle(qint16 listeId)
{
    const int onceki = kuyruk_.secili();
    if (kuyrukDegisik() && listeId == kuyrukListeId_) {
        // The queue already holds this playlist, with changes not yet saved: they stay (a
        // break broadcast of the playlist being edited plays it as it is shown).
        yuklemeSecimi(onceki);
        emit kuyrukDegisti();
        enable(!kuyruk_.bos());
        return;
    }
    const auto bekleyen = std::find_if(bekleyenler_.cbegin(), bekleyenler_.cend(),
        [listeId](const BekleyenKuyruk& k) { return k.listeId == listeId; });
    QVector<Parca> parcalar;
    QSet<int> hataylaCikanlar;
    const bool geriGeliyor = bekleyen != bekleyenler_.cend();
    if (geriGeliyor) {
        // The changes kept for this playlist come back into the queue, still unsaved.
        parcalar = bekleyen->parcalar;
        hataylaCikanlar = bekleyen->hataylaCikanlar;
        bekleyenler_.erase(bekleyen);
    } else {
        try {
            parcalar = CalmaListesiDeposu::parcalar(listeId);
        } catch (const DbError& e) {
            // The queue stays as it was.
            dbHatasi(u"Çalma listesinin parçaları okunamadı."_s, e);
            return;
        }
    }
    if (kuyrukDegisik()) {
        // The queue's unsaved changes are kept for the playlist they were made on; the flag
        // stays set, so the hide and exit questions still offer to save them.
        const int id = kuyrukListeId_;
        bekleyenler_.removeIf([id](const BekleyenKuyruk& k) { return k.listeId == id; });
        bekleyenler_.append({ id, kuyrukListeAdi_, kuyruk_.parcalar(), hataylaCikanlar_ });
    }
    kuyruk_.doldur(std::move(parcalar));
    kuyrukYenilendi();
    // An edit begun on a track of the replaced queue ends: "Değiştir" would put the file in
    // the place of another playlist's track.
    duzenlemeyiBitir();
    hataliYollar_.clear();
    hataylaCikanlar_ = hataylaCikanlar;
    kuyrukListesiniAyarla(listeId);
    degisiklikIsaretle(geriGeliyor);
    yuklemeSecimi(onceki);
    emit kuyrukDegisti();
    enable(!kuyruk_.bos());
}

void MuzikCalar::yuklemeSecimi(int onceki)
{
    if (kuyruk_.bos())
        return;
    if (chkKarisik_ == 1) {
        siradakiParca(true, true);
        if (kuyruk_.secili() < 0)
            kuyruk_.sec(0);
    } else {
        kuyruk_.sec(ParcaSecimi::yuklemeSecimi(onceki, kuyruk_.sayi()));
    }
}

bool MuzikCalar::kuyrukDegisik() const
{
    return kuyrukDegisik_ && b_.calmaListesiDegisti;
}

void MuzikCalar::degisiklikIsaretle(bool kuyrukDegisik)
{
    kuyrukDegisik_ = kuyrukDegisik;
    b_.calmaListesiDegisti = kuyrukDegisik_ || !bekleyenler_.isEmpty();
}

void MuzikCalar::duzenlemeyiBitir()
{
    if (!b_.duzenlemeModu && duzenlenenIndex_ < 0)
        return;
    b_.duzenlemeModu = false;
    duzenlenenIndex_ = -1;
    btnEkleBasligi_ = u"Listeye Ekle"_s;
    emit durumDegisti();
}

QStringList MuzikCalar::degisenListeler() const
{
    QStringList adlar;
    if (kuyrukDegisik())
        adlar << kuyrukListeAdi_;
    for (const BekleyenKuyruk& k : bekleyenler_)
        adlar << k.listeAdi;
    return adlar;
}

QList<int> MuzikCalar::bekleyenListeler() const
{
    QList<int> l;
    for (const BekleyenKuyruk& k : bekleyenler_)
        l << k.listeId;
    return l;
}

void MuzikCalar::kuyrukListesiniAyarla(int listeId)
{
    kuyrukListeId_ = 0;
    kuyrukListeAdi_.clear();
    if (listeId == 0)
        return;
    for (const auto& [ad, id] : std::as_const(lstPlay_))
        if (id == listeId) {
            kuyrukListeId_ = id;
            kuyrukListeAdi_ = ad;
            return;
        }
    try {
        if (const auto ad = CalmaListesiDeposu::ad(listeId)) {
            kuyrukListeId_ = listeId;
            kuyrukListeAdi_ = *ad;
        }
    } catch (const DbError&) {
        // Without its name the queue names no playlist: a save then asks for one.
    }
}

MuzikCalar::Baslangic MuzikCalar::baslangic() const
{
    return { kuyrukListeId_, kuyrukListeAdi_, yuklemeSayaci_, kuyruk_.parcalar(), hataylaCikanlar_ };
}

bool MuzikCalar::kuyrukGosteriyor(const Baslangic& bas) const
{
    return bas.yukleme == yuklemeSayaci_ || bas.listeId == kuyrukListeId_;
}

void MuzikCalar::kuyrukYenilendi()
{
    ++yuklemeSayaci_;
}

MuzikCalar::BekleyenKuyruk* MuzikCalar::bekleyen(const Baslangic& bas, bool olustur)
{
    for (BekleyenKuyruk& k : bekleyenler_)
        if (k.listeId == bas.listeId)
            return &k;
    if (!olustur)
        return nullptr;
    // The queue had no changes when it was replaced, so the step found the playlist's
    // stored tracks.
    bekleyenler_.append({ bas.listeId, bas.listeAdi, bas.parcalar, bas.hataylaCikanlar });
    return &bekleyenler_.last();
}

void MuzikCalar::baslangicaEkle(
    const Baslangic& bas, const QVector<Parca>& yeni, const std::optional<QPair<int, Parca>>& yerine)
{
    BekleyenKuyruk* k = bekleyen(bas, true);
    int i = yerine ? parcaBul(k->parcalar, yerine->first, yerine->second) : -1;
    for (const Parca& p : yeni) {
        if (i >= 0) {
            // The edited track keeps its row: a save rewrites it.
            k->parcalar[i].adi = p.adi;
            k->parcalar[i].yol = p.yol;
            i = -1;
        } else {
            k->parcalar.append(p);
        }
    }
    // Offered by the hide and exit questions and written by "Listeyi Kaydet".
    degisiklikIsaretle(kuyrukDegisik());
}

void MuzikCalar::aktifListeYap(int id, const QString& ad)
{
    b_.calmaListeId = static_cast<qint16>(id);
    b_.calmaListeAdi = ad;
    aktifListeyiGoster();
}

void MuzikCalar::listeYukle()
{
    if (lstPlay_.isEmpty())
        enable(false);
    if (lstPlay_.isEmpty() || lstPlaySecili_ < 0 || lstPlaySecili_ >= lstPlay_.size())
        return;
    const auto [ad, id] = lstPlay_.at(lstPlaySecili_);
    // Loading ends the music as "Durdur" does: the player reports Stopped, so the sound gate
    // closes when nothing else plays, and the break broadcast is over: music started after it
    // is the user's own, without the break's fades.
    const int durum = mediaPlayer_.playState();
    if (durum == MediaPlayer::Playing || durum == MediaPlayer::Paused)
        barPlay_ButtonClick(u"stop"_s);
    b_.tenefusYayini = false;
    timer4_.stop();
    timer5_.stop();
    b_.calmaListeId = static_cast<qint16>(id);
    b_.calmaListeAdi = ad;
    aktifListeyiGoster();
    muzikleriYukle(static_cast<qint16>(id));
    ayarkaydet();
    mediaPlayer_.setAutoStart(false);
    parcayiYukle(0);
    // "play" offers to start the loaded playlist, and starting asks the classroom question.
    yurutBasligiYaz(yurutMetni());
}

void MuzikCalar::ayarkaydet()
{
    try {
        CalmaListesiDeposu::calmaIdYaz(b_.calmaListeId);
    } catch (const DbError&) {
        // Written again by the next playlist load or save.
    }
}

std::optional<MuzikCalar::KayitHedefi> MuzikCalar::kayitHedefi(int index, int listeId, const QString& listeAdi)
{
    // "Listeyi Kaydet" writes into the playlist the tracks come from; without one it asks a name.
    if (index != 1 && listeId != 0)
        return KayitHedefi { listeId, listeAdi.trimmed(), false };

    const auto cevap = prompts_.input(u"Ayarlarınızı Kaydetmek için bir isim giriniz:"_s, u"Kaydet"_s, listeAdi);
    if (!cevap)
        return std::nullopt;
    const QString ad = cevap->trimmed();
    if (ad.isEmpty() || (listeId != 0 && ad == listeAdi.trimmed()))
        return std::nullopt;
    std::optional<int> bulunan;
    try {
        bulunan = CalmaListesiDeposu::adaGoreBul(ad);
    } catch (const DbError& e) {
        dbHatasi(u"Çalma listesi kaydedilemedi."_s, e);
        return std::nullopt;
    }
    if (!bulunan)
        return KayitHedefi { 0, ad, true };
    const auto soru
        = prompts_.message(u"Girmiş olduğunuz ayar adı daha önceden kaydedilmiş. Üzerine kaydetmek istiyormusunuz?"_s,
            Prompts::Icon::Question, Prompts::Buttons::YesNo, u"Uyarı"_s);
    if (soru != Prompts::Yes)
        return std::nullopt;
    return KayitHedefi { *bulunan, ad, true };
}

void MuzikCalar::hedefiUygula(const KayitHedefi& hedef)
{
    degisiklikIsaretle(false);
    if (hedef.adSoruldu) {
        // A playlist named in the question becomes the active one and the queue's.
        b_.calmaListeId = static_cast<qint16>(hedef.id);
        b_.calmaListeAdi = hedef.ad;
        if (kuyrukListeId_ != hedef.id)
            hataylaCikanlar_.clear();
        kuyrukListeId_ = hedef.id;
        kuyrukListeAdi_ = hedef.ad;
        aktifListeyiGoster();
    }
}

void MuzikCalar::kaydet(int index, bool& devamet)
{
    kaydet(index, devamet, baslangic());
}

void MuzikCalar::kaydet(int index, bool& devamet, const Baslangic& bas)
{
    devamet = false;
    auto hedef = kayitHedefi(index, bas.listeId, bas.listeAdi);
    if (!hedef)
        return;
    try {
        Islem islem;
        hedef->id = CalmaListesiDeposu::baslikYaz(hedef->id, hedef->ad);
        islem.commit();
    } catch (const DbError& e) {
        dbHatasi(u"Çalma listesi kaydedilemedi."_s, e);
        return;
    }
    if (kuyrukGosteriyor(bas))
        hedefiUygula(*hedef);
    else if (hedef->adSoruldu)
        aktifListeYap(hedef->id, hedef->ad); // the queue shown (break music) stays its own
    devamet = true;
}

bool MuzikCalar::bekleyenleriKaydet()
{
    bool hepsi = true;
    QList<int> kimler;
    for (const BekleyenKuyruk& k : std::as_const(bekleyenler_))
        kimler << k.listeId;
    for (const int listeId : std::as_const(kimler)) {
        auto bul = [this, listeId] {
            return std::find_if(bekleyenler_.begin(), bekleyenler_.end(),
                [listeId](const BekleyenKuyruk& k) { return k.listeId == listeId; });
        };
        auto it = bul();
        if (it == bekleyenler_.end())
            continue;
        // A queue that named no playlist asks for a name, as "Listeyi Farklı Kaydet" does.
        auto hedef = kayitHedefi(0, it->listeId, it->listeAdi);
        // The name question let the bell engine run: the kept changes are looked up again
        // (a load may have brought them back into the queue, which saves them itself).
        it = bul();
        if (it == bekleyenler_.end())
            continue;
        if (!hedef) {
            hepsi = false;
            continue;
        }
        const BekleyenKuyruk k = *it;
        if (k.parcalar.isEmpty()) {
            // An emptied queue is never written over its playlist's tracks (its own save says
            // "Listede Müzik Yok"): its removals are stored already, a clear changes no row.
            bekleyenler_.erase(it);
            continue;
        }
        try {
            Islem islem;
            hedef->id = CalmaListesiDeposu::baslikYaz(hedef->id, hedef->ad);
            if (hedef->adSoruldu)
                CalmaListesiDeposu::calmaIdYaz(hedef->id);
            CalmaListesiDeposu::parcalariKaydet(
                hedef->id, k.parcalar, hedef->id == k.listeId ? k.hataylaCikanlar : QSet<int> {});
            islem.commit();
        } catch (const DbError& e) {
            dbHatasi(u"Çalma listesi kaydedilemedi."_s, e);
            hepsi = false;
            continue;
        }
        bekleyenler_.removeIf([listeId](const BekleyenKuyruk& b) { return b.listeId == listeId; });
        if (hedef->adSoruldu) // as a save of the queue would have done: the named playlist is the active one
            aktifListeYap(hedef->id, hedef->ad);
    }
    degisiklikIsaretle(kuyrukDegisik());
    return hepsi;
}

void MuzikCalar::cmdSave_Click(int index)
{
    if (index == 0 && !bekleyenler_.isEmpty()) {
        // Changes kept from a queue that a break broadcast replaced go into their own
        // playlists; the queue shown is saved too when it has changes of its own.
        bekleyenleriKaydet();
        if (!kuyrukDegisik()) {
            calmaListeleriYukle();
            emit ayarYukleIstendi();
            return;
        }
    }
    if (kuyruk_.bos()) {
        prompts_.message(u"Listede Müzik Yok"_s, Prompts::Icon::Information, Prompts::Buttons::Ok, kBaslik);
        return;
    }
    const Baslangic bas = baslangic();
    auto hedef = kayitHedefi(index, bas.listeId, bas.listeAdi);
    if (!hedef)
        return;
    // The name and overwrite questions let the bell engine run. When it replaced the queue
    // meanwhile, the tracks saved are those the save began on: the changes kept for that
    // playlist, or the tracks the queue held then.
    const bool gosteriyor = kuyrukGosteriyor(bas);
    const BekleyenKuyruk* kayitli = gosteriyor ? nullptr : bekleyen(bas, false);
    const QVector<Parca> parcalar = gosteriyor ? kuyruk_.parcalar() : (kayitli ? kayitli->parcalar : bas.parcalar);
    const QSet<int> korunacaklar
        = gosteriyor ? hataylaCikanlar_ : (kayitli ? kayitli->hataylaCikanlar : bas.hataylaCikanlar);
    const int kaynakId = gosteriyor ? kuyrukListeId_ : bas.listeId;
    if (parcalar.isEmpty()) {
        prompts_.message(u"Listede Müzik Yok"_s, Prompts::Icon::Information, Prompts::Buttons::Ok, kBaslik);
        return;
    }
    // The header, the active playlist and the tracks land together or not at all. The
    // active playlist changes only to a playlist named in the question.
    QVector<int> kimlikler;
    try {
        Islem islem;
        hedef->id = CalmaListesiDeposu::baslikYaz(hedef->id, hedef->ad);
        CalmaListesiDeposu::calmaIdYaz(hedef->adSoruldu ? hedef->id : b_.calmaListeId);
        kimlikler = CalmaListesiDeposu::parcalariKaydet(
            hedef->id, parcalar, hedef->id == kaynakId ? korunacaklar : QSet<int> {});
        islem.commit();
    } catch (const DbError& e) {
        dbHatasi(u"Çalma listesi kaydedilemedi."_s, e);
        return;
    }
    if (!gosteriyor) {
        // The queue shown (break music) and its own changes stay as they are.
        const int id = bas.listeId;
        bekleyenler_.removeIf([id](const BekleyenKuyruk& k) { return k.listeId == id; });
        degisiklikIsaretle(kuyrukDegisik());
        if (hedef->adSoruldu)
            aktifListeYap(hedef->id, hedef->ad);
        calmaListeleriYukle();
        emit ayarYukleIstendi();
        return;
    }
    hedefiUygula(*hedef);
    // The queue's tracks are now the saved playlist's rows: a removal acts on that playlist.
    for (int i = 0; i < kimlikler.size(); ++i)
        kuyruk_.kimlikAta(i, kimlikler[i]);
    emit kuyrukDegisti();
    calmaListeleriYukle();
    emit ayarYukleIstendi();
}

void MuzikCalar::yeniListe()
{
    const Baslangic bas = baslangic();
    bool devamet = false;
    kaydet(1, devamet, bas);
    if (!devamet)
        return;
    calmaListeleriYukle();
    // A queue replaced during the name question (break music) is not replaced again: the
    // new playlist is the active one and shows at its next load.
    if (kuyrukGosteriyor(bas))
        muzikleriYukle(b_.calmaListeId);
}

void MuzikCalar::listeAdDegistir()
{
    if (lstPlaySecili_ < 0 || lstPlaySecili_ >= lstPlay_.size())
        return;
    const auto [eskiAd, id] = lstPlay_.at(lstPlaySecili_);
    const auto cevap = prompts_.input(u"Yeni Liste Adını Giriniz:"_s, u"Çalma Listesini Yeniden Adlandır"_s, eskiAd);
    if (!cevap)
        return;
    const QString yeni = cevap->trimmed();
    if (yeni.isEmpty() || yeni == eskiAd)
        return;
    try {
        if (!CalmaListesiDeposu::yenidenAdlandir(id, yeni)) {
            beklenmeyenHata(prompts_);
            return;
        }
    } catch (const DbError& e) {
        dbHatasi(u"Çalma listesinin adı değiştirilemedi."_s, e);
        return;
    }
    lstPlay_[lstPlaySecili_].first = yeni;
    if (id == kuyrukListeId_)
        kuyrukListeAdi_ = yeni;
    for (BekleyenKuyruk& k : bekleyenler_)
        if (k.listeId == id)
            k.listeAdi = yeni;
    if (id == b_.calmaListeId) {
        // The active playlist's name is what a later "Listeyi Kaydet" writes back.
        b_.calmaListeAdi = yeni;
        aktifListeyiGoster();
    }
    emit calmaListeleriDegisti();
    emit durumDegisti();
}

void MuzikCalar::listeSil()
{
    if (lstPlaySecili_ < 0 || lstPlaySecili_ >= lstPlay_.size()) {
        prompts_.message(u"Lütfen Önce Silinecek Çama Listesini Seçiniz"_s, Prompts::Icon::Critical,
            Prompts::Buttons::Ok, u"Hata"_s);
        return;
    }
    const int i = lstPlaySecili_;
    const int id = lstPlay_.at(i).second;
    const bool aktif = id == b_.calmaListeId;
    const auto cevap
        = prompts_.message((aktif ? u"Aktif"_s : u"Bu"_s) + u" Çalma Listesini Silmek İstediğinize Emin misiniz?"_s,
            Prompts::Icon::Critical, Prompts::Buttons::YesNo, u"Kayıt Sil"_s);
    if (cevap != Prompts::Yes)
        return;
    try {
        CalmaListesiDeposu::sil(id);
    } catch (const DbError& e) {
        dbHatasi(u"Çalma listesi silinemedi."_s, e);
        return;
    }
    if (id == kuyrukListeId_) {
        // The queue showed the deleted playlist: it empties (a playing track goes on).
        kuyruk_.temizle();
        kuyrukYenilendi();
        duzenlemeyiBitir();
        kuyrukListeId_ = 0;
        kuyrukListeAdi_.clear();
        hataylaCikanlar_.clear();
        degisiklikIsaretle(false);
        emit kuyrukDegisti();
    }
    // The changes kept for the deleted playlist go with it.
    bekleyenler_.removeIf([id](const BekleyenKuyruk& k) { return k.listeId == id; });
    degisiklikIsaretle(kuyrukDegisik());
    if (aktif) {
        b_.calmaListeId = 0;
        b_.calmaListeAdi.clear();
        ayarkaydet();
    }
    aktifListeyiGoster();
    lstPlay_.removeAt(i);
    lstPlaySecili_ = -1;
    emit calmaListeleriDegisti();
    if (lstPlay_.size() == 1) {
        lstPlay_Click(0);
        listeYukle();
    } else {
        lstPlay_Click(-1);
    }
}

void MuzikCalar::lstPlay_Click(int index)
{
    lstPlaySecili_ = (index >= 0 && index < lstPlay_.size()) ? index : -1;
    listeTuslari_ = lstPlaySecili_ >= 0;
    emit durumDegisti();
}

void MuzikCalar::lstPlay_DblClick()
{
    if (lstPlay_.isEmpty())
        return;
    listeYukle();
    barPlay_ButtonClick(u"play"_s);
}

void MuzikCalar::tbarZilLst_ButtonClick(const QString& key)
{
    if (key == u"yukle")
        listeYukle();
    else if (key == u"lstRename")
        listeAdDegistir();
    else if (key == u"sil")
        listeSil();
    else if (key == u"yeni")
        yeniListe();
}

} // namespace dorvale
