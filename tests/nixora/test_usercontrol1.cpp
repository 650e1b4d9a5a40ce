/*
 * Checks the clock widget against a fake clock, so that each displayed time, colon phase and timer
 * interval is known in advance. Constructing the widget already draws once; after that the tests
 * move the fake clock and call the timer slot themselves, without waiting for real time. Every
 * drawing flips the colon phase, which is why the number and order of drawings matter in these
 * tests. Pictures are compared either cell by cell with the strips or at chosen pixels of a grab.
 */
#include "fakeclock.hpp"
#include "renk.hpp"
#include "seritler.hpp"
#include "usercontrol1.hpp"

#include <QLabel>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace dorvale;
using namespace dorvale::nixora;

namespace {

class SaatTesti : public ::testing::Test {
protected:
    // The one-digit hour brings out the blank leading cell, and the 300 ms give a first interval
    // that is not a whole second.
    test::FakeClock saat { QDateTime(QDate(2026, 12, 14), QTime(7, 5, 9, 300)) };

    // Advances the clock by a second and runs the tick.
    static void tik(UserControl1& c, test::FakeClock& s)
    {
        // The clock must move first, because the tick reads the time from it.
        s.advanceSeconds(1);
        c.timerSaat_Timer();
    }
};

QImage goruntu(QWidget& w)
{
    // A fixed format lets pictures be compared whole, whatever format the platform's pixmaps use.
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST_F(SaatTesti, ShowsTheTimeWithABlankLeadingZeroAndColonsUnlitAtFirst)
{
    UserControl1 c(nullptr, &saat);
    EXPECT_EQ(c.gorunenMetin(), u" 7 05 09"_s);
    // The phase tells what the next drawing will show: true here, although the colons just drawn
    // are unlit.
    EXPECT_TRUE(c.ikiNoktaEvresi());
    tik(c, saat);
    EXPECT_EQ(c.gorunenMetin(), u" 7:05:10"_s);
    tik(c, saat);
    EXPECT_EQ(c.gorunenMetin(), u" 7 05 11"_s);
    tik(c, saat);
    EXPECT_EQ(c.gorunenMetin(), u" 7:05:12"_s);
}

TEST_F(SaatTesti, DigitsOfTimes)
{
    UserControl1 c(nullptr, &saat);
    struct Durum {
        QTime t;
        QString beklenen;
    };
    const Durum durumlar[] = {
        { QTime(9, 5, 7), u" 9:05:07"_s },
        { QTime(0, 0, 0), u" 0:00:00"_s },
        { QTime(10, 0, 0), u"10:00:00"_s },
        { QTime(23, 59, 59), u"23:59:59"_s },
        { QTime(12, 34, 56), u"12:34:56"_s },
        { QTime(20, 8, 1), u"20:08:01"_s },
    };
    for (const Durum& d : durumlar) {
        // An extra drawing flips the phase, so the one that is compared always has lit colons.
        if (!c.ikiNoktaEvresi())
            c.DisplayTime(d.t); // compare with the colons lit
        c.DisplayTime(d.t);
        EXPECT_EQ(c.gorunenMetin(), d.beklenen) << d.t.toString().toStdString();
    }
}

TEST_F(SaatTesti, EachImageShowsItsCellSideBySide)
{
    UserControl1 c(nullptr, &saat);
    tik(c, saat); // 07:05:10, colons lit
    // Digits are 18 wide and punctuation cells 5: 18 + 18 = 36 for the first colon, 36 + 5 = 41
    // for the next digit.
    const int x[8] = { 0, 18, 36, 41, 59, 77, 82, 100 };
    const bool noktalama[8] = { false, false, true, false, false, true, false, false };
    const int hucre[8] = { seritler::kBosRakam, 7, seritler::kIkiNoktaYanik, 0, 5, seritler::kIkiNoktaYanik, 1, 0 };
    for (int i = 0; i < 8; ++i) {
        auto* img = c.findChild<QLabel*>(u"imgClock"_s + QString::number(i));
        ASSERT_NE(img, nullptr);
        EXPECT_EQ(img->pos(), QPoint(x[i], 0)) << i;
        const QPixmap beklenen
            = noktalama[i] ? c.clpPunctuation().GraphicCell(hucre[i]) : c.clpDigits().GraphicCell(hucre[i]);
        EXPECT_EQ(img->size(), beklenen.size()) << i;
        EXPECT_EQ(img->pixmap().toImage(), beklenen.toImage()) << i;
    }
    // QRect::right() is the last column inside, 117, so one is added to get the total width.
    EXPECT_EQ(c.findChild<QLabel*>(u"imgClock7"_s)->geometry().right() + 1, 118);
}

TEST_F(SaatTesti, StyleColoursAndTheBlackGround)
{
    UserControl1 c(nullptr, &saat);
    c.resize(129, 25);
    c.show();
    EXPECT_EQ(c.Style(), 0);
    // the top bar of the 7 (image 1), the blank first digit, the uncovered right end
    const QPoint ustCubuk(18 + 8, 2), bosRakam(2, 4), sag(125, 10);
    struct Durum {
        int style;
        QColor yanik, sonuk;
    };
    // Style 0 comes last, so the refusals below start from it.
    const Durum durumlar[] = {
        { 1, QColor(255, 0, 0), QColor(128, 0, 0) },
        { 2, QColor(0, 255, 255), QColor(0, 128, 128) },
        { 0, QColor(0, 255, 0), QColor(0, 128, 0) },
    };
    for (const Durum& d : durumlar) {
        ASSERT_TRUE(c.StyleAyarla(d.style));
        const QImage img = goruntu(c);
        EXPECT_EQ(img.pixelColor(ustCubuk), d.yanik) << d.style;
        EXPECT_EQ(img.pixelColor(bosRakam), d.sonuk) << d.style;
        EXPECT_EQ(img.pixelColor(sag), QColor(0, 0, 0)) << d.style;
        EXPECT_EQ(c.property("Style").toInt(), d.style);
    }

    // A colour without strips is refused; colours and colon phase stay.
    const bool evre = c.ikiNoktaEvresi();
    const QImage once = goruntu(c);
    EXPECT_FALSE(c.StyleAyarla(3));
    EXPECT_FALSE(c.StyleAyarla(-1));
    EXPECT_EQ(c.Style(), 0);
    EXPECT_EQ(c.ikiNoktaEvresi(), evre);
    EXPECT_EQ(goruntu(c), once);
    c.setProperty("Style", 7);
    EXPECT_EQ(c.Style(), 0);
}

TEST_F(SaatTesti, AStyleSetIsADrawingOfItsOwn)
{
    UserControl1 c(nullptr, &saat); // colons unlit, next drawing lights them
    // This redraws the same second with the phase flipped, so the following tick shows unlit
    // colons again.
    ASSERT_TRUE(c.StyleAyarla(Mavi));
    EXPECT_EQ(c.gorunenMetin(), u" 7:05:09"_s);
    tik(c, saat);
    EXPECT_EQ(c.gorunenMetin(), u" 7 05 10"_s);
}

TEST_F(SaatTesti, TickFollowsTheFullSecond)
{
    UserControl1 c(nullptr, &saat); // 07:05:09.300
    EXPECT_TRUE(c.zamanlayici().isActive());
    EXPECT_TRUE(c.zamanlayici().isSingleShot());
    EXPECT_EQ(c.zamanlayici().timerType(), Qt::PreciseTimer);
    // The timer aims 20 ms past the next full second: 1020 - 300 = 720. Landing just after the
    // change keeps a slightly early tick from showing the old second.
    EXPECT_EQ(c.zamanlayici().interval(), 720);
    saat.advanceMs(720); // 07:05:10.020
    c.timerSaat_Timer();
    // At 20 ms past the second the sum is 1020 - 20 = 1000. The timer is single-shot, so each tick
    // sets a new interval and lateness does not add up.
    EXPECT_EQ(c.zamanlayici().interval(), 1000);
    EXPECT_EQ(c.gorunenMetin(), u" 7:05:10"_s);

    struct Durum {
        int ms, aralik;
    };
    // The shortest wait is 1020 - 999 = 21 ms, so the interval never reaches zero.
    for (const Durum& d :
        { Durum { 0, 1020 }, Durum { 20, 1000 }, Durum { 500, 520 }, Durum { 980, 40 }, Durum { 999, 21 } })
        EXPECT_EQ(UserControl1::sonrakiAralik(QTime(8, 0, 0, d.ms)), d.aralik) << d.ms;
}

TEST_F(SaatTesti, MidnightAndAJumpOfTheClock)
{
    // Set before construction, because the constructor draws the current time.
    saat.set(QTime(23, 59, 59, 10));
    UserControl1 c(nullptr, &saat);
    EXPECT_EQ(c.gorunenMetin(), u"23 59 59"_s);
    tik(c, saat);
    EXPECT_EQ(c.gorunenMetin(), u" 0:00:00"_s);
    saat.set(QTime(14, 30, 0, 10)); // the PC's clock was set
    // The time is read afresh and not counted on, so a jump shows at once, while the colons simply
    // take their next phase.
    c.timerSaat_Timer();
    EXPECT_EQ(c.gorunenMetin(), u"14 30 00"_s);
}

} // namespace
