#include "yardim.hpp"

#include "programfolder.hpp"
#include "shell.hpp"

#include <QFileInfo>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace dorvale {

bool showHelp(Shell& shell, int context)
{
    const QString sayfa = programKlasoru() + u"/help/index.html"_s;
    if (!QFileInfo(sayfa).isFile())
        return false;
    QUrl adres = QUrl::fromLocalFile(sayfa);
    adres.setFragment(QString::number(context));
    return shell.open(adres.toString(QUrl::FullyEncoded));
}

} // namespace dorvale
