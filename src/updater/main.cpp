// Tivrel: installs the newest main program from the update server.
#include "ceviri.hpp"
#include "frmguncel.hpp"
#include "guncelleyici.hpp"
#include "guncelleyiciayarlari.hpp"
#include "kutuprompts.hpp"
#include "programfolder.hpp"

#if __has_include("desktopshell.hpp")
#include "desktopshell.hpp"
#else
#include "shell.hpp"
#include <QDesktopServices>
#include <QProcess>
#include <QUrl>
#endif

#include <QApplication>

using namespace Qt::StringLiterals;

#if !__has_include("desktopshell.hpp")
namespace {
class TivrelShell final : public dorvale::Shell {
public:
    bool open(const QString& adres) override { return QDesktopServices::openUrl(QUrl(adres.trimmed())); }
    bool startDetached(const QString& program, const QStringList& arguments) override
    {
        return QProcess::startDetached(program, arguments);
    }
    bool powerOff() override { return false; }
};
} // namespace
#endif

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Tivrel"_s);
    // Qt's own texts ("OK" of the boxes) in Turkish, as every text of the program.
    dorvale::qtCevirileriniYukle(app);

    dorvale::KutuPrompts prompts;
#if __has_include("desktopshell.hpp")
    dorvale::DesktopShell shell;
#else
    TivrelShell shell;
#endif
    dorvale::Guncelleyici guncelleyici(prompts, shell, dorvale::guncelleyiciAyarlariniOku(), dorvale::programKlasoru());
    dorvale::FrmGuncel pencere(guncelleyici);
    prompts.setSahip(&pencere);
    QObject::connect(&guncelleyici, &dorvale::Guncelleyici::bitir, &app, [](int kod) { QCoreApplication::exit(kod); });
    pencere.show();
    return app.exec();
}
