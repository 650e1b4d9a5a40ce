#include "shellfolders.hpp"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace dorvale::ShellFolders {

namespace {

// A folder that is this user's alone: a real folder (not a link), owned by this user, that
// no other account can write into or read.
bool kendiKlasorum(const QString& yol)
{
    struct stat st { };
    if (::lstat(QFile::encodeName(yol).constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

} // namespace

QString cache()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + u"/Vantoro"_s;
}

QString personal() { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); }

QString temp()
{
    // Under the user's runtime folder (made 0700 by the session) or else the user's own
    // cache, never a predictable name in the shared /tmp: another account could place a
    // link there and have the program delete or write through it.
    QString taban = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (taban.isEmpty() || !kendiKlasorum(taban)) {
        taban = cache();
        QDir().mkpath(taban);
    }
    const QString yol = taban + u"/dorvale-gecici"_s;
    const QByteArray ad = QFile::encodeName(yol);
    if (::mkdir(ad.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    // Made by us, or found: either way only a real folder of this user's, closed to others.
    return kendiKlasorum(yol) ? yol : QString();
}

} // namespace dorvale::ShellFolders
