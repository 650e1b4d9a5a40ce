// Tivrel: installs the newest main program from the update server.
#include "ceviri.hpp"
#include "clock.hpp"
#include "desktopshell.hpp"
#include "frmguncel.hpp"
#include "guncelleyici.hpp"
#include "guncelleyiciayarlari.hpp"
#include "programbaslangici.hpp"
#include "programfolder.hpp"
#include "widgetprompts.hpp"

#include <QApplication>

using namespace Qt::StringLiterals;

int main(int argc, char* argv[])
{
    dorvale::ProgramArgumanlari argumanlar(argc, argv);
    dorvale::ekranHazirla();
    QApplication app(argumanlar.argc(), argumanlar.argv());
    if (!dorvale::ekranAcildi("Tivrel"))
        return 1;
    QApplication::setApplicationName(u"Tivrel"_s);
    // Qt's own texts ("OK" of the boxes) in Turkish, as every text of the program.
    dorvale::qtCevirileriniYukle(app);

    // The same boxes as the main program's: a key held when one opens answers nothing, and
    // a long path fits the screen.
    dorvale::SystemClock saat;
    dorvale::WidgetPrompts prompts(saat);
    dorvale::DesktopShell shell;
    dorvale::Guncelleyici guncelleyici(prompts, shell, dorvale::guncelleyiciAyarlariniOku(), dorvale::programKlasoru());
    dorvale::FrmGuncel pencere(guncelleyici);
    prompts.setSahip(&pencere);
    QObject::connect(&guncelleyici, &dorvale::Guncelleyici::bitir, &app, [](int kod) { QCoreApplication::exit(kod); });
    pencere.show();
    const int sonuc = app.exec();
    // However the updater ended, without an install the unchanged program rings again.
    guncelleyici.programiCalistir();
    return sonuc;
}
