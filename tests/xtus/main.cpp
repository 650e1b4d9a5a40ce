// The test program's own start: a private X server first, so the application is a real X
// client (the held-key repeats this program tests come only from an X server's keyboard).
#include "xklavye.hpp"

#include <QApplication>
#include <gtest/gtest.h>

namespace dorvale::test {
bool xVar = false;
}

int main(int argc, char** argv)
{
    dorvale::test::xVar = dorvale::test::XKlavye::sunucuBaslat();
    qputenv("QT_QPA_PLATFORM", dorvale::test::xVar ? "xcb" : "offscreen");
    int sonuc = 0;
    {
        QApplication app(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
        ::testing::InitGoogleTest(&argc, argv);
        sonuc = RUN_ALL_TESTS();
    }
    dorvale::test::XKlavye::sunucuDurdur();
    return sonuc;
}
