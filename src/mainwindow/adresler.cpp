#include "adresler.hpp"

#include "baglam.hpp"
#include "varsayilanadresler.hpp"

using namespace Qt::StringLiterals;

namespace dorvale {

namespace {
QString yaDa(const QString& deger, const QString& varsayilan)
{
    const QString d = deger.trimmed();
    return d.isEmpty() ? varsayilan : d;
}
} // namespace

QString guncellemeAdresi(const AyarKaydi& ayar)
{
    QString a = yaDa(ayar.guncellemeAdresi, varsayilanGuncellemeAdresi());
    while (a.endsWith(u'/'))
        a.chop(1);
    return a;
}

QString webAdresi(const AyarKaydi& ayar)
{
    return yaDa(ayar.webAdresi, varsayilanWebAdresi());
}

QString iletisimAdresi(const AyarKaydi& ayar)
{
    return yaDa(ayar.iletisimAdresi, varsayilanIletisimAdresi());
}

} // namespace dorvale
