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
    if (secili_ == i)
        secili_ = -1;
    else if (secili_ > i)
        --secili_;
    return true;
}

void YurutmeListesi::temizle()
{
    parcalar_.clear();
    secili_ = -1;
}

void YurutmeListesi::doldur(QVector<Parca> parcalar)
{
    parcalar_ = std::move(parcalar);
    secili_ = -1;
}

} // namespace dorvale
