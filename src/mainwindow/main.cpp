// Dorvale: the school-bell program. The composition root: it builds the platform parts,
// the services of the subsystems and the main window, and hands each its parts.
#include "alsavolume.hpp"
#include "arkaplansesduzeyi.hpp"
#include "clock.hpp"
#include "database.hpp"
#include "desktopshell.hpp"
#include "frmmain.hpp"
#include "frmmsg.hpp"
#include "gstisinma.hpp"
#include "instanceguard.hpp"
#include "kayit.hpp"
#include "korumaliuygulama.hpp"
#include "programbaslangici.hpp"
#include "prompts.hpp"
#include "qtmediaplayer.hpp"
#include "sessunucusu.hpp"
#include "simgeler.hpp"
#include "tekkopya.hpp"
#include "uygulama.hpp"
#include "widgetprompts.hpp"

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

    ProgramArgumanlari argumanlar(argc, argv);
    ekranHazirla();
    KorumaliUygulama app(argumanlar.argc(), argumanlar.argv());
    if (!ekranAcildi("Dorvale"))
        return 1;
    programiHazirla(app);
    // GStreamer starts now, off the window thread: a registry built anew takes seconds.
    gstreameriIsit();

    InstanceGuard guard;

    SystemClock saat;
    WidgetPrompts prompts(saat);
    app.setHataGosterici([&prompts](const QString& mesaj, const QString& ayrinti) {
        prompts.messageAyrintili(mesaj, ayrinti, Prompts::Icon::Critical, Prompts::Buttons::Ok, u"Hata"_s);
    });
    // A statement that could not be written is never lost silently: its box carries the
    // driver's text in the details.
    setSqlHataBildirimi([&app](const DbError& e) { app.hataBildir(e.mesaj(), e.ayrinti()); });
    DesktopShell shell;
    // The one connection to the sound server, and the PC's volume on its default output. A PC
    // without a server at start keeps the sound card's mixer until a server comes; on a PC
    // with one, also one that stalls at start, no second way to it is opened (ALSA's default
    // mixer is the server's, and its opening would wait for as long as the server stalls).
    // The start waits only for the server's one bounded first look; the mixer is opened on a
    // thread of its own.
    SesSunucusu sunucu;
    FrmMain* pencere = nullptr;
    SunucuSesDuzeyi ses(sunucu,
        sunucu.hazir() || sunucu.yanitBekleniyor()
            ? nullptr
            : std::make_unique<ArkaplanSesDuzeyi>([] { return std::make_unique<AlsaVolume>(); },
                [&pencere] {
                    if (pencere)
                        pencere->sesAygitiGeldi();
                }));
    // Media players, like the bells, play on the server that answers now and on its default
    // output.
    QtMediaPlayer mediaZil(&sunucu), mediaPlayer(&sunucu), media3(&sunucu);

    Uygulama uygulama(
        { saat, prompts, shell, ses, mediaZil, mediaPlayer, media3, {}, [&prompts] { prompts.mesajKutusuKapat(); } });
    FrmMain& frm = uygulama.pencere();
    pencere = &frm;
    prompts.setSahip(&frm);
    QObject::connect(&sunucu, &SesSunucusu::sunucuGeldi, &frm, &FrmMain::sesAygitiGeldi);

    // The session may end the program at any moment, also while the start still waits (the
    // small-screen notice): it always ends with 0, and saves only settings it has loaded.
    bool sonlaniyor = false;
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, sinyalCifti) == 0) {
        auto* bildirici = new QSocketNotifier(sinyalCifti[1], QSocketNotifier::Read, &app);
        QObject::connect(bildirici, &QSocketNotifier::activated, &frm, [&frm, &sonlaniyor, bildirici] {
            bildirici->setEnabled(false);
            char c;
            [[maybe_unused]] const auto n = ::read(sinyalCifti[1], &c, 1);
            sonlaniyor = true;
            if (frm.baslangicTamam())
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

    QSize ekran(1024, 768);
    if (const QScreen* s = QGuiApplication::primaryScreen())
        ekran = s->size();
    // A copy of this user runs: it is asked to show its window. Where it cannot be reached
    // (it runs in another session of this user), this copy says so before it ends.
    const auto digerineGoster = [&guard, &prompts] {
        if (guard.digerineGoster())
            return;
        prompts.message(u"Program bu kullanıcı için başka bir oturumda zaten çalışıyor."_s + satirSonu()
                + u"Zilleri o oturumdaki program çalar. Bu kopya kapatılacak."_s,
            Prompts::Icon::Information, Prompts::Buttons::Ok, u"Vantoro Dorvale"_s);
    };
    // One copy rings per program folder; a copy of another user's waits in the notification
    // area and takes over when that copy ends.
    // The copy that rings is one that is heard: its sound server answers and its session is
    // the one in front.
    TekKopya tek({ guard, frm, prompts, ekran, [&prompts] { prompts.mesajKutusuKapat(); }, digerineGoster, true, true,
        &sunucu });
    if (!tek.baslat())
        return 0;
    if (sonlaniyor) {
        guard.birak();
        app.setHataGosterici({});
        return 0;
    }
    const int sonuc = app.exec();
    // The next start may come at once: the single-copy locks and socket go before the
    // windows are taken down.
    guard.birak();
    setSqlHataBildirimi({});
    app.setHataGosterici({});
    return sonuc;
}
