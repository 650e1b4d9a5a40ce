// The add-a-file box: its path and name, the track being edited, and the preview.

#include "dosyakutusu.hpp"

#include "baglam.hpp"
#include "muzikoynatici.hpp"
#include "servisler.hpp"

using namespace Qt::StringLiterals;

namespace dorvale {

DosyaKutusu::DosyaKutusu(Baglam& baglam, MuzikOynatici& oynatici, QObject* parent)
    : QObject(parent)
    , b_(baglam)
    , oynatici_(oynatici)
{
    connect(&oynatici_, &MuzikOynatici::onizlemeHatasi, this, &DosyaKutusu::onizlemeHatasi);
    connect(&oynatici_, &MuzikOynatici::onizlemeDurdu, this, &DosyaKutusu::onizlemeDurdu);
}

void DosyaKutusu::yolYaz(const QString& yol)
{
    if (yol_ == yol)
        return;
    // The new path is stored before durdur(), whose degisti() then announces both the new path and
    // the ended preview. An unchanged path returned above, so it does not interrupt a running
    // preview.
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
    // Needed even after the two setters: they stay silent when path and name are unchanged, yet
    // the caption switches to "Değiştir".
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

// With track 4 edited, removing 2 makes it 3, removing 6 changes nothing, and removing 4 gives -1.
// In that last case duzenlemede_ stays set, so the edit lasts until duzenlemeyiBitir().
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
        // A refusal by the bell engine leaves everything as it was; without an engine the preview
        // starts unasked.
        if (zil_ && !zil_->sesCal())
            return;
        b_.sesAcik = true;
        oynatici_.onizlemeIcinDuraklat();
        // Set before onizle(): onizlemeHatasi drops errors while the state is Yok, so one raised
        // during that call would be lost.
        onizleme_ = Onizleme::Caliyor;
        emit degisti();
        oynatici_.onizle(yol_.trimmed());
        break;
    case Onizleme::Caliyor:
        oynatici_.onizlemeyiDuraklat();
        onizleme_ = Onizleme::Duraklatildi;
        // A paused preview gives up the sound, so resuming has to set sesAcik again.
        sesiBirak();
        emit degisti();
        break;
    case Onizleme::Duraklatildi:
        b_.sesAcik = true;
        oynatici_.onizlemeyeDevam();
        onizleme_ = Onizleme::Caliyor;
        emit degisti();
        break;
    }
}

void DosyaKutusu::durdur()
{
    kapat(false);
}

void DosyaKutusu::kapat(bool sessizce)
{
    // The state goes to Yok before the player is stopped, so an onizlemeDurdu signal raised by
    // that stop returns early and does not release the sound a second time.
    onizleme_ = Onizleme::Yok;
    oynatici_.onizlemeyiDurdur(sessizce);
    sesiBirak();
    emit degisti();
}

void DosyaKutusu::onizlemeDurdu()
{
    if (onizleme_ == Onizleme::Yok)
        return;
    onizleme_ = Onizleme::Yok;
    sesiBirak();
    emit degisti();
}

void DosyaKutusu::bitir()
{
    // A preview known to either the player or this box is enough to go on, so a state left on one
    // side only is cleared too.
    if (oynatici_.klipte() || (!oynatici_.onizlemeSuruyor() && onizleme_ == Onizleme::Yok))
        return;
    kapat(true);
}

void DosyaKutusu::onizlemeHatasi(bool cikisHatasi)
{
    // This preview has ended meanwhile.
    if (onizleme_ == Onizleme::Yok)
        return;
    if (!cikisHatasi) {
        emit gecersizDosya();
        return;
    }
    // The sound output is gone, not the file: the preview ends without a word, and the
    // music it paused goes on.
    kapat(true);
    // The quiet stop above does not move the music on, so the player is told separately that the
    // preview is over.
    oynatici_.onizlemeBitti();
}

} // namespace dorvale
