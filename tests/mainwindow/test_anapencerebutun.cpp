// The main window's keys on the real pages, built as the composition root builds them:
// a key that reaches into the timetable page must do there what it says.
#include "cizelge.hpp"
#include "cizelgesayfasi.hpp"
#include "fakeclock.hpp"
#include "fakemediaplayer.hpp"
#include "fakeprompts.hpp"
#include "fakeshell.hpp"
#include "fakesystemvolume.hpp"
#include "testortami.hpp"
#include "uygulama.hpp"

#include <QLineEdit>
#include <QTabWidget>

using namespace Qt::StringLiterals;
using namespace dorvale;

namespace {

class AnaPencereButunTest : public test::OrtamliTest {
protected:
    void SetUp() override
    {
        ortam.sesleriKopyala();
        AnaPencereAyarlari a;
        a.cikis = [this](int kod) { cikislar << kod; };
        a.haberPenceresi = [] {};
        a.hakkindaPenceresi = [] {};
        a.splash = false;
        a.splashBeklemeMs = 0;
        a.tepsiVar = true;
        uyg = std::make_unique<Uygulama>(
            UygulamaParcalari { saat, prompts, shell, ses, zilCalar, muzikCalar, onizleme, a, {}, false });
        ASSERT_TRUE(uyg->pencere().Form_Initialize({ 1920, 1080 }, true));
        uyg->pencere().Form_Load();
    }

    void TearDown() override { uyg.reset(); }

    int doluHucre() const
    {
        int n = 0;
        for (int r = 1; r <= 20; ++r)
            for (int c = 1; c <= 7; ++c)
                if (uyg->cizelge().hucreMetni(r, c).contains(u"08:30"_s))
                    ++n;
        return n;
    }

    test::FakeClock saat { QDateTime(QDate(2026, 12, 14), QTime(7, 0)) }; // a Monday
    test::FakePrompts prompts;
    test::FakeShell shell;
    test::FakeSystemVolume ses;
    test::FakeMediaPlayer zilCalar, muzikCalar, onizleme;
    std::unique_ptr<Uygulama> uyg;
    QList<int> cikislar;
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
