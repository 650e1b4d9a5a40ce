// The main window's keys on the real pages, built as the composition root builds them:
// a key that reaches into the timetable page must do there what it says.
#include "cizelge.hpp"
#include "cizelgesayfasi.hpp"
#include "uygulama.hpp"
#include "uygulamatesti.hpp"

#include <QLineEdit>
#include <QTabWidget>

using namespace Qt::StringLiterals;
using namespace dorvale;

namespace {

class AnaPencereButunTest : public test::UygulamaTesti {
protected:
    AnaPencereButunTest() { saat.set(QTime(7, 0)); }

    int doluHucre() const
    {
        int n = 0;
        for (int r = 1; r <= 20; ++r)
            for (int c = 1; c <= 7; ++c)
                if (uyg->cizelge().hucreMetni(r, c).contains(u"08:30"_s))
                    ++n;
        return n;
    }
};

TEST_F(AnaPencereButunTest, CtrlTOnTheTimetablePageClearsTheWholeGrid)
{
    FrmMain& frm = uyg->pencere();
    Cizelge& cz = uyg->cizelge();
    cz.sayfa()->mskBasla[0]->setText(u"08:30"_s);
    cz.btnDagit_Click();
    ASSERT_EQ(doluHucre(), 1);

    // not on the settings page
    ASSERT_EQ(frm.tabMenu()->currentIndex(), 0);
    frm.Form_KeyDown(Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(doluHucre(), 1);

    frm.Form_KeyDown(Qt::Key_F6, {});
    ASSERT_EQ(frm.tabMenu()->currentIndex(), 1);
    EXPECT_TRUE(frm.Form_KeyDown(Qt::Key_T, Qt::ControlModifier));
    EXPECT_EQ(doluHucre(), 0);
    EXPECT_EQ(cz.hucreMetni(1, 1), u"__:__-__:__"_s);
    EXPECT_TRUE(cikislar.isEmpty());
}

TEST_F(AnaPencereButunTest, F12DistributesOnTheTimetablePageWhateverTheModifiers)
{
    FrmMain& frm = uyg->pencere();
    uyg->cizelge().sayfa()->mskBasla[0]->setText(u"08:30"_s);
    EXPECT_FALSE(frm.Form_KeyDown(Qt::Key_F12, {})); // the settings page: nothing
    EXPECT_EQ(doluHucre(), 0);
    frm.Form_KeyDown(Qt::Key_F6, {});
    for (const Qt::KeyboardModifiers kip : { Qt::KeyboardModifiers(Qt::ControlModifier),
             Qt::KeyboardModifiers(Qt::ShiftModifier), Qt::KeyboardModifiers() }) {
        frm.Form_KeyDown(Qt::Key_T, Qt::ControlModifier);
        ASSERT_EQ(doluHucre(), 0);
        EXPECT_TRUE(frm.Form_KeyDown(Qt::Key_F12, kip)) << kip.toInt();
        EXPECT_EQ(doluHucre(), 1) << kip.toInt();
    }
}

TEST_F(AnaPencereButunTest, F5PutsTheCursorIntoTheLessonLength)
{
    FrmMain& frm = uyg->pencere();
    frm.Form_KeyDown(Qt::Key_F9, {});
    frm.Form_KeyDown(Qt::Key_F5, {});
    ASSERT_EQ(frm.tabMenu()->currentIndex(), 0);
    QWidget* odak = frm.focusWidget(); // where the focus goes when the window is active
    ASSERT_NE(odak, nullptr);
    EXPECT_EQ(odak->objectName(), u"txtDefDers0"_s);
}

} // namespace
