#include "desktopshell.hpp"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace dorvale {

DesktopShell::DesktopShell()
{
    kapatma_.setSingleShot(true);
    QObject::connect(&kapatma_, &QTimer::timeout, [this] { startDetached(kapatmaProgrami, kapatmaArgumanlari); });
}

bool DesktopShell::open(const QString& documentOrAddress)
{
    const QString hedef = documentOrAddress.trimmed();
    if (hedef.isEmpty())
        return false;
    const QUrl adres(hedef, QUrl::StrictMode);
    // "C:..." style drive letters are no schemes here; a scheme has at least two letters.
    if (adres.isValid() && adres.scheme().size() > 1 && adres.scheme() != u"file"_s)
        return QDesktopServices::openUrl(adres);
    const QString yol = adres.scheme() == u"file"_s ? adres.toLocalFile() : hedef;
    const QFileInfo fi(yol);
    if (!fi.exists())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(fi.absoluteFilePath()));
}

bool DesktopShell::startDetached(const QString& program, const QStringList& arguments)
{
    if (program.isEmpty())
        return false;
    return QProcess::startDetached(program, arguments);
}

bool DesktopShell::powerOff()
{
    if (!kapatma_.isActive())
        kapatma_.start(kapatmaBeklemesiMs);
    return true;
}

} // namespace dorvale
