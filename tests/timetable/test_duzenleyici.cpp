#include "cizelgefixture.hpp"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>
#include <QTest>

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

// A column and a row typed from the keyboard: each cell reached by Return, Enter, Tab or an
// arrow takes the range typed into it in place of its value, whatever place the caret had
// in the cell before (after a whole range typed, at its end).
TEST_F(DuzenleyiciTesti, ACellReachedByAKeyTakesWhatIsTypedInPlaceOfItsValue)
{
    haftaIciDagit();
    s().liste->setCurrentCell(1, 1);
    emit s().liste->cellDoubleClicked(1, 1);
    const struct {
        QString yazilan;
        int tus; // pressed after the range
        int satir, sutun; // the cell it reaches
    } tablo[] = {
        { u"07150755"_s, Qt::Key_Return, 2, 1 }, { u"08000840"_s, Qt::Key_Enter, 3, 1 },
        { u"09000940"_s, Qt::Key_Down, 4, 1 }, { u"13201400"_s, Qt::Key_Tab, 4, 2 },
        { u"11401220"_s, Qt::Key_Up, 3, 2 }, { u"10301110"_s, Qt::Key_Right, 3, 3 },
        { u"12001240"_s, Qt::Key_Left, 3, 3 }, // the caret at the range's end: no move
    };
    QList<std::pair<int, int>> hucreler { { 1, 1 } };
    for (const auto& d : tablo) {
        SCOPED_TRACE(d.yazilan.toStdString());
        QTest::keyClicks(s().txtSaat, d.yazilan);
        tus(d.tus);
        EXPECT_EQ(cizelge->hucreSatir(), d.satir);
        EXPECT_EQ(cizelge->hucreSutun(), d.sutun);
        hucreler << std::pair { d.satir, d.sutun };
    }
    tus(Qt::Key_Return);
    for (qsizetype i = 0; i < qsizetype(std::size(tablo)); ++i) {
        const auto [r, c] = hucreler[i];
        const QString beklenen = tablo[i].yazilan.left(2) + u':' + tablo[i].yazilan.mid(2, 2) + u'-'
            + tablo[i].yazilan.mid(4, 2) + u':' + tablo[i].yazilan.mid(6, 2);
        EXPECT_EQ(cizelge->hucreMetni(r, c), beklenen) << r << "," << c;
    }
    // With nothing typed, Left at the first place moves on at once.
    tus(Qt::Key_Left);
    EXPECT_EQ(cizelge->hucreSutun(), 2);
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
