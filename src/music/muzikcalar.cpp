// The break music player's frame: its construction and players, what the page reads of it,
// the volume and mute, and the player options.

#include "muzikcalar.hpp"

#include "baglam.hpp"
#include "calmalistesideposu.hpp"
#include "clock.hpp"
#include "kayit.hpp"
#include "mediaplayer.hpp"
#include "programfolder.hpp"
#include "prompts.hpp"
#include "yardimci.hpp"

using namespace Qt::StringLiterals;

namespace dorvale {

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
    cikisDenemesi_.setSingleShot(true);
    cikisDenemesi_.setInterval(3000);
    connect(&cikisDenemesi_, &QTimer::timeout, this, &MuzikCalar::cikisDenemesi_Timer);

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

} // namespace dorvale
