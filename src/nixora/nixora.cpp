// The four entry points of libNixora.so. Only these are visible outside the library.

#include "nixoraarayuzu.hpp"
#include "registry.hpp"
#include "usercontrol1.hpp"

#include <QFileInfo>

#include <atomic>
#include <cstring>
#include <dlfcn.h>
#include <strings.h>

using namespace Qt::StringLiterals;

namespace {

std::atomic<int> kilitler { 0 };

QWidget* olustur(QWidget* parent)
{
    return new dorvale::nixora::UserControl1(parent);
}

// A release at zero changes nothing and still reports success, so a surplus release does not
// cancel a later lock.
NixoraSonuc kilitle(int evet)
{
    if (evet)
        ++kilitler;
    else if (kilitler.load() > 0)
        --kilitler;
    return kNixoraTamam;
}

// Constant and static: hosts receive a pointer to this one object, which they must not free and
// which is valid only while the library is loaded.
const NixoraSinifFabrikasi kFabrika { sizeof(NixoraSinifFabrikasi), &olustur, &kilitle };

// The absolute path of this library file.
QString kutuphaneYolu()
{
    Dl_info bilgi {};
    // The address of a function in this library makes dladdr report this file and not the host
    // program.
    if (dladdr(reinterpret_cast<void*>(&olustur), &bilgi) == 0 || !bilgi.dli_fname)
        return {};
    // The loader may report a relative name, which would mean another file once a host runs from a
    // different working directory.
    return QFileInfo(QString::fromLocal8Bit(bilgi.dli_fname)).absoluteFilePath();
}

QString anahtar()
{
    return QString::fromUtf16(kNixoraKayitAnahtari);
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) NixoraSonuc DllRegisterServer()
{
    // Found before anything is written, so a failure here leaves an existing record untouched.
    const QString yol = kutuphaneYolu();
    if (yol.isEmpty())
        return kNixoraKayitHatasi;
    dorvale::Registry kayit;
    kayit.writeText(anahtar(), u"Path"_s, yol);
    kayit.writeText(anahtar(), u"ProgID"_s, QString::fromLatin1(kNixoraProgId));
    kayit.writeText(anahtar(), u"CLSID"_s, QString::fromLatin1(kNixoraClsid));
    // The store reports no failure itself: a record that does not read back was not made.
    if (kayit.readText(anahtar(), u"Path"_s) != yol)
        return kNixoraKayitHatasi;
    return kNixoraTamam;
}

__attribute__((visibility("default"))) NixoraSonuc DllUnregisterServer()
{
    dorvale::Registry kayit;
    kayit.remove(anahtar(), u"Path"_s);
    kayit.remove(anahtar(), u"ProgID"_s);
    kayit.remove(anahtar(), u"CLSID"_s);
    // Path alone decides the result, since it is the value hosts load the library from.
    if (!kayit.readText(anahtar(), u"Path"_s).isEmpty())
        return kNixoraKayitHatasi;
    return kNixoraTamam;
}

__attribute__((visibility("default"))) NixoraSonuc DllGetClassObject(
    const char* sinif, const NixoraSinifFabrikasi** fabrika)
{
    // Without somewhere to put the factory nothing can be returned; once this holds, the output is
    // cleared first, so that each later error leaves the caller with null.
    if (!fabrika)
        return kNixoraGecersizIsaretci;
    *fabrika = nullptr;
    if (!sinif)
        return kNixoraGecersizIsaretci;
    // Both comparisons give 0 on a match, so this refuses a name that matches neither. The
    // programmatic name must match in case; the identity need not, as its hex digits may be
    // written either way.
    if (std::strcmp(sinif, kNixoraProgId) != 0 && strcasecmp(sinif, kNixoraClsid) != 0)
        return kNixoraSinifYok;
    *fabrika = &kFabrika;
    return kNixoraTamam;
}

__attribute__((visibility("default"))) NixoraSonuc DllCanUnloadNow()
{
    return dorvale::nixora::UserControl1::canliSayisi() == 0 && kilitler.load() == 0 ? kNixoraTamam : kNixoraHayir;
}

} // extern "C"
