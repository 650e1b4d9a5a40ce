#include "guncelleyiciayarlari.hpp"

#include "database.hpp"
#include "kayit.hpp"
#include "varsayilanadresler.hpp"

#include <QFileInfo>
#include <QSqlRecord>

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
            const QSqlRecord satir = Database::ilkSatirOku(u"select guncellemeAdresi, webAdresi from ayarlar"_s);
            sunucu = satir.value(u"guncellemeAdresi"_s).toString();
            web = satir.value(u"webAdresi"_s).toString();
        } catch (const DbError&) {
            // A damaged or older database: the defaults serve.
        }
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
