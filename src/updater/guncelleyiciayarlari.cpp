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
    // The updater never creates or changes the database: it only reads it, so an account
    // that cannot write data/ still finds the school's server. Without it the defaults apply.
    if (QFileInfo::exists(Database::dosyaYolu())) {
        try {
            Database::saltOkunurAc();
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
    // Only the key this build was given: a value in the user's settings file (which any
    // program of that account can write) must never decide what code gets installed.
    a.imzaAnahtari = varsayilanImzaAnahtari();
    return a;
}

} // namespace dorvale
