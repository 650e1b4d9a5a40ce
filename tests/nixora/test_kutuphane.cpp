/*
 * Exercises the built clock library in two ways: through its exported functions, and through the
 * host function that locates a library and creates a widget from it. The first fixture loads the
 * library and resolves the exports before each body, so the tests call plain function pointers.
 * What registration stores is read back through Registry. The host tests steer the search with the
 * stored Path value and with a copy of the library in the program folder, so the order of their
 * steps matters.
 */
#include "nixoraarayuzu.hpp"
#include "nixorahost.hpp"
#include "registry.hpp"
#include "testortami.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace dorvale;

namespace {

const QString kKutuphane = QStringLiteral(DORVALE_APP_DIR "/libNixora.so");
// No length is passed, so the key constant has to end in a null character.
const QString kAnahtar = QString::fromUtf16(kNixoraKayitAnahtari);

// The built library, loaded as the main window loads it.
class KutuphaneTesti : public test::OrtamliTest {
protected:
    void SetUp() override
    {
        // These assertions are fatal: if one fails here, the test body does not run, so no test
        // calls through a null pointer.
        ASSERT_TRUE(QFileInfo::exists(kKutuphane)) << kKutuphane.toStdString();
        ASSERT_TRUE(lib.load()) << lib.errorString().toStdString();
        // The cast checks nothing. The export must carry this exact, unmangled name, and its
        // signature must match the function type.
        kaydet = reinterpret_cast<DllRegisterServerFn>(lib.resolve("DllRegisterServer"));
        sil = reinterpret_cast<DllUnregisterServerFn>(lib.resolve("DllUnregisterServer"));
        sinif = reinterpret_cast<DllGetClassObjectFn>(lib.resolve("DllGetClassObject"));
        bosalabilir = reinterpret_cast<DllCanUnloadNowFn>(lib.resolve("DllCanUnloadNow"));
        ASSERT_TRUE(kaydet && sil && sinif && bosalabilir);
    }

