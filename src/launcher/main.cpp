// start: asks the main program to start hidden in the notification area, and starts it.
#include "ceviri.hpp"
#include "kayit.hpp"
#include "programbaslangici.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

using namespace Qt::StringLiterals;

int main(int argc, char* argv[])
{
    dorvale::ProgramArgumanlari argumanlar(argc, argv);
    QCoreApplication app(argumanlar.argc(), argumanlar.argv());
    QCoreApplication::setApplicationName(u"start"_s);
    dorvale::qtCevirileriniYukle(app);
    dorvale::regYaz(dorvale::RegKok::CurrentUser, QString::fromUtf16(dorvale::kayitAnahtari), u"Hide"_s, u"Yes"_s);
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath(u"Dorvale"_s);
    // A failed start is ignored.
    QProcess::startDetached(program, {}, QCoreApplication::applicationDirPath());
    return 0;
}
