// The main window's keys on the real pages, built as the composition root builds them:
// a key that reaches into the timetable page must do there what it says.
#include "ayarsayfasi.hpp"
#include "cizelge.hpp"
#include "cizelgesayfasi.hpp"
#include "uygulama.hpp"
#include "uygulamatesti.hpp"

#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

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

// F5 and F6 open their page with the cursor in its lesson length, whichever page was shown.
TEST_F(AnaPencereButunTest, F5AndF6PutTheCursorIntoTheLessonLengthOfTheirPage)
{
    FrmMain& frm = uyg->pencere();
    const struct {
        Qt::Key tus;
        int sekme;
        QWidget* kutu;
    } durumlar[] = {
        { Qt::Key_F5, 0, uyg->ayarSayfasi()->findChild<QLineEdit*>(u"txtDefDers0"_s) },
        { Qt::Key_F6, 1, uyg->cizelge().sayfa()->txtDefDers },
    };
    for (const auto& d : durumlar) {
        ASSERT_NE(d.kutu, nullptr);
        for (const Qt::Key once : { Qt::Key_F9, Qt::Key_F5, Qt::Key_F6 }) {
            frm.Form_KeyDown(once, {});
            frm.Form_KeyDown(d.tus, {});
            ASSERT_EQ(frm.tabMenu()->currentIndex(), d.sekme);
            QWidget* odak = frm.focusWidget(); // where the focus goes when the window is active
            ASSERT_NE(odak, nullptr) << d.sekme;
            EXPECT_TRUE(odak == d.kutu || d.kutu->isAncestorOf(odak))
                << d.sekme << " " << odak->objectName().toStdString();
        }
    }
}

// The lesson and break lengths on the timetable page: every value of the range shows whole
// and survives Enter, and both pages keep the same value.
TEST_F(AnaPencereButunTest, TheTimetablePagesLengthBoxesHoldEveryValueOfTheirRange)
{
    FrmMain& frm = uyg->pencere();
    frm.Form_KeyDown(Qt::Key_F6, {});
    CizelgeSayfasi* s = uyg->cizelge().sayfa();
    auto* ayarDers = uyg->ayarSayfasi()->findChild<QLineEdit*>(u"txtDefDers0"_s);
    for (QSpinBox* kutu : { s->txtDefDers, s->txtDefSure }) {
        EXPECT_EQ(kutu->minimum(), 0);
        EXPECT_EQ(kutu->maximum(), 100);
        for (const int deger : { 0, 9, 10, 99, 100 }) {
            kutu->setValue(deger);
            EXPECT_EQ(kutu->text(), QString::number(deger));
            QTest::keyClick(kutu, Qt::Key_Return);
            EXPECT_EQ(kutu->value(), deger);
        }
        // Typed: the whole number, up to the top of the range.
        kutu->findChild<QLineEdit*>()->selectAll();
        QTest::keyClicks(kutu, u"100"_s);
        QTest::keyClick(kutu, Qt::Key_Return);
        EXPECT_EQ(kutu->value(), 100);
    }
    EXPECT_EQ(ayarDers->text(), u"100"_s);
    EXPECT_EQ(uyg->baglam().ayar.txtDefSure[0], u"100"_s);
}

} // namespace
