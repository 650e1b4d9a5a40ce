#include "shellfolders.hpp"

#include <QDir>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace dorvale::ShellFolders {

QString cache()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + u"/Vantoro"_s;
}

QString personal() { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); }

QString temp() { return QDir::tempPath() + u"/vantoro-dorvale-"_s + qEnvironmentVariable("USER", u"user"_s); }

} // namespace dorvale::ShellFolders
