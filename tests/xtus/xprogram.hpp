#pragma once

#include "cizelge.hpp"
#include "kayit.hpp"
#include "uygulamatesti.hpp"

#include <QApplication>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace dorvale::test {

// The whole program started on the X server with its window shown on the timetable page
// (its dialog asked about), for a screen of `ekran`. No window manager runs here: `yonetici`
// gives the keyboard to the window on top, as a person would. False when the window never
// got it.
inline bool xProgramiAc(GercekKutuluProgram& g, QTimer& yonetici, QSize ekran)
{
    if (!g.uyg->pencere().Form_Initialize(ekran, true))
        return false;
    g.uyg->pencere().Form_Load();
    FrmMain& w = g.uyg->pencere();
    w.show();
    w.tabMenu()->setCurrentIndex(1);
    regYaz(RegKok::CurrentUser, ayarAnahtari(), QStringLiteral("CzlgDlg"), QStringLiteral("True"));
    QObject::connect(&yonetici, &QTimer::timeout, [&w] {
        QWidget* ust = QApplication::activeModalWidget();
        QWidget* hedef = ust ? ust : &w;
        if (hedef->isVisible() && !hedef->isActiveWindow())
            hedef->activateWindow();
    });
    yonetici.start(20);
    return QTest::qWaitFor([&w] { return w.isActiveWindow(); }, 5000);
}

} // namespace dorvale::test
