// The timetable page inside the whole program, driven as a user drives it: mouse events on
// the grid, keys through the main window's key handling, and what a save stored.
#include "baglam.hpp"
#include "cizelge.hpp"
#include "cizelgesayfasi.hpp"
#include "database.hpp"
#include "kayit.hpp"
#include "uygulama.hpp"
#include "uygulamatesti.hpp"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <map>

using namespace Qt::StringLiterals;
using namespace dorvale;

namespace {

class CizelgeProgramTesti : public test::UygulamaTesti {
protected:
    void SetUp() override
    {
        UygulamaTesti::SetUp();
        FrmMain& frm = uyg->pencere();
        frm.show();
        frm.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frm));
        frm.Form_KeyDown(Qt::Key_F6, {});
        ASSERT_EQ(frm.tabMenu()->currentIndex(), 1);
        QApplication::processEvents();
        // Distributions use the default break without asking.
        regYaz(RegKok::CurrentUser, ayarAnahtari(), u"CzlgDlg"_s, u"True"_s);
        uyg->baglam().tenefusListeId = 0;
    }

    CizelgeSayfasi& s() { return *uyg->cizelge().sayfa(); }
    QTableWidget* liste() { return s().liste; }
    QPoint merkez(int r, int c) { return liste()->visualItemRect(liste()->item(r, c)).center(); }
    void tikla(int r, int c, Qt::KeyboardModifiers m = {})
    {
        QTest::mouseClick(liste()->viewport(), Qt::LeftButton, m, merkez(r, c));
    }
    // A double-click as the mouse gives it: a click, then the second press.
    void ciftTikla(int r, int c)
    {
        tikla(r, c);
        QTest::mouseDClick(liste()->viewport(), Qt::LeftButton, {}, merkez(r, c));
    }
    // A block selected with the mouse: a click on one corner, a shift-click on the other.
    void blokSec(int r1, int c1, int r2, int c2)
    {
        tikla(r1, c1);
        tikla(r2, c2, Qt::ShiftModifier);
    }
    // A key as the user presses it: to the widget that has the focus.
    void tus(int k, Qt::KeyboardModifiers m = {})
    {
        QWidget* odak = QApplication::focusWidget();
        ASSERT_NE(odak, nullptr);
        QTest::keyClick(odak, Qt::Key(k), m);
    }
    // Weekdays 0..4 from `baslangic`, 40-minute lessons, 10-minute breaks, by F12.
    void dagit(const QString& baslangic, int gunSayisi = 5)
    {
        for (int i = 0; i < 7; ++i)
            s().mskBasla[i]->setText(i < gunSayisi ? baslangic : u"__:__"_s);
        liste()->setFocus();
        tus(Qt::Key_F12);
    }
    // F2 into the active timetable (named "Deneme" the first time).
    void kaydet()
    {
        prompts.inputAnswers.push_back(u"Deneme"_s);
        liste()->setFocus();
        tus(Qt::Key_F2);
        prompts.inputAnswers.clear();
        ASSERT_NE(uyg->baglam().dersListeId, 0);
    }
    // Stored switch of each lesson (weekday, lesson): both bells on.
    std::map<std::pair<int, int>, bool> kayitliAcik()
    {
        Recordset r;
        adoBagla(r,
            u"select gunkod, derskod, min(acik) as a from DersCzlg where listeId=? and ziltip in (1,2) "
            u"and silindi=0 group by gunkod, derskod"_s,
            { int(uyg->baglam().dersListeId) });
        std::map<std::pair<int, int>, bool> m;
        for (int i = 0; i < r.recordCount(); ++i)
            m[{ r.field(i, u"gunkod"_s).toInt(), r.field(i, u"derskod"_s).toInt() }] = r.field(i, u"a"_s).toInt() != 0;
        return m;
    }
    int sorulan(const QString& parca) const
    {
        int n = 0;
        for (const QString& m : prompts.metinler())
            n += m.contains(parca) ? 1 : 0;
        return n;
    }
    bool kirmizi(int r, int c) { return liste()->item(r, c)->background().color() == QColor(255, 0, 0); }
};

const QString kIptalSorusu = u"Yaptığınız değişiklikler iptal edilerek"_s;

