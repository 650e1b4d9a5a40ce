// The break music player's frame: its construction and players, what the page reads of it,
// the volume and mute, and the player options.

#include "muzikcalar.hpp"

#include "baglam.hpp"
#include "calmalistesideposu.hpp"
#include "clock.hpp"
#include "kayit.hpp"
#include "programfolder.hpp"
#include "prompts.hpp"
#include "yardimci.hpp"

using namespace Qt::StringLiterals;

namespace dorvale {

// Wires the player, the add-a-file box and the playlists together, and turns their signals into
// the page's own. The option handlers put a box's value into the shared settings in b_.ayar and
// store it; shuffle and repeat-song then go on to the player through seceneklerDegisti. Until
// baslangicBitti sets tiklamaAktif_, those two handlers store nothing and leave each other's box
// alone. The member order matters: kuyruk_ refers into oynatici_, and kutu_ and listeler_ are
// built on it, so the player has to be constructed first.
MuzikCalar::MuzikCalar(Baglam& baglam, Clock& clock, Prompts& prompts, MediaPlayer& mediaPlayer, MediaPlayer& media3,
    std::mt19937& rastgele, QObject* parent)
    : QObject(parent)
    , b_(baglam)
    , prompts_(prompts)
    , oynatici_(baglam, clock, mediaPlayer, media3, rastgele)
    , kuyruk_(std::as_const(oynatici_).kuyruk())
    , kutu_(baglam, oynatici_)
    , listeler_(oynatici_)
{
    connect(&kutu_, &DosyaKutusu::degisti, this, &MuzikCalar::durumDegisti);
    // "Geçersiz bir dosya adı girdiniz.", and the file dialog again.
    connect(&kutu_, &DosyaKutusu::gecersizDosya, this, &MuzikCalar::onizlemeHatasi);
    // The caption follows the player's open flag, not its play state. A pause for a bell leaves
    // that flag set, so "Duraklat" stays while the bell rings.
    connect(&oynatici_, &MuzikOynatici::acikDegisti, this,
        [this](bool acik) { yurutBasligiYaz(acik ? duraklatMetni() : yurutMetni()); });
    connect(&oynatici_, &MuzikOynatici::secimDegisti, this, &MuzikCalar::durumDegisti);
    // A track that cannot be played leaves the queue; its stored row stays.
    connect(&oynatici_, &MuzikOynatici::hataliParcaKaldir, this, [this](int i) { parcaKaldir(i, false); });
    // Only the slider's value is taken here; the player keeps the volume of 50 from its own
    // constructor until a level is sent to it.
    sesBar_ = b_.ayar.slider2;
}

MuzikCalar::~MuzikCalar() = default;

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
    return listeler_.kuyrukListeId() == 0 ? u"Yürütme Listesi"_s
                                          : u"Yürütme Listesi("_s + listeler_.kuyrukListeAdi() + u")"_s;
}

void MuzikCalar::aktifListeyiGoster()
{
    emit durumDegisti();
}

void MuzikCalar::yurutBasligiYaz(const QString& baslik)
{
    // An unchanged caption sends no signals.
    if (yurutBasligi_ == baslik)
        return;
    yurutBasligi_ = baslik;
    emit yurutBasligiDegisti(baslik);
    emit durumDegisti();
}

void MuzikCalar::seceneklerDegisti()
{
    oynatici_.secenekler(chkKarisik_, chkSarki_);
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
    // Sent even when the slider's value is unchanged, because a fade may have moved the player's
    // volume away from it. The signals below need a real change: with sesBar_ at 100, a call with
    // 130 is clamped to 100 and emits nothing.
    oynatici_.seviyeAyarla(seviye);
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
    // sesBar_Change alters only the level in memory, so dragging the slider does not write to the
    // store at each step.
    CalmaListesiDeposu::ayarYaz(u"sesDuzey"_s, sesBar_);
}

void MuzikCalar::barPlay_ButtonDropDown(const QString& key)
{
    if (key != u"ses")
        return;
    sesAyarGorunur_ = !sesAyarGorunur_;
    emit durumDegisti();
    // Asked for only on opening, and after durumDegisti, so the page has heard that the frame is
    // shown before its slider is to take the focus.
    if (sesAyarGorunur_)
        emit sesBarOdakIstendi();
}

void MuzikCalar::baslangicBitti()
{
    listeler_.baslangicBitti();
    oynatici_.baslangicBitti();
    tiklamaAktif_ = true;
}

void MuzikCalar::chksessiz_Click()
{
    barPlay_ButtonClick(u"ses"_s);
}

void MuzikCalar::chkKarisik_Click(int deger)
{
    chkKarisik_ = std::clamp(deger, 0, 2);
    b_.ayar.chkKarisik = chkKarisik_ != 0;
    if (tiklamaAktif_) {
        ayarYaz(u"karma"_s, chkKarisik_ != 0);
        // Two plain ticks cannot stand together after a click: with repeat-song at 1, ticking
        // shuffle leaves shuffle 1 and repeat-song 2. Grey still counts as on, so the other box's
        // setting needs no change.
        if (chkKarisik_ == 1 && chkSarki_ == 1) {
            chkSarki_ = 2;
        }
    }
    // Called last, so the player gets both boxes as finally settled.
    seceneklerDegisti();
}

void MuzikCalar::chkSarki_Click(int deger)
{
    chkSarki_ = std::clamp(deger, 0, 2);
    b_.ayar.chkSarki = chkSarki_ != 0;
    if (tiklamaAktif_) {
        ayarYaz(u"SarkiYinele"_s, chkSarki_ != 0);
        if (chkKarisik_ == 1 && chkSarki_ == 1) {
            chkKarisik_ = 2;
        }
    }
    seceneklerDegisti();
}

void MuzikCalar::chkYinele_Click(bool deger)
{
    b_.ayar.chkYinele = deger;
    ayarYaz(u"yineleme"_s, deger);
    emit durumDegisti();
}

void MuzikCalar::optHata_Click(int index)
{
    // Index 0 makes the player ask for a faulty track's removal; any other index lets it skip the
    // track and keep it queued.
    b_.ayar.hataKaldir = index == 0;
    ayarYaz(u"hata"_s, b_.ayar.hataKaldir);
    emit durumDegisti();
}

// Rebuilds the boxes from the on/off settings without storing anything. With the setting on, 0
// becomes 1 and 2 stays 2; with it off, the box becomes 0.
void MuzikCalar::secenekleriGoster()
{
    // A box that stays on keeps its grey.
    chkKarisik_ = b_.ayar.chkKarisik ? (chkKarisik_ != 0 ? chkKarisik_ : 1) : 0;
    chkSarki_ = b_.ayar.chkSarki ? (chkSarki_ != 0 ? chkSarki_ : 1) : 0;
    seceneklerDegisti();
}

void MuzikCalar::sesiKapat(bool kapali)
{
    sessiz_ = kapali;
    // Reaches the music player alone; previews and the skip clip set the mute of the other player
    // themselves.
    oynatici_.sessiz(kapali);
    emit durumDegisti();
}

void MuzikCalar::muzikSesiAyarla(int seviye)
{
    // Leaves sesBar_ and the saved level untouched, so the next start without a fade-in can return
    // to the user's level.
    oynatici_.muzikSesiAyarla(std::clamp(seviye, 0, 100));
}

} // namespace dorvale
