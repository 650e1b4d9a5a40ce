#include "cizelgefixture.hpp"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>

using namespace Qt::StringLiterals;
using namespace dorvale;
using namespace dorvale::test;

namespace {

class DuzenleyiciTesti : public CizelgeTesti {
protected:
    void tus(int k)
    {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        QCoreApplication::sendEvent(s().txtSaat, &e);
    }
};

TEST_F(DuzenleyiciTesti, DownArrowStepsTheCaretOnePlaceLeft)
{
    haftaIciDagit();
    s().liste->setCurrentCell(1, 1);
    s().txtSaat->setCursorPosition(4);
    tus(Qt::Key_Down);
    EXPECT_EQ(cizelge->hucreSatir(), 2);
    EXPECT_EQ(s().txtSaat->cursorPosition(), 3);
    s().txtSaat->setCursorPosition(0);
    tus(Qt::Key_Down);
    EXPECT_EQ(s().txtSaat->cursorPosition(), 0);
    // Other moves keep the caret where it stood, so typing goes on in the next cell.
    s().txtSaat->setCursorPosition(6);
    tus(Qt::Key_Return);
    EXPECT_EQ(cizelge->hucreSatir(), 4);
    EXPECT_EQ(s().txtSaat->cursorPosition(), 6);
    s().txtSaat->setCursorPosition(0);
    tus(Qt::Key_Up);
    EXPECT_EQ(s().txtSaat->cursorPosition(), 0);
    tus(Qt::Key_Left);
    EXPECT_EQ(cizelge->hucreSutun(), 7);
    EXPECT_EQ(s().txtSaat->cursorPosition(), 0);
}

// A double-click opens the editor with the caret at the first digit: typed digits fill the cell.
TEST_F(DuzenleyiciTesti, DoubleClickThenTypingFillsTheCell)
{
    haftaIciDagit();
    s().liste->setCurrentCell(1, 1);
    emit s().liste->cellDoubleClicked(1, 1);
    for (QChar ch : u"07150755"_s) {
        QKeyEvent e(QEvent::KeyPress, Qt::Key_0 + (ch.unicode() - u'0'), Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(s().txtSaat, &e);
    }
    EXPECT_EQ(s().txtSaat->displayText(), u"07:15-07:55"_s);
    tus(Qt::Key_Return);
    EXPECT_EQ(cizelge->hucreMetni(1, 1), u"07:15-07:55"_s);
    EXPECT_TRUE(cizelge->degisiklikVar());
}

TEST_F(DuzenleyiciTesti, InvalidTextKeepsTheEditorWhenTheGridIsClicked)
{
    haftaIciDagit();
    s().show();
    QApplication::setActiveWindow(&s());
    s().liste->setCurrentCell(1, 1);
    emit s().liste->cellDoubleClicked(1, 1);
    s().txtSaat->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(s().txtSaat->hasFocus());
    const QString onceki = cizelge->hucreMetni(1, 1);
    s().txtSaat->setText(u"25:00-26:00"_s);
    s().liste->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    ASSERT_FALSE(prompts.kayitlar.isEmpty());
    EXPECT_EQ(prompts.kayitlar.back().metin, u"Lütfen Geçerli Bir Saat Giriniz"_s);
    EXPECT_EQ(cizelge->hucreMetni(1, 1), onceki);
    EXPECT_EQ(s().txtSaat->displayText(), onceki);
    EXPECT_FALSE(s().txtSaat->isHidden());
    EXPECT_TRUE(s().txtSaat->hasFocus());
}

} // namespace
