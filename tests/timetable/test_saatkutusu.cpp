// The program's time box and number check, as a person meets them: the box reached by a
// click at a place, by the focus, by Ctrl+A or by a key from the previous cell, then digits
// typed or a text pasted, and what the box then holds.
#include "saatkutusu.hpp"
#include "sayidenetimi.hpp"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using dorvale::SaatKutusu;
using dorvale::SayiDenetimi;

namespace {

enum class Varis {
    Tik, // a click on a place (`yer`; -1 right of the text)
    Odak, // the focus given by the program, the caret left at the end by the text set
    Sonda, // the caret after the last place (the End key)
    CtrlA,
    YerineYaz, // a cell reached by Return, Tab or an arrow
    Yapistir, // Ctrl+A, then Ctrl+V of `yazilan`
};

struct Durum {
    bool aralik;
    QString once;
    Varis varis;
    QList<int> yerler; // the places clicked, one box each
    QString yazilan;
    QString beklenen;
};

class SaatKutusuTesti : public ::testing::Test {
protected:
    void SetUp() override
    {
        pencere = std::make_unique<QWidget>();
        new QVBoxLayout(pencere.get());
        pencere->resize(200, 80);
        pencere->show();
        QApplication::setActiveWindow(pencere.get());
    }

    QLineEdit* kutu(bool aralik, const QString& once)
    {
        QLineEdit* k = SaatKutusu::yeni(pencere.get(), aralik);
        pencere->layout()->addWidget(k);
        k->setFixedWidth(160);
        k->show();
        if (!once.isEmpty())
            k->setText(once);
        return k;
    }

    // A click on place `yer` of the box (left half of its character), from a box that had
    // its caret at the end.
    static void tikla(QLineEdit* k, int yer)
    {
        QPoint p(k->width() - 3, k->height() / 2);
        if (yer >= 0) {
            k->setCursorPosition(yer);
            p = k->inputMethodQuery(Qt::ImCursorRectangle).toRect().center() + QPoint(2, 0);
            k->setCursorPosition(k->displayText().size());
        }
        QTest::mouseClick(k, Qt::LeftButton, {}, p);
    }

    void var(QLineEdit* k, Varis v, int yer)
    {
        switch (v) {
        case Varis::Tik:
            tikla(k, yer);
            break;
        case Varis::Odak:
        case Varis::Sonda:
            k->setFocus(Qt::OtherFocusReason);
            if (v == Varis::Sonda)
                k->setCursorPosition(k->displayText().size());
            break;
        case Varis::CtrlA:
        case Varis::Yapistir:
            k->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(k, Qt::Key_A, Qt::ControlModifier);
            break;
        case Varis::YerineYaz:
            k->setFocus(Qt::OtherFocusReason);
            k->setCursorPosition(k->displayText().size());
            SaatKutusu::yerineYaz(k);
            break;
        }
        QCoreApplication::processEvents();
    }

