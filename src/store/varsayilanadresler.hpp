#pragma once

#include <QString>

namespace dorvale {

// The maker's addresses that serve where the settings hold none.
QString varsayilanGuncellemeAdresi(); // the update server's base address
QString varsayilanWebAdresi();
QString varsayilanIletisimAdresi();

// A stored address without surrounding blanks, or `varsayilan` when it is empty.
QString adresVeyaVarsayilan(const QString& deger, const QString& varsayilan);
// An address without its trailing "/" characters.
QString sondakiEgikCizgisiz(QString adres);

} // namespace dorvale
