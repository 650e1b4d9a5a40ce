/*
 * Loads the clock library and makes a clock through its C interface. The one-argument overload
 * chooses the path, and the other loads that file, asks it for the factory by kNixoraProgId and
 * calls CreateInstance. Each failed step gives nullptr, which sends the first overload on from the
 * registered path to the default one.
 */
#include "nixorahost.hpp"

#include "nixoraarayuzu.hpp"
#include "programfolder.hpp"
#include "registry.hpp"

#include <QFileInfo>
#include <QLibrary>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace dorvale {

QString nixoraVarsayilanYolu()
{
    return programKlasoru() + u"/libNixora.so"_s;
}

QWidget* nixoraOlustur(QWidget* parent, const QString& kutuphane)
{
    // QLibrary also tries altered file names, so only an existing file is passed on.
    if (kutuphane.isEmpty() || !QFileInfo(kutuphane).isFile())
        return nullptr;
    // Never unloaded: the clocks it made live in its code.
    QLibrary kitaplik(kutuphane);
    if (!kitaplik.load())
        return nullptr;
    const auto getClassObject = reinterpret_cast<DllGetClassObjectFn>(kitaplik.resolve("DllGetClassObject"));
    if (!getClassObject)
        return nullptr;
    const NixoraSinifFabrikasi* fabrika = nullptr;
    if (getClassObject(kNixoraProgId, &fabrika) != kNixoraTamam || !fabrika || !fabrika->CreateInstance)
        return nullptr;
    return fabrika->CreateInstance(parent);
}

QWidget* nixoraOlustur(QWidget* parent)
{
    const QString kayitli = Registry().readText(QString::fromUtf16(kNixoraKayitAnahtari), u"Path"_s);
    if (QWidget* saat = nixoraOlustur(parent, kayitli))
        return saat;
    return nixoraOlustur(parent, nixoraVarsayilanYolu());
}

} // namespace dorvale