    // QLibrary's destructor does not unload, so the library and its use count can live on into
    // later tests of the same process. A test that creates a clock or takes a lock must give it
    // back.
    QLibrary lib { kKutuphane };
    DllRegisterServerFn kaydet = nullptr;
    DllUnregisterServerFn sil = nullptr;
    DllGetClassObjectFn sinif = nullptr;
    DllCanUnloadNowFn bosalabilir = nullptr;
};

TEST_F(KutuphaneTesti, RegistrationRecordsAndRemovesTheLibrarysPath)
{
    Registry kayit;
    // A null QString equals an empty one, so this accepts a missing value as well as an empty one.
    EXPECT_EQ(kayit.readText(kAnahtar, u"Path"_s), QString());
    EXPECT_EQ(kaydet(), kNixoraTamam);
    EXPECT_EQ(kayit.readText(kAnahtar, u"Path"_s), QFileInfo(kKutuphane).absoluteFilePath());
    EXPECT_EQ(kayit.readText(kAnahtar, u"ProgID"_s), u"Nixora.UserControl1"_s);
    EXPECT_TRUE(QFile::exists(ortam.configKlasoru() + u"/Vantoro/Dorvale.ini"_s));
    // The program's own values under the same key survive both.
    kayit.writeText(u"Vantoro\\Dorvale"_s, u"Hide"_s, u"Yes"_s);
    EXPECT_EQ(kaydet(), kNixoraTamam); // again: no harm
    // One removal undoes both registrations: they overwrite the same values and are not counted.
    EXPECT_EQ(sil(), kNixoraTamam);
    EXPECT_EQ(kayit.readText(kAnahtar, u"Path"_s), QString());
    EXPECT_EQ(kayit.readText(kAnahtar, u"ProgID"_s), QString());
    EXPECT_EQ(kayit.readText(u"Vantoro\\Dorvale"_s, u"Hide"_s), u"Yes"_s);
    EXPECT_EQ(sil(), kNixoraTamam); // nothing left to remove
}

TEST_F(KutuphaneTesti, RegistrationThatCannotBeWrittenIsReported)
{
    // The configuration folder is a file: nothing can be stored.
    QDir(ortam.configKlasoru()).removeRecursively();
    // The directory has to be gone first, since a file cannot be opened for writing where a
    // directory stands.
    QFile engel(ortam.configKlasoru());
    ASSERT_TRUE(engel.open(QIODevice::WriteOnly));
    engel.close();
    EXPECT_NE(kaydet(), kNixoraTamam);
}

TEST_F(KutuphaneTesti, FactoryMakesTheClockByNameAndKeepsTheLibraryInUse)
{
    const NixoraSinifFabrikasi* f = nullptr;
    ASSERT_EQ(sinif("Nixora.UserControl1", &f), kNixoraTamam);
    ASSERT_NE(f, nullptr);
    // The size field lets both sides compare their idea of the struct: it must equal the size this
    // test was compiled with.
    EXPECT_EQ(f->boyut, sizeof(NixoraSinifFabrikasi));
    // Holding the factory does not count as use; a living clock or a lock does.
    EXPECT_EQ(bosalabilir(), kNixoraTamam);

    QWidget ev;
    QWidget* saat = f->CreateInstance(&ev);
    ASSERT_NE(saat, nullptr);
    EXPECT_EQ(saat->parent(), &ev);
    // The concrete class is reached only through its meta-object and properties, so the test needs
    // none of its declarations.
    EXPECT_EQ(QString::fromLatin1(saat->metaObject()->className()), u"dorvale::nixora::UserControl1"_s);
    EXPECT_EQ(saat->property("Style").toInt(), 0);
    EXPECT_EQ(bosalabilir(), kNixoraHayir);

    // Style through the property, colours checked on the picture.
    saat->resize(129, 25);
    ev.show();
    const QRgb renkler[3] = { qRgb(0, 255, 0), qRgb(255, 0, 0), qRgb(0, 255, 255) };
    // The clock starts in style 0, so beginning with 1 makes every step a real change, and the
    // last one returns to the start.
    for (int s : { 1, 2, 0 }) {
        EXPECT_TRUE(saat->setProperty("Style", s));
        EXPECT_EQ(saat->property("Style").toInt(), s);
        const QImage img = saat->grab().toImage().convertToFormat(QImage::Format_RGB32);
        int yanik = 0, baska = 0;
        for (int y = 0; y < 25; ++y)
            for (int x = 18; x < 36; ++x) { // the second hour digit is always a digit
                const QRgb c = img.pixel(x, y);
                yanik += c == renkler[s];
                // The next style's lit colour must not appear at all; for style 2 the index wraps
                // to 0, green.
                baska += c == renkler[(s + 1) % 3];
            }
        // A 1 lights the fewest segments, two uprights of 26 pixels each in the strips, so even
        // that digit gives 52 and clears the limit.
        EXPECT_GT(yanik, 20) << s;
        EXPECT_EQ(baska, 0) << s;
    }

    // Deleting the child also takes it out of its parent's list, so the parent will not delete it
    // again.
    delete saat;
    EXPECT_EQ(bosalabilir(), kNixoraTamam);
    EXPECT_EQ(f->LockServer(1), kNixoraTamam);
    EXPECT_EQ(bosalabilir(), kNixoraHayir);
    EXPECT_EQ(f->LockServer(0), kNixoraTamam);
    EXPECT_EQ(bosalabilir(), kNixoraTamam);
}

TEST_F(KutuphaneTesti, ClassIdentities)
{
    const NixoraSinifFabrikasi* f = nullptr;
    EXPECT_EQ(sinif("{09c124b9-dfe5-49cf-86af-991cfd6c1e49}", &f), kNixoraTamam);
    EXPECT_NE(f, nullptr);
    // The pointer still holds the factory from the call above, so the null check that follows
    // shows that a failed lookup clears it.
    EXPECT_EQ(sinif("Nixora.UserControl2", &f), kNixoraSinifYok);
    EXPECT_EQ(f, nullptr);
    EXPECT_EQ(sinif(nullptr, &f), kNixoraGecersizIsaretci);
    EXPECT_EQ(sinif("Nixora.UserControl1", nullptr), kNixoraGecersizIsaretci);
}

class HostTesti : public test::OrtamliTest { };

TEST_F(HostTesti, CreatesTheClockFromTheRegisteredLibraryOrBesideTheProgram)
{
    QWidget ev;
    EXPECT_EQ(nixoraOlustur(&ev, u"/yok/libNixora.so"_s), nullptr);
    EXPECT_EQ(nixoraOlustur(&ev, QString()), nullptr);
    // Nothing registered, nothing beside the program.
    EXPECT_EQ(nixoraOlustur(&ev), nullptr);

    // Without a parent the caller owns the widget, hence the unique_ptr; the others belong to the
    // parent widget.
    std::unique_ptr<QWidget> dogrudan(nixoraOlustur(nullptr, kKutuphane));
    ASSERT_NE(dogrudan, nullptr);
    EXPECT_TRUE(dogrudan->property("Style").isValid());

    // Registered: found through its path.
    Registry().writeText(kAnahtar, u"Path"_s, kKutuphane);
    QWidget* kayitli = nixoraOlustur(&ev);
    ASSERT_NE(kayitli, nullptr);
    EXPECT_EQ(kayitli->parent(), &ev);

    // A stale registration falls back to the copy beside the program.
    Registry().writeText(kAnahtar, u"Path"_s, u"/eski/kurulum/libNixora.so"_s);
    EXPECT_EQ(nixoraOlustur(&ev), nullptr);
    // QFile::copy refuses to overwrite, so this also requires that no copy was there during the
    // failed attempt just before.
    ASSERT_TRUE(QFile::copy(kKutuphane, ortam.programKlasoru() + u"/libNixora.so"_s));
    EXPECT_EQ(nixoraVarsayilanYolu(), ortam.programKlasoru() + u"/libNixora.so"_s);
    EXPECT_NE(nixoraOlustur(&ev), nullptr);

    // A file that is no library gives no clock.
    Registry().writeText(kAnahtar, u"Path"_s, ortam.kok() + u"/bozuk.so"_s);
    QFile bozuk(ortam.kok() + u"/bozuk.so"_s);
    ASSERT_TRUE(bozuk.open(QIODevice::WriteOnly));
    bozuk.write("not a library");
    bozuk.close();
    EXPECT_NE(nixoraOlustur(&ev), nullptr); // still the one beside the program
    // A path given explicitly is the only one tried: the good copy beside the program is not used
    // instead.
    EXPECT_EQ(nixoraOlustur(&ev, ortam.kok() + u"/bozuk.so"_s), nullptr);
}

} // namespace