TEST_F(CizelgeProgramTesti, GridMenuActsOnTheWholeBlockWhereverTheRightButtonIsPressed)
{
    struct Durum {
        int oge; // mnuDgt index
        bool hepsiKapaliBaslar;
        bool blokAcik; // the block's stored state after the save
        bool blokBos; // the block's cells are emptied
    };
    const Durum durumlar[] = {
        { 1, false, false, false }, // "Seçilen Saatleri Kapat"
        { 2, true, true, false }, // "Seçilen Saatleri Aç"
        { 3, false, false, true }, // "Seçilen Alanları Temizle": empty cells are stored off
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.oge);
        liste()->setFocus();
        tus(Qt::Key_T, Qt::ControlModifier);
        dagit(u"08:00"_s);
        if (d.hepsiKapaliBaslar) {
            blokSec(1, 1, 20, 7);
            uyg->cizelge().tbarDersBtn_ButtonClick(u"saatKapat"_s);
        }
        // Monday..Friday x lessons 5..8, then the right button inside (Wednesday, lesson 6).
        blokSec(5, 1, 8, 5);
        QTest::mousePress(liste()->viewport(), Qt::RightButton, {}, merkez(6, 3));
        ASSERT_TRUE(s().dersMenu->isVisible());
        EXPECT_EQ(liste()->currentRow(), 8);
        EXPECT_EQ(liste()->currentColumn(), 5);
        s().mnuDgt[static_cast<size_t>(d.oge)]->trigger();
        s().dersMenu->hide();
        QTest::mouseRelease(liste()->viewport(), Qt::RightButton, {}, merkez(6, 3));
        kaydet();

        const auto kayitli = kayitliAcik();
        for (int g = 1; g <= 5; ++g) {
            for (int k = 1; k <= 19; ++k) { // lesson 20 passes midnight
                const bool blokta = k >= 5 && k <= 8;
                const bool beklenen = blokta ? d.blokAcik : !d.hepsiKapaliBaslar;
                EXPECT_EQ(kayitli.at({ g, k }), beklenen) << g << "," << k;
                EXPECT_EQ(uyg->cizelge().hucreMetni(k, g) == u"__:__-__:__"_s, blokta && d.blokBos) << g << "," << k;
            }
        }
    }
}

