#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QtGlobal>

namespace dorvale {

// Root keys of the registry routines.
enum class RegKok { CurrentUser, LocalMachine };

// The program's key under the current user's root, directly (no "Software\" in front).
inline constexpr char16_t kayitAnahtari[] = u"Vantoro\\Dorvale";
// The auto-start values (kept as session autostart entries) and the user's folders.
inline constexpr char16_t runAnahtari[] = u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr char16_t shellFoldersAnahtari[] = u"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

// Each routine opens, does one thing and closes; none reports a failure. A missing text
// reads as empty, a missing number as 0; a number read as text is empty, text read as a
// number is 0.
QString regOku(RegKok kok, const QString& anahtar, const QString& ad);
void regYaz(RegKok kok, const QString& anahtar, const QString& ad, const QString& deger);
qint32 regDwordOku(RegKok kok, const QString& anahtar, const QString& ad);
void regDwordYaz(RegKok kok, const QString& anahtar, const QString& ad, qint32 deger);
void regSil(RegKok kok, const QString& anahtar, const QString& ad);
// Whether a value of the current user's key is stored.
bool regVarMi(RegKok kok, const QString& anahtar, const QString& ad);
// Several values of one key of the current user in one write of the settings file: a
// QString value is text, anything else a number. All land together or none.
void regTopluYaz(const QString& anahtar, const QList<QPair<QString, QVariant>>& degerler);

// CR LF.
QString satirSonu();

// Shorthands for the program's own key and its subkeys.
QString ayarAnahtari();    // kayitAnahtari + "\Settings"
QString ozelZilAnahtari(); // kayitAnahtari + "\SelfRing"

} // namespace dorvale
