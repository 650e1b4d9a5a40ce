/*
 * Routes registry-style calls to one of three stores, chosen by root and key path. The
 * LocalMachine Run key goes to Autostart, text reads of the current user's Shell Folders key go to
 * ShellFolders, and ordinary keys of the current user go to Registry. Each call builds its own
 * temporary store object, so nothing is shared between calls here.
 */
#include "kayit.hpp"

#include "autostart.hpp"
#include "registry.hpp"
#include "shellfolders.hpp"

using namespace Qt::StringLiterals;

namespace dorvale {

namespace {

// Compares the whole path without regard to case, so a subkey or a trailing backslash does not
// match.
bool esit(const QString& a, const char16_t* b) { return a.compare(QStringView(b), Qt::CaseInsensitive) == 0; }

// The root counts too: the same path under CurrentUser is an ordinary Registry key.
bool runAnahtariMi(RegKok kok, const QString& anahtar) { return kok == RegKok::LocalMachine && esit(anahtar, runAnahtari); }

} // namespace

QString regOku(RegKok kok, const QString& anahtar, const QString& ad)
{
    if (runAnahtariMi(kok, anahtar))
        return Autostart().read(ad);
    // Must follow the Run test, since that key is itself under LocalMachine.
    if (kok == RegKok::LocalMachine)
        return {};
    if (esit(anahtar, shellFoldersAnahtari)) {
        if (ad.compare(u"Cache"_s, Qt::CaseInsensitive) == 0)
            return ShellFolders::cache();
        if (ad.compare(u"Personal"_s, Qt::CaseInsensitive) == 0)
            return ShellFolders::personal();
        // Any other folder name reads as empty and does not fall through to Registry.
        return {};
    }
    return Registry().readText(anahtar, ad);
}

void regYaz(RegKok kok, const QString& anahtar, const QString& ad, const QString& deger)
{
    if (runAnahtariMi(kok, anahtar)) {
        Autostart().write(ad, deger);
        return;
    }
    if (kok == RegKok::LocalMachine || esit(anahtar, shellFoldersAnahtari))
        return; // nothing else of the system is written
    Registry().writeText(anahtar, ad, deger);
}

qint32 regDwordOku(RegKok kok, const QString& anahtar, const QString& ad)
{
    if (kok == RegKok::LocalMachine)
        return 0;
    return Registry().readDword(anahtar, ad);
}

void regDwordYaz(RegKok kok, const QString& anahtar, const QString& ad, qint32 deger)
{
    if (kok == RegKok::LocalMachine)
        return;
    Registry().writeDword(anahtar, ad, deger);
}

void regSil(RegKok kok, const QString& anahtar, const QString& ad)
{
    if (runAnahtariMi(kok, anahtar)) {
        Autostart().remove(ad);
        return;
    }
    if (kok == RegKok::LocalMachine)
        return;
    Registry().remove(anahtar, ad);
}

bool regVarMi(RegKok kok, const QString& anahtar, const QString& ad)
{
    // Run entries also give false here, even when regOku would return their text.
    if (kok == RegKok::LocalMachine || esit(anahtar, shellFoldersAnahtari))
        return false;
    return Registry().contains(anahtar, ad);
}

void regTopluYaz(const QString& anahtar, const QList<QPair<QString, QVariant>>& degerler)
{
    QList<Registry::Deger> liste;
    // Every item gets the same key; an empty list still reaches writeMany.
    for (const auto& [ad, deger] : degerler)
        liste.append({ anahtar, ad, deger });
    Registry().writeMany(liste);
}

QString satirSonu() { return u"\r\n"_s; }

QString ayarAnahtari() { return QString::fromUtf16(kayitAnahtari) + u"\\Settings"_s; }

QString ozelZilAnahtari() { return QString::fromUtf16(kayitAnahtari) + u"\\SelfRing"_s; }

} // namespace dorvale