TEST_F(CizelgeProgramTesti, CtrlAClearsTheSelectionOnlyAndSelectsNothingMore)
{
    dagit(u"08:00"_s);
    blokSec(1, 1, 2, 2);
    liste()->setFocus();
    tus(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(liste()->selectedItems().size(), 4);
    EXPECT_EQ(uyg->cizelge().hucreMetni(1, 1), u"__:__-__:__"_s);
    EXPECT_EQ(uyg->cizelge().hucreMetni(2, 2), u"__:__-__:__"_s);
    EXPECT_EQ(uyg->cizelge().hucreMetni(3, 1), u"09:40-10:20"_s);
    EXPECT_EQ(uyg->cizelge().hucreMetni(1, 3), u"08:00-08:40"_s);
    // A second Ctrl+A acts on the same four cells, not on the week.
    tus(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(uyg->cizelge().hucreMetni(1, 5), u"08:00-08:40"_s);
}

TEST_F(CizelgeProgramTesti, CtrlDAsksOnceAndOnlyWhileDiscardIsEnabled)
{
    dagit(u"08:00"_s);
    kaydet();
    // A menu command marks a change, but "iptal" follows only at the next placement.
    blokSec(1, 1, 1, 1);
    QTest::mousePress(liste()->viewport(), Qt::RightButton, {}, merkez(1, 1));
    s().mnuDgt[1]->trigger();
    s().dersMenu->hide();
    QTest::mouseRelease(liste()->viewport(), Qt::RightButton, {}, merkez(1, 1));
    ASSERT_TRUE(uyg->cizelge().degisiklikVar());
    ASSERT_FALSE(s().dugme(u"iptal"_s)->isEnabled());
    prompts.kayitlar.clear();
    liste()->setFocus();
    tus(Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(sorulan(kIptalSorusu), 0);

    // A placement enables it; the real box takes the focus while it is open.
    tikla(2, 2);
    ASSERT_TRUE(s().dugme(u"iptal"_s)->isEnabled());
    prompts.mesajAcikken = [] {
        if (QWidget* w = QApplication::focusWidget())
            w->clearFocus();
    };
    prompts.messageAnswers = { Prompts::Yes, Prompts::Yes };
    liste()->setFocus();
    tus(Qt::Key_D, Qt::ControlModifier);
    prompts.mesajAcikken = nullptr;
    EXPECT_EQ(sorulan(kIptalSorusu), 1);
    EXPECT_TRUE(uyg->baglam().acikSaatler[1][1]); // the reload dropped the closed hour
    EXPECT_FALSE(kirmizi(1, 1));
}

TEST_F(CizelgeProgramTesti, F2RightAfterTypingSavesTheTypedTime)
{
    dagit(u"08:00"_s, 1);
    kaydet();
    ciftTikla(1, 1);
    ASSERT_FALSE(s().txtSaat->isHidden());
    s().txtSaat->setFocus();
    s().txtSaat->setCursorPosition(0);
    QTest::keyClicks(s().txtSaat, u"07450825"_s);
    ASSERT_EQ(s().txtSaat->displayText(), u"07:45-08:25"_s);
    tus(Qt::Key_F2);
    // The save leaves the grid where it was.
    EXPECT_EQ(liste()->currentRow(), 1);
    EXPECT_EQ(liste()->currentColumn(), 1);
    Recordset r;
    adoBagla(r, u"select saat from DersCzlg where listeId=? and gunkod=1 and derskod=1 and ziltip=1 and silindi=0"_s,
        { int(uyg->baglam().dersListeId) });
    ASSERT_EQ(r.recordCount(), 1);
    EXPECT_EQ(r.field(0, u"saat"_s).toString(), u"07:45"_s);
    adoBagla(r, u"select pzt from DersTablo where listeId=? and derskodu=0"_s, { int(uyg->baglam().dersListeId) });
    EXPECT_EQ(r.field(0, u"pzt"_s).toString(), u"07:45-08:25"_s);
    EXPECT_FALSE(uyg->cizelge().degisiklikVar());

    // A half-typed time is left out and the change mark stays.
    ciftTikla(2, 1);
    s().txtSaat->setFocus();
    s().txtSaat->setCursorPosition(0);
    QTest::keyClick(s().txtSaat, Qt::Key_Delete);
    QTest::keyClick(s().txtSaat, Qt::Key_Delete);
    ASSERT_FALSE(s().txtSaat->displayText().startsWith(u"08"_s));
    tus(Qt::Key_F2);
    adoBagla(r, u"select pzt from DersTablo where listeId=? and derskodu=1"_s, { int(uyg->baglam().dersListeId) });
    EXPECT_EQ(r.field(0, u"pzt"_s).toString(), u"08:50-09:30"_s);
    EXPECT_TRUE(uyg->cizelge().degisiklikVar());
}

TEST_F(CizelgeProgramTesti, LessonsPastMidnightAreStoredAndShownClosed)
{
    // 08:30, 40 + 10: lesson 19 is 23:30-00:10, lesson 20 00:20-01:00.
    dagit(u"08:30"_s, 1);
    EXPECT_EQ(uyg->cizelge().hucreMetni(19, 1), u"23:30-00:10"_s);
    EXPECT_TRUE(kirmizi(19, 1));
    EXPECT_TRUE(kirmizi(20, 1));
    EXPECT_FALSE(kirmizi(18, 1));
    kaydet();
    auto kayitli = kayitliAcik();
    EXPECT_TRUE(kayitli.at({ 1, 18 }));
    EXPECT_FALSE(kayitli.at({ 1, 19 }));
    EXPECT_FALSE(kayitli.at({ 1, 20 }));
    // Nothing rings in the early morning of Monday.
    Recordset r;
    adoBagla(r, u"select count(*) as n from DersCzlg where listeId=? and gunkod=1 and acik=1 and silindi=0 "
                u"and ziltip in (1,2) and saat < '08:30'"_s,
        { int(uyg->baglam().dersListeId) });
    EXPECT_EQ(r.field(0, u"n"_s).toInt(), 0);

    // After a reload they are still closed; a distribution that no longer passes midnight
    // opens them again.
    uyg->pencere().alanlar();
    EXPECT_TRUE(kirmizi(19, 1));
    EXPECT_FALSE(uyg->baglam().acikSaatler[1][20]);
    dagit(u"07:00"_s, 1);
    EXPECT_TRUE(uyg->baglam().acikSaatler[1][19]);
    EXPECT_TRUE(uyg->baglam().acikSaatler[1][20]);
    EXPECT_FALSE(kirmizi(20, 1));
}

TEST_F(CizelgeProgramTesti, TheReloadReadsClosedHoursWithTheStoreAndSkipsRemovedRows)
{
    dagit(u"08:00"_s, 2);
    blokSec(3, 1, 3, 2);
    uyg->cizelge().tbarDersBtn_ButtonClick(u"saatKapat"_s);
    kaydet();
    ASSERT_TRUE(sqlCalistir(u"update DersCzlg set silindi=1 where listeId=? and gunkod=2 and derskod=3"_s,
        { int(uyg->baglam().dersListeId) }));
    uyg->pencere().alanlar();
    EXPECT_FALSE(uyg->baglam().acikSaatler[1][3]);
    EXPECT_TRUE(kirmizi(3, 1));
    EXPECT_TRUE(uyg->baglam().acikSaatler[2][3]); // its rows are removed
    EXPECT_FALSE(kirmizi(3, 2));
}

} // namespace
