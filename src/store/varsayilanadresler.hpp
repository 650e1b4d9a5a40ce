#pragma once

#include <QString>
#include <QUrl>

namespace dorvale {

// The maker's addresses that serve where the settings hold none.
QString varsayilanGuncellemeAdresi(); // the update server's base address
QString varsayilanWebAdresi();
QString varsayilanIletisimAdresi();

// A stored address without surrounding blanks, or `varsayilan` when it is empty.
QString adresVeyaVarsayilan(const QString& deger, const QString& varsayilan);
// An address without its trailing "/" characters.
QString sondakiEgikCizgisiz(QString adres);
// The address a request goes to: a user and password written into an address that is not
// https are dropped, so they never cross the network in clear.
QUrl istekAdresi(const QString& adres);
// Whether `istekAdresi` drops a login written into the address.
bool girisDusurulur(const QString& adres);
// What the school is told when a server asks for the login that was not sent over plain http.
QString sifresizGirisMetni();

} // namespace dorvale
