/*
 * Turns the grid's cell texts into a flat list of bell rows, a start and an end for each lesson of
 * each weekday. hesapla first has geceyiGecenler mark the lessons past midnight, then uses those
 * marks and the open hours to decide which rows may ring.
 */
#include "derszilplani.hpp"

#include "baglam.hpp"

namespace dorvale {

std::vector<DersZilPlani::Zil> DersZilPlani::hesapla(const HucreTablosu& hucreler, const AcikTablosu& acikSaatler)
{
    const AcikTablosu gece = geceyiGecenler(hucreler);
    std::vector<Zil> r;
    r.reserve(kZilSayisi);
    for (int g = 1; g <= SaatMetni::kGunSayisi; ++g) {
        for (int d = 1; d <= SaatMetni::kDersSayisi; ++d) {
            const QString& hucre = hucreler[d][g];
            for (int tip : { int(DersGiris), int(DersCikis) }) {
                const auto dk = tip == DersGiris ? SaatMetni::baslangic(hucre) : SaatMetni::bitis(hucre);
                Zil z;
                z.gunkod = g;
                z.derskod = d;
                z.ziltip = tip;
                if (dk)
                    z.saat = SaatMetni::metin(*dk);
                // A closed or timeless half still gets its row, so the length and order of the
                // list do not depend on the grid.
                z.acik = dk.has_value() && acikSaatler[g][d] && !gece[g][d];
                r.push_back(std::move(z));
            }
        }
    }
    return r;
}

AcikTablosu DersZilPlani::geceyiGecenler(const HucreTablosu& hucreler)
{
    AcikTablosu gece {};
    for (int g = 1; g <= SaatMetni::kGunSayisi; ++g) {
        int onceki = -1;
        bool gecti = false;
        for (int d = 1; d <= SaatMetni::kDersSayisi; ++d) {
            const QString& hucre = hucreler[d][g];
            for (const auto dk : { SaatMetni::baslangic(hucre), SaatMetni::bitis(hucre) }) {
                if (!dk)
                    continue;
                // In a lesson 23:50-00:30 the end lies 1400 minutes back, so the whole lesson is
                // marked, its start bell included.
                if (onceki >= 0 && SaatMetni::geceyiGecti(onceki, *dk))
                    gecti = true;
                onceki = *dk;
                if (gecti)
                    gece[g][d] = true;
            }
        }
    }
    return gece;
}

} // namespace dorvale
