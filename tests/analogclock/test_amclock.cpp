/*
 * Tests the analog clock widget from outside: it sets properties or sends mouse events, then
 * checks the drawn pixels, the time text and the signals raised. The drawing tests grab the widget
 * into an image and look for known colours at points worked out from a 200 x 200 clock centred on
 * (100, 100). Smoothed text is judged by pixel counts with a margin, since its exact pixels depend
 * on the font. Most tests start from saatYap, whose clock is shown but still disabled, so the
 * mouse tests enable it first.
 */
#include "amclock.hpp"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;
using namespace dorvale;
using dorvale::saatgeometrisi::P;

namespace {

constexpr quint32 kPencereRengi = 0xE4BB7C; // the bell pop-up's light blue
// The same colour as kPencereRengi, whose lowest byte is red: 0xE4BB7C holds red 0x7C, green 0xBB
// and blue 0xE4.
const QColor kArkaPlan(0x7C, 0xBB, 0xE4);
const QColor kSiyah(0, 0, 0);
const QColor kGri(128, 128, 128);
const QColor kAcikGri(192, 192, 192);
const QColor kBeyaz(255, 255, 255);
const QColor kKirmizi(255, 0, 0);
const QColor kMavi(0, 0, 255);

// A shown clock of 200 x 200 pixels (R = 100) on the pop-up's background.
std::unique_ptr<AMClock> saatYap()
{
    auto saat = std::make_unique<AMClock>();
    saat->setClockBkgColor(kPencereRengi);
    // Red for the second hand and blue for the minute points let the pixel checks tell these parts
    // from the rest of the face.
    saat->setColorSecondHand(oleRgb(255, 0, 0));
    saat->setColorMinutePoints(oleRgb(0, 0, 255));
    saat->resize(200, 200);
    saat->show();
    return saat;
}

QImage resim(AMClock& saat)
{
    // One fixed format without transparency, so that two grabs can be compared as whole images and
    // a pixel with a plain colour.
    return saat.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// True when the colour appears within `yaricap` pixels of p.
bool yakindaVar(const QImage& img, QPoint p, const QColor& renk, int yaricap = 1)
{
    // Searches a square of 2 * yaricap + 1 pixels a side: 9 pixels for 1, p alone for 0. The
    // colour must match exactly, so a blended edge pixel does not count; points off the image are
    // skipped.
    for (int y = p.y() - yaricap; y <= p.y() + yaricap; ++y)
        for (int x = p.x() - yaricap; x <= p.x() + yaricap; ++x)
            if (img.valid(x, y) && img.pixelColor(x, y) == renk)
                return true;
    return false;
}

// Counts the `change` signals and remembers the buttons of the MouseDown signals.
struct Dinleyici {
    explicit Dinleyici(AMClock& saat)
    {
        // The connections hold the listener's address, so it has to stay in place while the clock
        // can still raise signals.
        QObject::connect(&saat, &AMClock::change, [this] { ++degisti; });
        QObject::connect(
            &saat, &AMClock::MouseDown, [this](int& dugme, int&, float&, float&) { dugmeler.push_back(dugme); });
    }
    int degisti = 0;
    std::vector<int> dugmeler;
};

int renkSayisi(const QImage& img, const QRect& alan, const QColor& renk)
{
    int n = 0;
    // bottom() and right() of a QRect are its last row and column (199 for a height of 200), hence
    // the <=. The area must lie inside the image, as nothing here checks it.
    for (int y = alan.top(); y <= alan.bottom(); ++y)
        for (int x = alan.left(); x <= alan.right(); ++x)
            if (img.pixelColor(x, y) == renk)
                ++n;
    return n;
}

// Text is drawn smoothed: count the pixels that are nearly black, or strongly red.
int koyuSayisi(const QImage& img, const QRect& alan)
{
    int n = 0;
    // Lightness is the mean of the largest and smallest channel: the background has (228 + 124) /
    // 2 = 176 and pure red 127, so neither passes for dark text.
    for (int y = alan.top(); y <= alan.bottom(); ++y)
        for (int x = alan.left(); x <= alan.right(); ++x)
            if (img.pixelColor(x, y).lightness() < 60)
                ++n;
    return n;
}

int kirmiziSayisi(const QImage& img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            // Loose enough for the blended edges of red text. The background fails with red 124,
            // white with green 255.
            if (c.red() > 150 && c.green() < 90 && c.blue() < 90)
                ++n;
        }
    return n;
}

void fare(AMClock& saat, QEvent::Type tur, QPointF p, Qt::MouseButton dugme, Qt::MouseButtons basili)
{
    // dugme is the button that caused the event, basili the buttons held during it. sendEvent
    // delivers at once, so the clock has reacted when this returns.
    QMouseEvent e(tur, p, saat.mapToGlobal(p), dugme, basili, Qt::NoModifier);
    QCoreApplication::sendEvent(&saat, &e);
}

void bas(AMClock& saat, QPointF p, Qt::MouseButton dugme = Qt::LeftButton)
{
    fare(saat, QEvent::MouseButtonPress, p, dugme, dugme);
    // On a release Qt no longer lists the button among those held, hence NoButton.
    fare(saat, QEvent::MouseButtonRelease, p, dugme, Qt::NoButton);
}

TEST(AMClock, DrawsFaceLineHandsSecondHandAndTimeText)
{
    auto saat = saatYap();
    saat->setViewHand(0);
    saat->setClockTime(u"03:00:45"_s);
    const QImage img = resim(*saat);

    // The corner lies about 137 pixels from the centre, outside the face of radius 100, so it
    // shows the bare background.
    EXPECT_EQ(img.pixelColor(197, 197), kArkaPlan);
    EXPECT_EQ(img.pixelColor(100 + 45, 100), kGri); // hour hand to 3 o'clock, 0.7 R long
    EXPECT_EQ(img.pixelColor(100 + 75, 100), kArkaPlan); // and no longer
    EXPECT_EQ(img.pixelColor(100, 100 - 60), kSiyah); // minute hand straight up, 0.9 R long
    EXPECT_TRUE(yakindaVar(img, { 45, 100 }, kKirmizi, 0)); // second hand to 9 o'clock
    EXPECT_TRUE(yakindaVar(img, { 100, 190 }, kMavi)); // the 6 o'clock dot of the outer ring
    EXPECT_TRUE(yakindaVar(img, P(QPointF(100, 100), 6, 90).toPoint(), kBeyaz)); // a minute dot
    EXPECT_TRUE(yakindaVar(img, P(QPointF(100, 100), 15, 70).toPoint(), kSiyah)); // inner ring
    const QRect yazi(4, 0, 50, 14);
    EXPECT_GT(koyuSayisi(img, yazi), 10); // "03:00:45"

    saat->setShowTime(false);
    // The same area without the text holds no dark pixel, which proves that the count above came
    // from the text.
    EXPECT_EQ(koyuSayisi(resim(*saat), yazi), 0);
}

TEST(AMClock, TextWithoutSecondHandShowsHoursAndMinutesOnly)
{
    auto saat = saatYap();
    saat->setClockTime(u"03:00:45"_s);
    // The count with seconds is the yardstick: without them the same area must hold fewer dark
    // pixels, but still more than 10.
    const int uzun = koyuSayisi(resim(*saat), QRect(4, 0, 80, 14));
    saat->setSecondHand(false);
    const QImage img = resim(*saat);
    EXPECT_LT(koyuSayisi(img, QRect(4, 0, 80, 14)), uzun);
    EXPECT_GT(koyuSayisi(img, QRect(4, 0, 80, 14)), 10);
    // A radius of 2 makes this check of absence stricter: no pure red in the 25 pixels around a
    // point the hand covered.
    EXPECT_FALSE(yakindaVar(img, { 45, 100 }, kKirmizi, 2));
    EXPECT_EQ(saat->ClockTime(), u"03:00:45"_s); // the field keeps the seconds
}

TEST(AMClock, KiteHandStyles)
{
    auto saat = saatYap();
    saat->setSecondHand(false);
    saat->setClockTime(u"03:00:00"_s);

    // The colours are swapped against style 0: here the hour hand is black and the minute hand
    // grey.
    saat->setViewHand(1);
    QImage img = resim(*saat);
    EXPECT_EQ(img.pixelColor(130, 100), kSiyah); // hour kite
    EXPECT_EQ(img.pixelColor(100, 40), kGri); // minute kite

    saat->setViewHand(2);
    img = resim(*saat);
    EXPECT_EQ(img.pixelColor(130, 100), kAcikGri); // light grey over a white and a black copy
    EXPECT_EQ(img.pixelColor(100, 40), kAcikGri);
    EXPECT_TRUE(yakindaVar(img, { 130, 107 }, kBeyaz, 1)); // white copy shifted down-right
    EXPECT_TRUE(yakindaVar(img, { 130, 93 }, kSiyah, 1)); // black copy shifted up-left

    saat->setViewHand(5); // no hour or minute hand; second hand and text still drawn
    saat->setSecondHand(true);
    saat->setClockTime(u"03:00:45"_s);
    img = resim(*saat);
    // The two points that the hands covered in styles 1 and 2 must now show the background.
    EXPECT_EQ(img.pixelColor(130, 100), kArkaPlan);
    EXPECT_EQ(img.pixelColor(100, 40), kArkaPlan);
    EXPECT_EQ(img.pixelColor(45, 100), kKirmizi);
    EXPECT_GT(koyuSayisi(img, QRect(4, 0, 50, 14)), 10);
}

TEST(AMClock, SomeSetsWaitForTheNextFaceDrawing)
{
    auto saat = saatYap();
    // Without the red second hand, the red counted further down can be put down to the hour
    // labels.
    saat->setSecondHand(false);
    const QImage once = resim(*saat);

    saat->setHourLabels(true);
    saat->setColorHourLables(oleRgb(255, 0, 0));
    saat->setClockBkgColor(oleRgb(255, 255, 255));
    // The three values are stored, yet neither the picture nor the hand length changes until a set
    // that draws the face.
    EXPECT_EQ(resim(*saat), once);
    EXPECT_DOUBLE_EQ(saat->saatOrani(), 0.7);

    saat->setMinuteLabels(false); // draws the face
    const QImage sonra = resim(*saat);
    EXPECT_EQ(sonra.pixelColor(197, 197), kBeyaz);
    EXPECT_GT(kirmiziSayisi(sonra), kirmiziSayisi(once) + 30); // hour labels "1" to "12"
    EXPECT_DOUBLE_EQ(saat->saatOrani(), 0.6);
    EXPECT_DOUBLE_EQ(saat->dakikaOrani(), 0.9);

    // Hour labels alone took the hour hand from 0.7 to 0.6 and left the minute hand at 0.9; minute
    // labels take another 0.1 from both, giving 0.5 and 0.8.
    saat->setMinuteLabels(true);
    EXPECT_DOUBLE_EQ(saat->saatOrani(), 0.5);
    EXPECT_DOUBLE_EQ(saat->dakikaOrani(), 0.8);
}

TEST(AMClock, RaisedLookDrawsWhiteCopies)
{
    auto saat = saatYap();
    // Hands and text are switched off and the hour points made red, so that the added white comes
    // from the raised look of the face. The flat face has white minute dots of its own, hence the
    // comparison with duz.
    saat->setSecondHand(false);
    saat->setShowTime(false);
    saat->setViewHand(5);
    saat->setColorHourPoints(oleRgb(255, 0, 0));
    const int duz = renkSayisi(resim(*saat), QRect(0, 0, 200, 200), kBeyaz);
    saat->setViewClock(1);
    EXPECT_GT(renkSayisi(resim(*saat), QRect(0, 0, 200, 200), kBeyaz), duz + 20);
}

TEST(AMClock, ButtonFaceBackgroundComesFromThePalette)
{
    AMClock saat;
    EXPECT_EQ(saat.ClockBkgColor(), 0x8000000Fu);
    saat.resize(120, 120);
    saat.show();
    // Read from the clock's own palette, so the test holds under any style. The Active group
    // counts although the clock starts disabled; toRgb matches the form in which pixelColor
    // returns its colour.
    const QColor dugme = saat.palette().color(QPalette::Active, QPalette::Button);
    EXPECT_EQ(resim(saat).pixelColor(118, 118), dugme.toRgb());
}

TEST(AMClock, ColourValues)
{
    // Three different colours, so that a mix-up of palette roles shows.
    QPalette palet;
    palet.setColor(QPalette::Active, QPalette::Button, QColor(1, 2, 3));
    palet.setColor(QPalette::Active, QPalette::Base, QColor(4, 5, 6));
    palet.setColor(QPalette::Active, QPalette::Window, QColor(7, 8, 9));
    struct Durum {
        quint32 deger;
        QColor beklenen;
    };
    // Plain values carry red in the lowest byte: 0xE4BB7C gives 0x7C = 124, 0xBB = 187, 0xE4 =
    // 228. The values starting with 0x80 are looked up in the palette instead.
    const Durum durumlar[] = {
        { 0x000080, QColor(128, 0, 0) },
        { 0xFF0000, QColor(0, 0, 255) },
        { 0xE4BB7C, QColor(124, 187, 228) },
        { 0x8000000F, QColor(1, 2, 3) },
        { 0x80000005, QColor(4, 5, 6) },
        { 0x800000FF, QColor(7, 8, 9) },
        { 0x00FFFFFF, QColor(255, 255, 255) },
    };
    for (const Durum& d : durumlar)
        EXPECT_EQ(oleRengi(d.deger, palet), d.beklenen) << std::hex << d.deger;
    EXPECT_EQ(oleRgb(128, 0, 0), 0x000080u);
}

TEST(AMClock, KeepsItselfSquare)
{
    auto saat = saatYap();
    saat->resize(200, 150);
    // The smaller side wins: 200 x 150 becomes 150 x 150.
    EXPECT_EQ(saat->size(), QSize(150, 150));
    EXPECT_DOUBLE_EQ(saat->R(), 75.0);

    // Also when the host sizes it before showing it.
    AMClock gizli;
    // Qt holds back the resize event of a hidden widget until it is shown, so this takes another
    // path than the resize above.
    gizli.setGeometry(10, 10, 180, 120);
    gizli.show();
    EXPECT_EQ(gizli.size(), QSize(120, 120));
    EXPECT_DOUBLE_EQ(gizli.R(), 60.0);
}

TEST(AMClock, ClockTimeSetRaisesChangeAndIsRewritten)
{
    AMClock saat;
    Dinleyici d(saat);
    EXPECT_EQ(saat.ClockTime(), u"00:00:00"_s);
    // The expected minute is 5, not 45, which fits a reading by fixed positions: characters 0-1,
    // 3-4 and 6-7 are "9:", "5:" and "3". An hour of two digits keeps the minutes in place.
    saat.setClockTime(u"9:45:03"_s);
    EXPECT_EQ(saat.ClockTime(), u"09:05:03"_s);
    saat.setClockTime(u""_s);
    EXPECT_EQ(saat.ClockTime(), u"00:00:00"_s);
    saat.setProperty("ClockTime", u"12:30:00"_s);
    EXPECT_EQ(saat.property("ClockTime").toString(), u"12:30:00"_s);
    EXPECT_FLOAT_EQ(saat.zaman().saat, 12.5f);
    // Two calls of setClockTime and one set by property name; a set through the property system
    // counts like a direct one.
    EXPECT_EQ(d.degisti, 3);
    // The other properties are reachable by name as well.
    EXPECT_TRUE(saat.setProperty("ColorHourPoints", QVariant::fromValue<quint32>(0x000080)));
    EXPECT_EQ(saat.ColorHourPoints(), 0x000080u);
    EXPECT_TRUE(saat.setProperty("HourLabels", true));
    EXPECT_TRUE(saat.HourLabels());
}

TEST(AMClock, MouseSetsTheTimeOnlyWhileEnabled)
{
    auto saat = saatYap();
    EXPECT_FALSE(saat->isEnabled()); // placed disabled
    Dinleyici d(*saat);
    saat->setClockTime(u"10:15:00"_s);
    bas(*saat, { 100, 40 });
    EXPECT_EQ(saat->ClockTime(), u"10:15:00"_s);
    EXPECT_TRUE(d.dugmeler.empty());

    saat->setProperty("Enabled", true);
    // Clears the change that setClockTime raised above, so that only the clicks are counted.
    d.degisti = 0;
    bas(*saat, { 100, 40 });
    EXPECT_EQ(saat->ClockTime(), u"00:00:00"_s);
    bas(*saat, { 70, 48 }); // the 11 o'clock sector inside the hour circle
    // The point lies 30 left of and 52 above the centre, 330 degrees clockwise from the top. From
    // 00:00 the hour before is 23, so the result is not 11.
    EXPECT_EQ(saat->ClockTime(), u"23:00:00"_s);
    EXPECT_EQ(d.degisti, 2);
    EXPECT_EQ(d.dugmeler, (std::vector<int> { 1, 1 }));

    // The right button raises MouseDown and changes nothing; dragging with it does.
    bas(*saat, { 160, 100 }, Qt::RightButton);
    EXPECT_EQ(d.dugmeler, (std::vector<int> { 1, 1, 2 }));
    EXPECT_EQ(saat->ClockTime(), u"23:00:00"_s);
    fare(*saat, QEvent::MouseMove, QPointF(100, 190), Qt::NoButton, Qt::RightButton); // minute 30
    EXPECT_EQ(saat->ClockTime(), u"23:30:00"_s);
    // With a button held this point, at 3 o'clock, would stand for minute 15; the unchanged time
    // shows that a bare move is ignored.
    fare(*saat, QEvent::MouseMove, QPointF(190, 100), Qt::NoButton, Qt::NoButton); // no button held
    EXPECT_EQ(saat->ClockTime(), u"23:30:00"_s);
}

TEST(AMClock, MouseMinuteSettingTurnsTheHour)
{
    auto saat = saatYap();
    saat->setEnabled(true);
    saat->setClockTime(u"10:15:00"_s);
    const QPointF c(100, 100);
    bas(*saat, P(c, 348, 80));
    // 348 / 6 = 58. The hand went back over the full hour, so 10 becomes 9; the next click, 12 / 6
    // = 2, crosses it forwards and restores 10.
    EXPECT_EQ(saat->ClockTime(), u"09:58:00"_s);
    bas(*saat, P(c, 12, 80));
    EXPECT_EQ(saat->ClockTime(), u"10:02:00"_s);
    // A time pushed by the host does not change what the mouse remembers.
    saat->setClockTime(u"23:30:00"_s);
    bas(*saat, P(c, 60, 80));
    // 60 / 6 = 10. From the mouse's last minute, 2, to 10 no full hour is crossed, so the host's
    // hour 23 stays.
    EXPECT_EQ(saat->ClockTime(), u"23:10:00"_s);
}

} // namespace
