#include "varsayilanadresler.hpp"

using namespace Qt::StringLiterals;

namespace dorvale {

QString varsayilanGuncellemeAdresi()
{
    return u"https://guncelleme.vantoro.com.tr"_s;
}

QString varsayilanWebAdresi()
{
    return u"https://www.vantoro.com.tr"_s;
}

QString varsayilanIletisimAdresi()
{
    return u"destek@vantoro.com.tr"_s;
}

QString adresVeyaVarsayilan(const QString& deger, const QString& varsayilan)
{
    const QString d = deger.trimmed();
    return d.isEmpty() ? varsayilan : d;
}

QString sondakiEgikCizgisiz(QString adres)
{
    while (adres.endsWith(u'/'))
        adres.chop(1);
    return adres;
}

QUrl istekAdresi(const QString& adres)
{
    QUrl url(adres.trimmed());
    if (url.scheme().compare(u"https"_s, Qt::CaseInsensitive) != 0 && !url.userInfo().isEmpty())
        url.setUserInfo(QString());
    return url;
}

} // namespace dorvale
