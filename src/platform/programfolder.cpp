/*
 * Takes the folder from DORVALE_HOME unless that is empty, else from QCoreApplication, which must
 * exist by then.
 */
#include "programfolder.hpp"

#include <QCoreApplication>
#include <QDir>

namespace dorvale {

QString programKlasoru()
{
    const QString home = qEnvironmentVariable("DORVALE_HOME");
    if (!home.isEmpty())
        return QDir::cleanPath(home);
    return QCoreApplication::applicationDirPath();
}

} // namespace dorvale
