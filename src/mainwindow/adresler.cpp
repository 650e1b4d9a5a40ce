#include "adresler.hpp"

#include "baglam.hpp"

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
    QString a = yaDa(ayar.guncellemeAdresi, u"https://guncelleme.vantoro.com.tr"_s);
    while (a.endsWith(u'/'))
        a.chop(1);
    return a;
}

QString webAdresi(const AyarKaydi& ayar)
{
    return yaDa(ayar.webAdresi, u"https://www.vantoro.com.tr"_s);
}

QString iletisimAdresi(const AyarKaydi& ayar)
{
    return yaDa(ayar.iletisimAdresi, u"destek@vantoro.com.tr"_s);
}

} // namespace dorvale
