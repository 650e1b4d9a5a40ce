/*
 * Holds the rules of the break-minute grid apart from any widget: the functions take box texts or
 * numbers and change the passed array or return the result. They share one numbering, in which
 * division by kSatir gives the weekday and the remainder gives the break.
 */
#include "tenefusizgara.hpp"

#include "yardimci.hpp"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace dorvale {

// With double shift and sabahDersi 5, rows 1 to 4 keep their number, row 5 is the lunch break and
// row 6 becomes "1 .Tenefüs".
QStringList TenefusIzgara::satirEtiketleri(bool ikiliOgretim, int sabahDersi)
{
    QStringList r;
    for (int i = 1; i <= kSatir; ++i) {
        if (!ikiliOgretim || i < sabahDersi)
            r << QString::number(i) + u" .Tenefüs"_s;
        else if (i == sabahDersi)
            r << u"Öğlen Arası"_s;
        else
            r << QString::number(i - sabahDersi) + u" .Tenefüs"_s;
    }
    return r;
}

void TenefusIzgara::sutunDoldur(Kutular& k, int kutu, const QString& deger)
{
    if (kutu < 0 || kutu >= kKutu)
        return;
    // Box 45 lies in column 45 / 19 = 2, so boxes 38 to 56 are filled.
    const int c = kutu / kSatir;
    for (int r = 0; r < kSatir; ++r)
        k[c * kSatir + r] = deger;
}

void TenefusIzgara::satirDoldur(Kutular& k, int kutu, const QString& deger)
{
    if (kutu < 0 || kutu >= kKutu)
        return;
    const int r = kutu % kSatir;
    for (int d = 0; d < 7; ++d)
        k[d * kSatir + r] = deger;
}

void TenefusIzgara::hepsiniDoldur(Kutular& k, const QString& deger)
{
    k.fill(deger);
}

void TenefusIzgara::gunKopyala(Kutular& k, int kaynak, const std::array<bool, 7>& hedefler)
{
    if (kaynak < 0 || kaynak > 6)
        return;
    for (int d = 0; d < 7; ++d) {
        if (!hedefler[d] || d == kaynak)
            continue;
        for (int r = 0; r < kSatir; ++r)
            k[d * kSatir + r] = k[kaynak * kSatir + r];
    }
}

void TenefusIzgara::gunIsaretle(std::array<bool, 8>& isaretler, int oge)
{
    // Reads the state after the click: ticking item 7 ticks all weekdays, and unticking a weekday
    // unticks item 7, since no longer all are chosen. Other changes affect no other item.
    if (oge == 7 && isaretler[7])
        std::fill(isaretler.begin(), isaretler.begin() + 7, true);
    else if (oge >= 0 && oge < 7 && !isaretler[oge])
        isaretler[7] = false;
}

std::optional<int> TenefusIzgara::sonrakiKutu(int i, Yon yon)
{
    if (i < 0 || i >= kKutu)
        return std::nullopt;
    switch (yon) {
    case Yon::Enter:
        return (i + 1) % kKutu;
    case Yon::Sol:
        if (i >= kSatir)
            return i - kSatir;
        return std::nullopt;
    case Yon::Sag:
        // Boxes 114 to 132 are Sunday's and have no column to their right.
        if (i < kKutu - kSatir)
            return i + kSatir;
        return std::nullopt;
    }
    return std::nullopt;
}

QString TenefusIzgara::artir(const QString& kutu)
{
    return QString::number(std::min(kEnFazla, sayiOku(kutu) + 1));
}

QString TenefusIzgara::azalt(const QString& kutu)
{
    // The upper limit applies before the subtraction, so 300 becomes 254, not 299.
    const int n = std::min(kEnFazla, sayiOku(kutu));
    return QString::number(n > 0 ? n - 1 : 0);
}

std::optional<TenefusIzgara::Suzulmus> TenefusIzgara::kutuSuz(const QString& metin, int imlec)
{
    QString yeni;
    for (const QChar c : metin)
        if (c >= u'0' && c <= u'9')
            yeni += c;
    if (yeni == metin)
        return std::nullopt;
    const int uzunluk = static_cast<int>(yeni.size());
    // "1a2" with the caret at 2 becomes "12" with the caret at 1; the clamp keeps the caret inside
    // the shortened text.
    return Suzulmus { yeni, std::clamp(imlec - 1, 0, uzunluk) };
}

} // namespace dorvale
