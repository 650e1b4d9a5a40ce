/*
 * Picks each address from the settings record passed in, keeping no copy between calls.
 */
#include "adresler.hpp"

#include "baglam.hpp"
#include "varsayilanadresler.hpp"

using namespace Qt::StringLiterals;

namespace dorvale {

QString guncellemeAdresi(const AyarKaydi& ayar)
{
    // Stripping follows the choice, so it covers the default as well as a stored address.
    return sondakiEgikCizgisiz(adresVeyaVarsayilan(ayar.guncellemeAdresi, varsayilanGuncellemeAdresi()));
}

QString webAdresi(const AyarKaydi& ayar)
{
    return adresVeyaVarsayilan(ayar.webAdresi, varsayilanWebAdresi());
}

QString iletisimAdresi(const AyarKaydi& ayar)
{
    return adresVeyaVarsayilan(ayar.iletisimAdresi, varsayilanIletisimAdresi());
}

} // namespace dorvale
