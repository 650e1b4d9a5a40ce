/*
 * Runs a private Xvfb server for the test process and injects key and mouse events into it through
 * XTest. The static methods share the server's pid and one Xlib connection. The server has to be
 * started first, because that sets DISPLAY, from which the connection is then opened. While no
 * connection is open, key and click requests do nothing.
 */
#include "xklavye.hpp"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace dorvale::test {

namespace {
pid_t sunucu = 0;
Display* ekran = nullptr;

bool varMi(const std::string& yol)
{
    struct stat st { };
    return ::stat(yol.c_str(), &st) == 0;
}
} // namespace

bool XKlavye::sunucuBaslat()
{
    for (int n = 140; n < 200; ++n) {
        // Built by append: GCC 12 at -O3 takes "literal" + std::string for an overlapping copy.
        const std::string sayi = std::to_string(n);
        std::string soket = "/tmp/.X11-unix/X";
        soket += sayi;
        std::string kilit = "/tmp/.X";
        kilit += sayi;
        kilit += "-lock";
        // Either trace counts as taken: display 140 is passed over if /tmp/.X11-unix/X140 or
        // /tmp/.X140-lock exists.
        if (varMi(soket) || varMi(kilit))
            continue;
        std::string ad = ":";
        ad += sayi;
        const pid_t p = ::fork();
        if (p < 0)
            return false;
        if (p == 0) {
            // Goes with the test program, also when that one ends by a crash.
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            std::freopen("/dev/null", "w", stdout);
            std::freopen("/dev/null", "w", stderr);
            ::execlp("Xvfb", "Xvfb", ad.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Up when its socket is there (a few seconds at most), unless it gave up (the
        // display was taken meanwhile).
        for (int i = 0; i < 100; ++i) {
            // 100 polls of 50 ms give each display number about 5 seconds.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            int durum = 0;
            // Looked at before the socket, which could belong to another server that took this
            // number.
            if (::waitpid(p, &durum, WNOHANG) == p)
                break;
            if (varMi(soket)) {
                sunucu = p;
                ::setenv("DISPLAY", ad.c_str(), 1);
                return true;
            }
        }
        ::kill(p, SIGTERM);
        ::waitpid(p, nullptr, 0);
    }
    return false;
}

void XKlavye::sunucuDurdur()
{
    // Closed while the server still runs: Xlib ends the process by default when a connection
    // breaks under it.
    kapat();
    if (sunucu > 0) {
        ::kill(sunucu, SIGTERM);
        ::waitpid(sunucu, nullptr, 0);
        sunucu = 0;
    }
}

bool XKlavye::ac(int gecikmeMs, int aralikMs)
{
    // An open connection is reused, so a repeated call only sets the repeat times again.
    if (!ekran)
        ekran = XOpenDisplay(nullptr);
    if (!ekran)
        return false;
    int olay = 0, hata = 0, ana = 0, alt = 0;
    if (!XTestQueryExtension(ekran, &olay, &hata, &ana, &alt))
        return false;
    XAutoRepeatOn(ekran);
    XkbSetAutoRepeatRate(ekran, XkbUseCoreKbd, static_cast<unsigned>(gecikmeMs), static_cast<unsigned>(aralikMs));
    // Waits until the server has handled the repeat settings, so they hold for the next key
    // pressed.
    XSync(ekran, False);
    return true;
}

void XKlavye::kapat()
{
    if (ekran) {
        XCloseDisplay(ekran);
        ekran = nullptr;
    }
}

void XKlavye::tus(const char* ad, bool basili)
{
    if (!ekran)
        return;
    const KeyCode kod = XKeysymToKeycode(ekran, XStringToKeysym(ad));
    XTestFakeKeyEvent(ekran, kod, basili ? True : False, CurrentTime);
    // Without the flush the event could stay in Xlib's output buffer and reach the server late.
    XFlush(ekran);
}

int XKlavye::kod(const char* ad)
{
    // 0 also stands for a key name that has no key on this keyboard.
    return ekran ? XKeysymToKeycode(ekran, XStringToKeysym(ad)) : 0;
}

void XKlavye::tikla(int x, int y, int kez)
{
    if (!ekran)
        return;
    // Screen -1 means the one the pointer is already on.
    XTestFakeMotionEvent(ekran, -1, x, y, CurrentTime);
    for (int i = 0; i < kez; ++i) {
        XTestFakeButtonEvent(ekran, 1, True, CurrentTime);
        XTestFakeButtonEvent(ekran, 1, False, CurrentTime);
    }
    XFlush(ekran);
}

} // namespace dorvale::test
