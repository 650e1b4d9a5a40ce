#include "hatasahibi.hpp"

namespace dorvale {

HataSahibi hataninSahibi(const HataDurumu& d)
{
    // A sound that lost its server is not lost with it: it goes on when the server is back.
    if (d.caliyor && d.sunucuGitti)
        return HataSahibi::CikisiBekle;
    if (d.sunucuGitti || d.eskiCikista || d.cikisSorunlu)
        return HataSahibi::Cikis;
    // A sound that fails while it plays may have lost the server rather than met a broken
    // file: the server's watch tells within a moment.
    if (d.caliyor && !d.bakildi)
        return HataSahibi::Bak;
    return HataSahibi::Dosya;
}

} // namespace dorvale
