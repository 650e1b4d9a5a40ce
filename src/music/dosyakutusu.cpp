// The add-a-file box: its path and name, the track being edited, and the preview.

#include "dosyakutusu.hpp"

#include "baglam.hpp"
#include "mediaplayer.hpp"
#include "muzikoynatici.hpp"
#include "servisler.hpp"

#include <QTimer>

using namespace Qt::StringLiterals;

namespace dorvale {

DosyaKutusu::DosyaKutusu(Baglam& baglam, MediaPlayer& onizleyici, MuzikOynatici& oynatici, QObject* parent)
    : QObject(parent)
    , b_(baglam)
    , onizleyici_(onizleyici)
    , oynatici_(oynatici)
{
    connect(&onizleyici_, &MediaPlayer::playStateChange, this, &DosyaKutusu::onizleyici_PlayStateChange);
    connect(&onizleyici_, &MediaPlayer::mediaError, this, &DosyaKutusu::onizleyici_MediaError);
}

void DosyaKutusu::yolYaz(const QString& yol)
{
    if (yol_ == yol)
        return;
    yol_ = yol;
    durdur();
}

void DosyaKutusu::adYaz(const QString& ad)
{
    if (ad_ == ad)
        return;
    ad_ = ad;
    emit degisti();
}

void DosyaKutusu::bosalt()
{
    yolYaz(QString());
    adYaz(QString());
}

QString DosyaKutusu::ekleBasligi() const
{
    return duzenlemede_ ? u"Değiştir"_s : u"Listeye Ekle"_s;
}

void DosyaKutusu::duzenle(int i, const Parca& p)
{
    yolYaz(p.yol);
    adYaz(p.adi);
    duzenlemede_ = true;
    duzenlenen_ = i;
    emit degisti();
}

bool DosyaKutusu::duzenleniyor() const
{
    return duzenlemede_;
}

void DosyaKutusu::duzenlemeyiBitir()
{
    if (!duzenlemede_ && duzenlenen_ < 0)
        return;
    duzenlemede_ = false;
    duzenlenen_ = -1;
    emit degisti();
}

void DosyaKutusu::parcaKalkti(int i)
{
    if (duzenlemede_ && duzenlenen_ >= i)
        duzenlenen_ = duzenlenen_ == i ? -1 : duzenlenen_ - 1;
}

QString DosyaKutusu::calBasligi() const
{
    switch (onizleme_) {
    case Onizleme::Caliyor:
        return u"Duraklat"_s;
    case Onizleme::Duraklatildi:
        return u"Devam Et"_s;
    case Onizleme::Yok:
        break;
    }
    return u"Çal"_s;
}

void DosyaKutusu::sesiBirak()
{
    // Only the preview's own share of the sound ends: a bell or announcement plays on.
    b_.sesAcik = false;
    if (zil_)
        zil_->sesiBirak();
}

void DosyaKutusu::calTusu()
{
    switch (onizleme_) {
    case Onizleme::Yok:
        if (zil_ && !zil_->sesCal())
            return;
        b_.sesAcik = true;
        oynatici_.onizlemeIcinDuraklat();
        onizleyici_.setMute(false);
        onizleyici_.setAutoStart(true);
        // The music level, not the music player's volume, which a fade-out leaves at 0.
        onizleyici_.setVolume(std::clamp(b_.ayar.slider2, 0, 100));
        oynatici_.onizlemeBasliyor();
        onizleme_ = Onizleme::Caliyor;
        emit degisti();
        onizleyici_.setUrl(yol_.trimmed());
        break;
    case Onizleme::Caliyor:
        onizleyici_.pause();
        onizleme_ = Onizleme::Duraklatildi;
        sesiBirak();
        emit degisti();
        break;
    case Onizleme::Duraklatildi:
        b_.sesAcik = true;
        oynatici_.onizlemeIcinDuraklat();
        onizleyici_.play();
        onizleme_ = Onizleme::Caliyor;
        emit degisti();
        break;
    }
}

void DosyaKutusu::durdur()
{
    onizleyici_.stop();
    onizleme_ = Onizleme::Yok;
    sesiBirak();
    emit degisti();
}

void DosyaKutusu::bitir()
{
    const int durum = onizleyici_.playState();
    if (oynatici_.klipte()
        || (durum != MediaPlayer::Playing && durum != MediaPlayer::Paused && onizleme_ == Onizleme::Yok))
        return;
    bitiyor_ = true;
    durdur();
    bitiyor_ = false;
}

void DosyaKutusu::onizleyici_PlayStateChange(int yeniDurum)
{
    if (yeniDurum != MediaPlayer::Stopped || bitiyor_)
        return;
    if (oynatici_.atliyor()) {
        // The skip clip ended (or whatever replaced it on this player).
        oynatici_.klip_PlayStateChange(yeniDurum);
        return;
    }
    if (oynatici_.klipte())
        return; // a skip that a start or a stop has overtaken
    // A preview ended or was stopped.
    oynatici_.onizlemeBitti();
}

void DosyaKutusu::onizleyici_MediaError()
{
    if (oynatici_.klipte()) {
        oynatici_.klip_MediaError();
        return;
    }
    const QString yol = onizleyici_.url();
    const bool cikisHatasi = onizleyici_.sesCikisiHatasi();
    QTimer::singleShot(0, this, [this, yol, cikisHatasi] {
        // Another preview (or the skip clip) was given since, or this one has ended.
        if (oynatici_.klipte() || onizleyici_.url() != yol || onizleme_ == Onizleme::Yok)
            return;
        if (!cikisHatasi) {
            emit gecersizDosya();
            return;
        }
        // The sound output is gone, not the file: the preview ends without a word, and the
        // music it paused goes on.
        bitiyor_ = true;
        durdur();
        bitiyor_ = false;
        oynatici_.onizlemeBitti();
    });
}

} // namespace dorvale
