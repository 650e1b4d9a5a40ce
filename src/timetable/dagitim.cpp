/*
 * Checks the typed start times and lengths, then works out the week's lesson cells by carrying a
 * minute counter through each day. The checks report the first problem and change nothing. uygula
 * does not repeat the length limits, so a caller that wants them enforced runs sureDenetle before
 * it.
 */
#include "dagitim.hpp"

#include "yardimci.hpp"

using namespace Qt::StringLiterals;

namespace dorvale {

Dagitim::Hata Dagitim::baslangicDenetle(const BaslangicKutulari& kutular, int* gun)
{
    bool biri = false;
    for (int i = 0; i < SaatMetni::kGunSayisi; ++i) {
        if (SaatMetni::kutuBos(kutular[i]))
            continue;
        if (!SaatMetni::dakika(kutular[i])) {
            if (gun)
                *gun = i;
            return Hata::GecersizBaslangic;
        }
        biri = true;
    }
    return biri ? Hata::Yok : Hata::BaslangicYok;
}

Dagitim::Hata Dagitim::sureDenetle(const QString& dersMetni, const QString& tenefusMetni)
{
    if (sayiOku(dersMetni) > kEnFazlaDers)
        return Hata::DersSuresiAsim;
    if (sayiOku(tenefusMetni) > kEnFazlaTenefus)
        return Hata::TenefusAsim;
    return Hata::Yok;
}

void Dagitim::uygula(const BaslangicKutulari& kutular, int dersSuresi, int varsayilanTenefus, bool varsayilan,
    HucreTablosu& hucreler, TenefusTablosu& tenefus)
{
    for (int d = 1; d <= SaatMetni::kGunSayisi; ++d) {
        const auto bas = SaatMetni::dakika(kutular[d - 1]);
        if (!bas)
            continue;
        int t = *bas;
        for (int h = 1; h <= SaatMetni::kDersSayisi; ++h) {
            // Wraps at midnight: a 40-minute lesson starting at 23:50 ends at 00:30.
            const int e = (t + dersSuresi) % SaatMetni::kGunDakika;
            hucreler[h][d] = SaatMetni::metin(t) + u'-' + SaatMetni::metin(e);
            if (varsayilan)
                tenefus[d][h] = varsayilanTenefus;
            // Reads the break after the default was written, so the new value already counts here.
            // The indices differ: cells are [lesson][weekday], breaks [weekday][lesson].
            t = (e + tenefus[d][h]) % SaatMetni::kGunDakika;
        }
    }
}

} // namespace dorvale
