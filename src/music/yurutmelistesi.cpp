/*
 * Holds the play queue as one vector with two positions into it, the selection and the playing
 * track. Each position is -1 or a valid index: the setters turn anything else into -1, and removal
 * adjusts both. Appending and editing in place leave them alone, since no track moves.
 */
#include "yurutmelistesi.hpp"

namespace dorvale {

Parca YurutmeListesi::parca(int i) const
{
    if (i < 0 || i >= sayi())
        return {};
    return parcalar_[i];
}

void YurutmeListesi::sec(int i)
{
    secili_ = (i >= 0 && i < sayi()) ? i : -1;
}

void YurutmeListesi::calaniIsaretle(int i)
{
    calan_ = (i >= 0 && i < sayi()) ? i : -1;
}

void YurutmeListesi::kimlikAta(int i, int id)
{
    if (i >= 0 && i < sayi())
        parcalar_[i].id = id;
}

void YurutmeListesi::ekle(const Parca& p)
{
    parcalar_.append(p);
}

bool YurutmeListesi::degistir(int i, const QString& adi, const QString& yol)
{
    if (i < 0 || i >= sayi())
        return false;
    parcalar_[i].adi = adi;
    parcalar_[i].yol = yol;
    return true;
}

bool YurutmeListesi::kaldir(int i)
{
    if (i < 0 || i >= sayi())
        return false;
    parcalar_.removeAt(i);
    // Removing track 2 turns a position of 4 into 3 and 2 into -1, and leaves 1 as it is.
    for (int* konum : { &secili_, &calan_ }) {
        if (*konum == i)
            *konum = -1;
        else if (*konum > i)
            --*konum;
    }
    return true;
}

void YurutmeListesi::temizle()
{
    parcalar_.clear();
    secili_ = -1;
    calan_ = -1;
}

void YurutmeListesi::doldur(QVector<Parca> parcalar)
{
    parcalar_ = std::move(parcalar);
    secili_ = -1;
    calan_ = -1;
}

} // namespace dorvale
