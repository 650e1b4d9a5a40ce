/*
 * Tries Qt's Turkish catalogues in turn and installs those that load, stopping early once the
 * gathering one is in.
 */
#include "ceviri.hpp"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace dorvale {

bool qtCevirileriniYukle(QCoreApplication& uygulama)
{
    const QLocale turkce(QLocale::Turkish, QLocale::Turkey);
    const QString klasor = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    bool yuklendi = false;
    // "qt" gathers the modules' catalogues; "qtbase" alone where the gathering one is missing.
    for (const QString& ad : { u"qt"_s, u"qtbase"_s, u"qtmultimedia"_s }) {
        // installTranslator takes no ownership, so the application as parent keeps the catalogue
        // alive after the return.
        auto* ceviri = new QTranslator(&uygulama);
        // The locale completes the name: "qt" can match qt_tr.qm in the folder.
        if (ceviri->load(turkce, ad, u"_"_s, klasor) && QCoreApplication::installTranslator(ceviri)) {
            yuklendi = true;
            if (ad == u"qt"_s)
                break;
        } else {
            delete ceviri;
        }
    }
    return yuklendi;
}

} // namespace dorvale
