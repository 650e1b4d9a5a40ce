/*
 * Turns two grid corners into an ordered block of lessons and weekdays, and applies one open,
 * close or clear command to each cell in it. A block from normalize stays within the tables,
 * because uygula uses its bounds directly as indexes.
 */
#include "hucreblogu.hpp"

#include <algorithm>

namespace dorvale {

HucreBlogu HucreBlogu::normalize(int satir, int sutun, int digerSatir, int digerSutun)
{
    auto sinir = [](int v, int enFazla) { return std::clamp(v, 1, enFazla); };
    HucreBlogu b;
    // Sorted first, then clamped: corners (5, 3) and (2, 9) give lessons 2..5 and weekdays 3..7.
    b.ilkSatir = sinir(std::min(satir, digerSatir), SaatMetni::kDersSayisi);
    b.sonSatir = sinir(std::max(satir, digerSatir), SaatMetni::kDersSayisi);
    b.ilkSutun = sinir(std::min(sutun, digerSutun), SaatMetni::kGunSayisi);
    b.sonSutun = sinir(std::max(sutun, digerSutun), SaatMetni::kGunSayisi);
    return b;
}

HucreBlogu HucreBlogu::tumu()
{
    return normalize(1, 1, SaatMetni::kDersSayisi, SaatMetni::kGunSayisi);
}

void HucreBlogu::uygula(int mod, HucreTablosu& hucreler, AcikTablosu& acikSaatler) const
{
    const HucreBlogu b = mod == TumunuTemizle ? tumu() : *this;
    for (int c = b.ilkSutun; c <= b.sonSutun; ++c) {
        for (int r = b.ilkSatir; r <= b.sonSatir; ++r) {
            switch (mod) {
            case Kapat:
            case Ac:
                // The open-hours table is indexed weekday first, the cell table lesson first.
                acikSaatler[c][r] = mod == Ac;
                break;
            case Temizle:
            case TumunuTemizle:
                acikSaatler[c][r] = true;
                hucreler[r][c] = SaatMetni::bosHucre();
                break;
            default:
                return;
            }
        }
    }
}

} // namespace dorvale