    std::unique_ptr<QWidget> pencere;
};

TEST_F(SaatKutusuTesti, ATimeIsTakenAsTypedWhereverTheCaretWasLeft)
{
    const QString bos = u"__:__"_s;
    const QString bosHucre = u"__:__-__:__"_s;
    const QList<int> kisaYerler { 0, 1, 2, 3, 4, -1 };
    const QList<int> uzunYerler { 0, 2, 3, 5, 6, 8, 10, -1 };
    const Durum tablo[] = {
        // An empty box clicked anywhere: the time fills from its first place.
        { false, bos, Varis::Tik, kisaYerler, u"0815"_s, u"08:15"_s },
        { true, bosHucre, Varis::Tik, uzunYerler, u"10201100"_s, u"10:20-11:00"_s },
        { false, bos, Varis::Odak, {}, u"0800"_s, u"08:00"_s },
        // A part typed: a click on or after its open places goes on from the first one.
        { false, u"08:__"_s, Varis::Tik, { 3, 4, -1 }, u"30"_s, u"08:30"_s },
        { true, u"10:30-__:__"_s, Varis::Tik, { 6, 9, -1 }, u"1110"_s, u"10:30-11:10"_s },
        { false, u"08:__"_s, Varis::Sonda, {}, u"15"_s, u"08:15"_s },
        // A click into a full time changes the digits from there on; after its end nothing.
        { false, u"08:15"_s, Varis::Tik, { 3 }, u"45"_s, u"08:45"_s },
        { false, u"08:15"_s, Varis::Tik, { 0 }, u"0930"_s, u"09:30"_s },
        { false, u"08:15"_s, Varis::Tik, { -1 }, u"9"_s, u"08:15"_s },
        // A digit never wraps round to a place before the ones typed.
        { false, u"__:08"_s, Varis::Sonda, {}, u"15"_s, u"__:08"_s },
        { false, u"08:15"_s, Varis::Sonda, {}, u"0900"_s, u"08:15"_s },
        // A cell reached by a key: what is typed takes the place of its value.
        { true, u"08:30-09:10"_s, Varis::YerineYaz, {}, u"10201100"_s, u"10:20-11:00"_s },
        { true, u"08:30-09:10"_s, Varis::YerineYaz, {}, u"1020"_s, u"10:20-09:10"_s },
        { false, u"08:15"_s, Varis::CtrlA, {}, u"0930"_s, u"09:30"_s },
        // What the box takes nothing of leaves the time.
        { false, u"08:15"_s, Varis::CtrlA, {}, u"a"_s, u"08:15"_s },
        { true, u"08:30-09:10"_s, Varis::CtrlA, {}, u"x"_s, u"08:30-09:10"_s },
        // Digits of other scripts are 0-9.
        { false, bos, Varis::Odak, {}, u"٠٨١٥"_s, u"08:15"_s },
        { false, bos, Varis::Odak, {}, u"０９３０"_s, u"09:30"_s },
        { false, bos, Varis::Odak, {}, u"۱۲۴۵"_s, u"12:45"_s },
        // Pasted over the selected time.
        { false, u"08:15"_s, Varis::Yapistir, {}, u"abc"_s, u"08:15"_s },
        { true, u"08:30-09:10"_s, Varis::Yapistir, {}, u"abc"_s, u"08:30-09:10"_s },
        { false, u"08:15"_s, Varis::Yapistir, {}, u"10:45"_s, u"10:45"_s },
        { false, u"08:15"_s, Varis::Yapistir, {}, u"٠٧:١٧"_s, u"07:17"_s },
    };
    for (const Durum& d : tablo) {
        const QList<int> yerler = d.yerler.isEmpty() ? QList<int> { -1 } : d.yerler;
        for (const int yer : yerler) {
            SCOPED_TRACE((d.once + u" varis "_s + QString::number(int(d.varis)) + u" yer "_s + QString::number(yer)
                + u" + "_s + d.yazilan)
                             .toStdString());
            QLineEdit* k = kutu(d.aralik, d.once);
            ASSERT_EQ(k->displayText(), d.once);
            if (d.varis == Varis::Yapistir)
                QGuiApplication::clipboard()->setText(d.yazilan);
            var(k, d.varis, yer);
            ASSERT_TRUE(k->hasFocus());
            if (d.varis == Varis::Yapistir)
                QTest::keyClick(k, Qt::Key_V, Qt::ControlModifier);
            else
                for (const QChar c : d.yazilan) // any script's digits, as the keyboard gives them
                    QTest::sendKeyEvent(QTest::Click, k, Qt::Key_unknown, QString(c), Qt::NoModifier);
            EXPECT_EQ(k->displayText(), d.beklenen);
            delete k;
        }
    }
}

// A number box with its check: what it can hold is taken, more is refused whole, digits of
// other scripts are 0-9.
TEST(SayiDenetimiTesti, ANumberAboveTheBoxOrPastedWithoutADigitIsRefusedWhole)
{
    const struct {
        QString once, girilen;
        bool yapistir;
        QString beklenen;
    } tablo[] = {
        { u""_s, u"255"_s, false, u"255"_s },
        { u""_s, u"300"_s, false, u"30"_s },
        { u""_s, u"2555"_s, false, u"255"_s },
        { u"10"_s, u"1000"_s, true, u"10"_s },
        { u"10"_s, u"256"_s, true, u"10"_s },
        { u"10"_s, u"abc"_s, true, u"10"_s },
        { u"10"_s, u"٢٥"_s, true, u"25"_s },
        { u"10"_s, u"１２０"_s, true, u"120"_s },
        { u"10"_s, u""_s, true, u""_s },
    };
    for (const auto& d : tablo) {
        SCOPED_TRACE((d.once + u" + "_s + d.girilen).toStdString());
        QLineEdit k;
        k.setValidator(new SayiDenetimi(255, 3, &k));
        k.setText(d.once);
        k.selectAll();
        if (d.yapistir)
            k.insert(d.girilen);
        else
            QTest::keyClicks(&k, d.girilen);
        EXPECT_EQ(k.text(), d.beklenen);
    }
}

} // namespace
