/*
 * Works out the early bells by subtracting the set leads from lesson starts read out of the grid.
 */
#include "erkenzilplani.hpp"

namespace dorvale {

QList<ErkenZilPlani::Zil> ErkenZilPlani::hesapla(const Girdi& g)
{
    QList<Zil> r;
    if (g.hucreler == nullptr)
        return r;
    // With M = 20 there is no lesson M + 1 to read, so the day then counts as a single shift.
    const bool ikiBolum = g.ikili && g.sabahDersi >= 1 && g.sabahDersi < SaatMetni::kDersSayisi;
    const bool ogle = g.acik[1] && ikiBolum;
    const int sabahSonu = ikiBolum ? g.sabahDersi : SaatMetni::kDersSayisi;
    for (int i = 0; i < SaatMetni::kGunSayisi; ++i) {
        if (g.acik[0]) {
            std::optional<int> bas;
            for (int ders = 1; ders <= sabahSonu && !bas; ++ders)
                bas = SaatMetni::baslangic((*g.hucreler)[ders][i + 1]);
            // A start of 08:00 is minute 480; a lead of 10 gives 470, so 07:50.
            if (bas && g.dakika[0] >= 0 && g.dakika[0] <= *bas)
                r.append({ i + 1, 0, SaatMetni::metin(*bas - g.dakika[0]) });
        }
        if (ogle) {
            const int ders = g.sabahDersi + 1;
            const auto bas = SaatMetni::baslangic((*g.hucreler)[ders][i + 1]);
            if (bas && g.dakika[1] >= 0 && g.dakika[1] <= *bas)
                r.append({ i + 1, ders, SaatMetni::metin(*bas - g.dakika[1]) });
        }
    }
    return r;
}

} // namespace dorvale
