#include "guncelleyiciayarlari.hpp"

#include "database.hpp"
#include "kayit.hpp"
#include "varsayilanadresler.hpp"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace dorvale {

QString varsayilanSunucuAdresi()
{
    return varsayilanGuncellemeAdresi();
}

QString varsayilanImzaAnahtari()
{
    return QStringLiteral(DORVALE_GUNCELLEME_ANAHTARI);
}

GuncelleyiciAyarlari guncelleyiciAyarlariniOku()
{
    QString sunucu;
    QString web;
    // The updater never creates the database: without it the defaults apply.
    if (QFileInfo::exists(Database::dosyaYolu())) {
        try {
            Recordset kayit;
            adoBagla(kayit, u"select guncellemeAdresi, webAdresi from ayarlar"_s);
            if (!kayit.isEmpty()) {
                sunucu = kayit.field(0, u"guncellemeAdresi"_s).toString();
                web = kayit.field(0, u"webAdresi"_s).toString();
            }
        } catch (const DbError&) {
            // A damaged or older database: the defaults serve.
        }
        Database::kapat();
    }

    GuncelleyiciAyarlari a;
    a.sunucuAdresi = sondakiEgikCizgisiz(adresVeyaVarsayilan(sunucu, varsayilanSunucuAdresi()));
    const QString site = sondakiEgikCizgisiz(adresVeyaVarsayilan(web, varsayilanWebAdresi()));
    a.tamKurulumAdresi = adresVeyaVarsayilan(
        regOku(RegKok::CurrentUser, ayarAnahtari(), u"tamKurulumAdresi"_s), site + u"/download/VantoroDorvale.exe"_s);
    a.imzaAnahtari = adresVeyaVarsayilan(
        regOku(RegKok::CurrentUser, ayarAnahtari(), u"guncellemeAnahtari"_s), varsayilanImzaAnahtari());
    return a;
}

} // namespace dorvale
