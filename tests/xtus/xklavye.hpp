#pragma once

namespace dorvale::test {

// A private X server for one test program, and its keyboard and mouse driven like a person's
// (XTest: the server repeats a held key itself, as it does for a real keyboard).
class XKlavye {
public:
    // Starts Xvfb on a free display and points DISPLAY at it; false when it cannot start.
    static bool sunucuBaslat();
    static void sunucuDurdur();
    // The keyboard of that server; the repeat starts after `gecikmeMs` and comes every
    // `aralikMs`.
    static bool ac(int gecikmeMs, int aralikMs);
    static void kapat();
    // Presses or lets go the key of an X key name ("e", "Control_L", "Return").
    static void tus(const char* ad, bool basili);
    // The key code of an X key name on that keyboard.
    static int kod(const char* ad);
    // A click (two for a double-click) of the left button at a point of the screen.
    static void tikla(int x, int y, int kez = 1);
};

} // namespace dorvale::test
