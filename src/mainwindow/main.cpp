// Dorvale: the school-bell program. The composition root: it builds the platform parts,
// the services of the subsystems and the main window, and hands each its parts.
#include "alsavolume.hpp"
#include "clock.hpp"
#include "desktopshell.hpp"
#include "frmmain.hpp"
#include "frmmsg.hpp"
#include "instanceguard.hpp"
#include "qtmediaplayer.hpp"
#include "simgeler.hpp"
#include "uygulama.hpp"
#include "widgetprompts.hpp"

#include <QApplication>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {



// The session's end arrives as SIGTERM when no session manager talks to us: it is turned
// into an event of the loop, so the settings are saved as on a hidden close.
int sinyalCifti[2] = { -1, -1 };

void sinyalGeldi(int)
{
    const char c = 1;
    [[maybe_unused]] const auto n = ::write(sinyalCifti[0], &c, 1);
}

} // namespace

int main(int argc, char* argv[])
{
    using namespace dorvale;

    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Vantoro Dorvale"_s);
    QApplication::setApplicationDisplayName(u"Vantoro Dorvale"_s);
    QApplication::setOrganizationName(u"Vantoro"_s);
    QApplication::setWindowIcon(programSimgesi());
    // The main window hides to the notification area: closing a window never ends the program.
    QApplication::setQuitOnLastWindowClosed(false);

    InstanceGuard guard;
    const bool ilkKopya = guard.ilkKopya();

    SystemClock saat;
    WidgetPrompts prompts(saat);
    DesktopShell shell;
    AlsaVolume ses;
    QtMediaPlayer mediaZil, mediaPlayer, media3;

    Uygulama uygulama({ saat, prompts, shell, ses, mediaZil, mediaPlayer, media3, {},
        [&prompts] { prompts.msgKutusu().kapat(); } });
    FrmMain& frm = uygulama.pencere();
    prompts.setSahip(&frm);

    QSize ekran(1024, 768);
    if (const QScreen* s = QGuiApplication::primaryScreen())
        ekran = s->size();
    if (!frm.Form_Initialize(ekran, ilkKopya, [&guard] { guard.digerineGoster(); }))
        return 0;
    QObject::connect(&guard, &InstanceGuard::gosterIstendi, &frm, &FrmMain::digerKopyaGosterIstedi);

    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, sinyalCifti) == 0) {
        auto* bildirici = new QSocketNotifier(sinyalCifti[1], QSocketNotifier::Read, &app);
        QObject::connect(bildirici, &QSocketNotifier::activated, &frm, [&frm, bildirici] {
            bildirici->setEnabled(false);
            char c;
            [[maybe_unused]] const auto n = ::read(sinyalCifti[1], &c, 1);
            frm.oturumKapaniyor();
            QCoreApplication::exit(0);
        });
        struct sigaction sa = {};
        sa.sa_handler = sinyalGeldi;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESTART;
        sigaction(SIGTERM, &sa, nullptr);
        sigaction(SIGHUP, &sa, nullptr);
    }

    QTimer::singleShot(0, &frm, &FrmMain::Form_Load);
    return app.exec();
}
