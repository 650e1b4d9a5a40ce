/*
 * Checks the arithmetic of an analogue clock: text to time, time to hand angles, angles to points
 * on the face, and a mouse point back to a time. Most tests walk a table of inputs and expected
 * results, printing the input when a row fails. ParseTime's result feeds both saatMetni and the
 * angle functions, so a parsing error shows up in several tests. The mouse tests also depend on P,
 * which turns a clock angle into the point clicked, and on a FareDurumu carried from one setting
 * to the next, so the order of those calls matters.
 */
#include "saatgeometrisi.hpp"

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace dorvale::saatgeometrisi;

namespace {

TEST(SaatGeometrisi, ClockTimeIsReadFieldByFieldFromEightCharacters)
{
    struct Durum {
        QString metin;
        float saat, dakika, saniye;
        QString gosterilen;
    };
    // Hours, minutes and seconds come from characters 0-1, 3-4 and 6-7. "9:45:03" therefore gives
    // "9:", "5:" and "3 ", read as 9, 5 and 3. The expected hour already includes the minutes as a
    // fraction, but not the seconds.
    const Durum durumlar[] = {
        { u"12:30:00"_s, 12.5f, 30, 0, u"12:30:00"_s }, { u"00:00:00"_s, 0, 0, 0, u"00:00:00"_s },
        { u""_s, 0, 0, 0, u"00:00:00"_s },
        { u"9:45:03"_s, 9 + 5 / 60.0f, 5, 3, u"09:05:03"_s }, // read by position, not by colon
        { u"7:5"_s, 7, 0, 0, u"07:00:00"_s }, { u"08:30"_s, 8.5f, 30, 0, u"08:30:00"_s },
        { u"25:61:99"_s, 25 + 61 / 60.0f, 61, 99, u"26:61:99"_s }, // shown as read
        { u"ab:cd:ef"_s, 0, 0, 0, u"00:00:00"_s }, { u"1a:2b:3c"_s, 1 + 2 / 60.0f, 2, 3, u"01:02:03"_s },
        { u" 8: 7: 6"_s, 8 + 7 / 60.0f, 7, 6, u"08:07:06"_s },
        { u"23:59:5912:00:00"_s, 23 + 59 / 60.0f, 59, 59, u"23:59:59"_s }, // cut to 8
        { u"-1:-2:-3"_s, 0, 0, 0, u"00:00:00"_s }, { u"٣:00:00"_s, 0, 0, 0, u"00:00:00"_s }, // only ASCII digits count
    };
    for (const Durum& d : durumlar) {
        const SaatDegeri t = ParseTime(sekizKarakter(d.metin));
        EXPECT_FLOAT_EQ(t.saat, d.saat) << d.metin.toStdString();
        EXPECT_FLOAT_EQ(t.dakika, d.dakika) << d.metin.toStdString();
        EXPECT_FLOAT_EQ(t.saniye, d.saniye) << d.metin.toStdString();
        // The hour shown is the whole part of the fractional hour: 25 + 61/60 is about 26.02,
        // hence 26, while minute 61 stays as it is.
        EXPECT_EQ(saatMetni(t), d.gosterilen) << d.metin.toStdString();
    }
}

TEST(SaatGeometrisi, FieldIsCutOrFilledToEightCharacters)
{
    // Padding goes on the right, so the characters already there keep the positions ParseTime
    // reads.
    EXPECT_EQ(sekizKarakter(u""_s), u"        "_s);
    EXPECT_EQ(sekizKarakter(u"7:5"_s), u"7:5     "_s);
    EXPECT_EQ(sekizKarakter(u"10:20:30:40"_s), u"10:20:30"_s);
}

TEST(SaatGeometrisi, HandAngles)
{
    struct Durum {
        QString metin;
        double saat, dakika, saniye;
    };
    // The hour hand turns 30 degrees an hour, with 12 taken off once from noon on. 25:61:99 gives
    // (26.0167 - 12) * 30 = 420.5, which is not wrapped to a full turn. Seconds move neither of
    // the other hands: at 06:00:30 the minute hand is still at 0.
    const Durum durumlar[] = {
        { u"12:30:00"_s, 15, 180, 0 }, // the hour hand halfway between 12 and 1
        { u"00:00:00"_s, 0, 0, 0 }, { u"23:59:59"_s, 359.5, 354, 354 }, { u"06:00:30"_s, 180, 0, 180 },
        { u"15:45:15"_s, 112.5, 270, 90 }, { u"25:61:99"_s, 420.5, 366, 594 }, // beyond the day the hands turn further
    };
    for (const Durum& d : durumlar) {
        const SaatDegeri t = ParseTime(d.metin);
        EXPECT_NEAR(saatAcisi(t.saat), d.saat, 1e-3) << d.metin.toStdString();
        EXPECT_NEAR(dakikaAcisi(t.dakika), d.dakika, 1e-3) << d.metin.toStdString();
        EXPECT_NEAR(saniyeAcisi(t.saniye), d.saniye, 1e-3) << d.metin.toStdString();
    }
}

TEST(SaatGeometrisi, PointOnTheFaceClockwiseFromTwelve)
{
    const QPointF c(100, 100);
    struct Durum {
        double a, r;
        QPointF beklenen;
    };
    // Screen y grows downwards, so x = 100 + r sin a and y = 100 - r cos a. At 45 degrees with r =
    // 10√2 both offsets are 10, giving (110, 90).
    const Durum durumlar[] = {
        { 0, 50, { 100, 50 } },
        { 90, 50, { 150, 100 } },
        { 180, 50, { 100, 150 } },
        { 270, 50, { 50, 100 } },
        { 360, 50, { 100, 50 } },
        { -90, 50, { 50, 100 } },
        { 45, std::sqrt(2.0) * 10, { 110, 90 } },
        { 30, 0, { 100, 100 } },
    };
    for (const Durum& d : durumlar) {
        const QPointF p = P(c, d.a, d.r);
        EXPECT_NEAR(p.x(), d.beklenen.x(), 1e-4) << d.a;
        EXPECT_NEAR(p.y(), d.beklenen.y(), 1e-4) << d.a;
    }
}

TEST(SaatGeometrisi, FaceRadiiFollowTheLabels)
{
    struct Durum {
        bool dakikaEtiketi, saatEtiketi;
        double dakikaYeri, disHalka, saatYeri, icHalka;
    };
    // Minute labels push the outer ring in from 0.9 to 0.8. The inner ring lies 0.2 inside the
    // outer one, or 0.3 when hour labels take the place at 0.2. A label that is off has radius 0.
    const Durum durumlar[] = {
        { false, false, 0, 0.9, 0, 0.7 },
        { false, true, 0, 0.9, 0.7, 0.6 },
        { true, false, 0.9, 0.8, 0, 0.6 },
        { true, true, 0.9, 0.8, 0.6, 0.5 },
    };
    for (const Durum& d : durumlar) {
        const YuzOranlari o = yuzOranlari(d.dakikaEtiketi, d.saatEtiketi);
        EXPECT_DOUBLE_EQ(o.dakikaEtiketleri, d.dakikaYeri);
        EXPECT_DOUBLE_EQ(o.disHalka, d.disHalka);
        EXPECT_DOUBLE_EQ(o.saatEtiketleri, d.saatYeri);
        EXPECT_DOUBLE_EQ(o.icHalka, d.icHalka);
    }
}

TEST(SaatGeometrisi, KiteCornersTipSideTailSide)
{
    const QPointF c(100, 100);
    const auto yukari = ucurtmaKoseleri(c, 70, 9, 0);
    EXPECT_EQ(yukari[0], QPoint(100, 30)); // tip
    EXPECT_EQ(yukari[1], QPoint(109, 100)); // side at +90
    EXPECT_EQ(yukari[2], QPoint(100, 118)); // tail, twice the half-width behind the centre
    EXPECT_EQ(yukari[3], QPoint(91, 100));

    // The shift is applied after the turn: the tip at 90 degrees is (170, 100), then (169, 99).
    const auto kaymis = ucurtmaKoseleri(c, 70, 9, 90, QPointF(-1, -1));
    EXPECT_EQ(kaymis[0], QPoint(169, 99));
    EXPECT_EQ(kaymis[1], QPoint(99, 108));
    EXPECT_EQ(kaymis[2], QPoint(81, 99));
    EXPECT_EQ(kaymis[3], QPoint(99, 90));

    // Halves go to the even neighbour.
    EXPECT_EQ(ucurtmaKoseleri(QPointF(10.5, 10.5), 0, 0, 0)[0], QPoint(10, 10));
    // Both halves are needed: rounding up would also give 12 here, but 11 for 10.5.
    EXPECT_EQ(ucurtmaKoseleri(QPointF(11.5, 11.5), 0, 0, 0)[0], QPoint(12, 12));
}

TEST(SaatGeometrisi, AngleUnderAPoint)
{
    const QPointF c(100, 100);
    struct Durum {
        QPointF nokta;
        int aci;
    };
    // The angle is rounded to whole degrees: (130, 48) lies at about 29.98 and reads as 30.
    const Durum durumlar[] = {
        { { 100, 40 }, 0 }, { { 160, 100 }, 90 }, { { 100, 160 }, 180 }, { { 40, 100 }, 270 }, { { 70, 48 }, 330 },
        { { 130, 48 }, 30 }, { { 100, 100 }, 90 }, { { 99, 10 }, 359 }, // the centre reads as 3 o'clock
    };
    for (const Durum& d : durumlar)
        EXPECT_EQ(noktaAcisi(d.nokta, c), d.aci) << d.nokta.x() << "," << d.nokta.y();
}

// A mouse setting at clock angle a, inside (r small) or outside the hour circle.
void ayarla(SaatDegeri& t, FareDurumu& son, double a, double r)
{
    // The hour circle lies at 100 * 0.7 = 70 from the centre, so r = 30 sets the hour and r = 80
    // the minute.
    zamaniNoktadanAyarla(t, son, P(QPointF(100, 100), a, r), 100, 0.7);
}

TEST(SaatGeometrisi, MouseSetsTheHourKeepingTheHalfOfTheDay)
{
    SaatDegeri t;
    FareDurumu son;
    zamaniNoktadanAyarla(t, son, QPointF(100, 40), 100, 0.7);
    EXPECT_EQ(saatMetni(t), u"00:00:00"_s);
    zamaniNoktadanAyarla(t, son, QPointF(70, 48), 100, 0.7); // 11 o'clock straight from 12
    EXPECT_EQ(saatMetni(t), u"23:00:00"_s);

    struct Durum {
        float sonSaat;
        double aci;
        QString beklenen;
    };
    // The angle gives only one of twelve hours, so the last hour decides the half of the day.
    // Crossing twelve switches halves: from 11.5 to angle 0 is 12, from 0 to 330 is 23. Within one
    // sector, 135 / 30 = 4.5 gives 04:30.
    const Durum durumlar[] = {
        { 11.5f, 0, u"12:00:00"_s }, // on past 11: noon
        { 23.0f, 0, u"00:00:00"_s }, // on past 23: just after midnight
        { 0.0f, 330, u"23:00:00"_s }, // back past midnight
        { 12.0f, 330, u"11:00:00"_s }, // back past noon
        { 15.0f, 120, u"16:00:00"_s }, // afternoon stays afternoon
        { 3.0f, 120, u"04:00:00"_s },
        { 4.2f, 135, u"04:30:00"_s }, // same sector: the angle's fraction gives the minutes
        { 16.0f, 135, u"16:30:00"_s },
    };
    for (const Durum& d : durumlar) {
        // The time starts fresh in each row, so the half of the day can come only from the last
        // hour in the mouse state.
        SaatDegeri z;
        FareDurumu s { 0, d.sonSaat };
        ayarla(z, s, d.aci, 30);
        EXPECT_EQ(saatMetni(z), d.beklenen) << d.sonSaat << " " << d.aci;
        // The new hour must be written back, or the next move would be compared with an outdated
        // one.
        EXPECT_FLOAT_EQ(s.sonSaat, z.saat);
    }
}

TEST(SaatGeometrisi, MouseSetsTheMinuteTurningTheHourOverTwelve)
{
    SaatDegeri t = ParseTime(u"10:15:00"_s);
    FareDurumu son;
    ayarla(t, son, 348, 80); // minute 58, the last mouse-set minute still 0
    EXPECT_EQ(saatMetni(t), u"09:58:00"_s);
    ayarla(t, son, 12, 80); // minute 2 after 58
    EXPECT_EQ(saatMetni(t), u"10:02:00"_s);
    ayarla(t, son, 90, 80);
    EXPECT_EQ(saatMetni(t), u"10:15:00"_s);

    // The fresh state holds minute 0, so 58 counts as a step back over twelve although the time
    // itself says 30. Setting the minute also clears the 45 seconds.
    SaatDegeri gece = ParseTime(u"00:30:45"_s);
    FareDurumu s;
    ayarla(gece, s, 348, 80); // back over midnight
    EXPECT_EQ(saatMetni(gece), u"23:58:00"_s);
    // Minute 6 / 6 = 1 after 58 is a step forward, and hour 23 wraps to 0.
    ayarla(gece, s, 6, 80); // and forward again
    EXPECT_EQ(saatMetni(gece), u"00:01:00"_s);
}

} // namespace
