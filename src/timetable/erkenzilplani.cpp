#include "erkenzilplani.hpp"

namespace dorvale {

QList<ErkenZilPlani::Zil> ErkenZilPlani::hesapla(const Girdi& g)
{
    QList<Zil> r;
    const bool ogle
        = g.acik[1] && g.ikili && g.sabahDersi >= 1 && g.sabahDersi < SaatMetni::kDersSayisi && g.hucreler != nullptr;
    for (int i = 0; i < SaatMetni::kGunSayisi; ++i) {
        if (g.acik[0]) {
            const auto bas = SaatMetni::dakika(g.baslangic[i]);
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
