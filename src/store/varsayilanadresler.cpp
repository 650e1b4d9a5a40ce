/*
 * Supplies fallback addresses and prepares the ones typed into the settings. istekAdresi asks
 * girisDusurulur before it strips a login, so the test that a caller can make and the stripping
 * itself agree.
 */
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

bool girisDusurulur(const QString& adres)
{
    const QUrl url(adres.trimmed());
    // With http and a user name the result is true; with https, or with no login at all, it is
    // false.
    return url.scheme().compare(u"https"_s, Qt::CaseInsensitive) != 0 && !url.userInfo().isEmpty();
}

QUrl istekAdresi(const QString& adres)
{
    QUrl url(adres.trimmed());
    if (girisDusurulur(adres))
        url.setUserInfo(QString());
    return url;
}

QString sifresizGirisMetni()
{
    return u"Sitenin kullanıcı adı ve şifresi gönderilmedi: bu bilgiler yalnızca https ile başlayan adreslere gönderilir."_s;
}

} // namespace dorvale
