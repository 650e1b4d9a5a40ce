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

bool kendiKlasorum(const QString& yol)
{
    struct stat st { };
    if (::lstat(QFile::encodeName(yol).constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

namespace {

// This user's own runtime folder: the session's ($XDG_RUNTIME_DIR, else the one the login
// made under /run/user) when it is the user's alone; empty when there is none.
QString oturumKlasoru()
{
    const QString xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!xdg.isEmpty())
        return kendiKlasorum(xdg) ? xdg : QString();
    const QString run = u"/run/user/"_s + QString::number(::getuid());
    return kendiKlasorum(run) ? run : QString();
}

// `ad` under `taban`: made 0700 when missing; only a real folder of this user's, closed to others.
QString ozelAltKlasor(const QString& taban, const QString& ad)
{
    const QString yol = taban + u'/' + ad;
    if (::mkdir(QFile::encodeName(yol).constData(), 0700) != 0 && errno != EEXIST)
        return {};
    return kendiKlasorum(yol) ? yol : QString();
}

} // namespace

QString cache()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + u"/Vantoro"_s;
}

QString personal()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString runtime()
{
    // Never a predictable name in the shared /tmp: another account could place a file or a
    // link there first and hold it.
    if (const QString k = oturumKlasoru(); !k.isEmpty())
        return k;
    QDir().mkpath(cache());
    return ozelAltKlasor(cache(), u"calisma"_s);
}

QString temp()
{
    // Under the user's runtime folder (made 0700 by the session) or else the user's own
    // cache, never a predictable name in the shared /tmp: another account could place a
    // link there and have the program delete or write through it.
    QString taban = oturumKlasoru();
    if (taban.isEmpty()) {
        taban = cache();
        QDir().mkpath(taban);
    }
    return ozelAltKlasor(taban, u"dorvale-gecici"_s);
}

} // namespace dorvale::ShellFolders
