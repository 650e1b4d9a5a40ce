/*
 * Checks the timetable's calculations on tables in memory, with no window or database. Cells are
 * addressed as [lesson][weekday], but breaks, open flags and past-midnight marks as
 * [weekday][lesson]; mixing the two up still compiles. Lessons run from 1 to 20 and weekdays from
 * 1 (Monday) to 7, while the start boxes count weekdays from 0. The tests go from the text of a
 * single time, through distribution and the bell plans, to block editing, keyboard moves and the
 * choice of where a timetable is saved.
 */
#include "dagitim.hpp"
#include "derszilplani.hpp"
#include "editorhareketi.hpp"
#include "erkenzilplani.hpp"
#include "hucreblogu.hpp"
#include "kayithedefi.hpp"
#include "saatmetni.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

// Readable failures.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace Qt::StringLiterals;
using namespace dorvale;

namespace {

// Every cell gets the blank mask text. A default QString would not do: an empty string fits
// neither the mask nor the validity check.
HucreTablosu bosTablo()
{
    HucreTablosu t;
    for (auto& s : t)
        s.fill(SaatMetni::bosHucre());
    return t;
}

// With everything open, a closed flag in a result comes from the calculation or from a flag the
// test cleared itself.
AcikTablosu hepsiAcik()
{
    AcikTablosu a;
    for (auto& g : a)
        g.fill(true);
    return a;
}

// Boxes not named stay blank, which means no start that day. The index is one less than the
// table's weekday: box 0 fills column 1, Monday.
BaslangicKutulari kutular(std::initializer_list<std::pair<int, QString>> dolu)
{
    BaslangicKutulari k;
    k.fill(SaatMetni::bosSaat());
    for (const auto& [i, t] : dolu)
        k[i] = t;
    return k;
}

TEST(SaatMetni, TimesOfDayAndWrap)
{
    struct Durum {
        QString metin;
        std::optional<int> dakika;
    };
    // The text must be exactly five characters with a colon, and give a time from 00:00 to 23:59.
    // 08:30 is 8 * 60 + 30 = 510. 24:00 is refused, not read as 0, and a half-typed time gives no
    // value.
    const Durum durumlar[] = {
        { u"00:00"_s, 0 },
        { u"08:30"_s, 510 },
        { u"23:59"_s, 1439 },
        { u"24:00"_s, std::nullopt },
        { u"25:00"_s, std::nullopt },
        { u"12:60"_s, std::nullopt },
        { u"08:3_"_s, std::nullopt },
        { u"__:__"_s, std::nullopt },
        { u"8:30"_s, std::nullopt },
        { u"08-30"_s, std::nullopt },
        { u""_s, std::nullopt },
        { u"08:300"_s, std::nullopt },
    };
    for (const Durum& d : durumlar)
        EXPECT_EQ(SaatMetni::dakika(d.metin), d.dakika) << d.metin.toStdString();

    EXPECT_EQ(SaatMetni::metin(0), u"00:00"_s);
    // Minutes outside one day wrap in both directions: 1510 - 1440 = 70 gives 01:10, and -10 +
    // 1440 = 1430 gives 23:50. A plain remainder would leave the second one negative.
    EXPECT_EQ(SaatMetni::metin(1440 + 70), u"01:10"_s);
    EXPECT_EQ(SaatMetni::metin(-10), u"23:50"_s);
    // Stored times may carry seconds, which are dropped; the hour still needs two digits.
    EXPECT_EQ(SaatMetni::depodanSaat(u"07:05:00"_s), u"07:05"_s);
    EXPECT_EQ(SaatMetni::depodanSaat(u"7:05"_s), std::nullopt);
}

TEST(SaatMetni, CellValidity)
{
    struct Durum {
        QString hucre;
        bool gecerli;
        bool maske;
    };
    // `maske` asks for the shape alone, `gecerli` also for times that make sense. So 25:00-26:00
    // fits the mask but is not valid, and a wholly blank cell is valid while a half-filled one is
    // not. The 12-hour limit is exact: 11:59 back to 00:00 is 719 minutes and refused, 12:00 back
    // to 00:00 is 720 and accepted.
    const Durum durumlar[] = {
        { u"__:__-__:__"_s, true, true },
        { u"08:30-09:10"_s, true, true },
        // An end before its start by less than 12 hours is a typing error; by 12 hours or
        // more the lesson passes midnight.
        { u"10:00-09:00"_s, false, true },
        { u"13:50-12:10"_s, false, true },
        { u"11:59-00:00"_s, false, true },
        { u"12:00-00:00"_s, true, true },
        { u"23:30-00:10"_s, true, true },
        { u"09:00-09:00"_s, true, true },
        { u"25:00-26:00"_s, false, true },
        { u"08:30-__:__"_s, false, true },
        { u"08:3_-09:10"_s, false, true },
        { u"08:30 09:10"_s, false, false },
        { u"08:30-09:1"_s, false, false },
        { u"ab:cd-ef:gh"_s, false, false },
        { u""_s, false, false },
    };
    for (const Durum& d : durumlar) {
        EXPECT_EQ(SaatMetni::hucreGecerli(d.hucre), d.gecerli) << d.hucre.toStdString();
        EXPECT_EQ(SaatMetni::maskeyeUyar(d.hucre), d.maske) << d.hucre.toStdString();
    }
    // The halves count separately.
    EXPECT_EQ(SaatMetni::baslangic(u"08:30-__:__"_s), 510);
    EXPECT_EQ(SaatMetni::bitis(u"08:30-__:__"_s), std::nullopt);
}

TEST(Dagitim, PlainDistribution)
{
    HucreTablosu h = bosTablo();
    TenefusTablosu t {};
    // The flag `true` makes the given break count for each weekday with a start and writes it into
    // `t`. Lessons then begin every 40 + 10 = 50 minutes: 08:30, 09:20, 10:10.
    Dagitim::uygula(kutular({ { 0, u"08:30"_s } }), 40, 10, true, h, t);
    EXPECT_EQ(h[1][1], u"08:30-09:10"_s);
    EXPECT_EQ(h[2][1], u"09:20-10:00"_s);
    EXPECT_EQ(h[3][1], u"10:10-10:50"_s);
    // Every weekday with a start gets all 20 lessons; the others keep their cells.
    EXPECT_EQ(h[20][1], SaatMetni::metin(510 + 19 * 50) + u"-"_s + SaatMetni::metin(510 + 19 * 50 + 40));
    EXPECT_EQ(h[1][2], SaatMetni::bosHucre());
    for (int d = 1; d <= 20; ++d)
        EXPECT_EQ(t[1][d], 10);
    EXPECT_EQ(t[2][1], 0); // a weekday without a start keeps its breaks
}

TEST(Dagitim, PerDayBreaksDoubleShiftAndWrap)
{
    HucreTablosu h = bosTablo();
    TenefusTablosu t {};
    for (int d = 1; d <= 20; ++d) {
        t[2][d] = 5;
        t[3][d] = 10;
    }
    t[3][5] = 60; // noon break after the fifth morning lesson
    // With `false` the breaks come from `t` and the 99 is ignored. Tuesday's lesson 2 starts at
    // 480 + 40 + 5 = 525, 08:45. Wednesday's lesson 5 starts at 450 + 4 * 50 = 650, 10:50, and
    // ends at 690; the 60 stored under lesson 5 is the gap after it, so lesson 6 starts at 750,
    // 12:30.
    Dagitim::uygula(kutular({ { 1, u"08:00"_s }, { 2, u"07:30"_s }, { 3, u"23:00"_s } }), 40, 99, false, h, t);
    EXPECT_EQ(h[2][2], u"08:45-09:25"_s); // Tuesday: 5-minute breaks
    EXPECT_EQ(h[5][3], u"10:50-11:30"_s);
    EXPECT_EQ(h[6][3], u"12:30-13:10"_s); // Wednesday afternoon after the noon break
    EXPECT_EQ(t[2][1], 5); // the list's breaks stay
    // Thursday 23:00 wraps past midnight.
    t[4].fill(10);
    h = bosTablo();
    Dagitim::uygula(kutular({ { 3, u"23:00"_s } }), 40, 10, false, h, t);
    EXPECT_EQ(h[1][4], u"23:00-23:40"_s);
    // 1380 + 50 = 1430 is still 23:50, but the end at 1470 wraps to 00:30; the halves wrap
    // separately.
    EXPECT_EQ(h[2][4], u"23:50-00:30"_s);
    EXPECT_EQ(h[3][4], u"00:40-01:20"_s);
}

TEST(Dagitim, EmptyLengthsAndChecks)
{
    HucreTablosu h = bosTablo();
    TenefusTablosu t {};
    // Empty lesson length: both halves equal, lessons at break distance.
    Dagitim::uygula(kutular({ { 0, u"08:00"_s } }), 0, 10, true, h, t);
    EXPECT_EQ(h[1][1], u"08:00-08:00"_s);
    // With length 0 the step is the break alone, 10 minutes.
    EXPECT_EQ(h[2][1], u"08:10-08:10"_s);

    // Receives the index of the faulty box, counted from 0, so 4 is Friday. The argument may be
    // left out.
    int gun = -1;
    EXPECT_EQ(Dagitim::baslangicDenetle(kutular({}), &gun), Dagitim::Hata::BaslangicYok);
    EXPECT_EQ(Dagitim::baslangicDenetle(kutular({ { 0, u"08:00"_s }, { 4, u"25:00"_s } }), &gun),
        Dagitim::Hata::GecersizBaslangic);
    EXPECT_EQ(gun, 4);
    // A half-typed box is an invalid start, not a missing one; only wholly blank boxes give
    // `BaslangicYok`.
    EXPECT_EQ(Dagitim::baslangicDenetle(kutular({ { 2, u"08:3_"_s } }), &gun), Dagitim::Hata::GecersizBaslangic);
    EXPECT_EQ(Dagitim::baslangicDenetle(kutular({ { 6, u"13:00"_s } })), Dagitim::Hata::Yok);

    // Empty and zero lengths pass, and so does a decimal comma. 255 is the longest break accepted.
    EXPECT_EQ(Dagitim::sureDenetle(u""_s, u""_s), Dagitim::Hata::Yok);
    EXPECT_EQ(Dagitim::sureDenetle(u"0"_s, u"0"_s), Dagitim::Hata::Yok);
    EXPECT_EQ(Dagitim::sureDenetle(u"101"_s, u"10"_s), Dagitim::Hata::DersSuresiAsim);
    EXPECT_EQ(Dagitim::sureDenetle(u"40"_s, u"256"_s), Dagitim::Hata::TenefusAsim);
    EXPECT_EQ(Dagitim::sureDenetle(u"40,5"_s, u"255"_s), Dagitim::Hata::Yok);
}

TEST(ErkenZilPlani, MorningAfternoonAndLeads)
{
    HucreTablosu h = bosTablo();
    h[1][1] = u"08:30-09:10"_s; // Monday
    h[6][1] = u"13:00-13:40"_s; // Monday's first afternoon lesson (M = 5)
    h[1][2] = u"00:10-00:50"_s; // Tuesday
    h[6][2] = u"00:05-00:45"_s; // Tuesday: a lead of 10 would fall on the evening before
    h[1][3] = u"00:05-00:45"_s; // Wednesday
    ErkenZilPlani::Girdi g;
    // Both arrays hold the morning at index 0 and the afternoon at index 1.
    g.acik = { true, true };
    g.dakika = { 10, 10 };
    g.ikili = true;
    g.sabahDersi = 5;
    g.hucreler = &h;
    using Z = ErkenZilPlani::Zil;
    // Each bell is weekday, lesson and time; the morning bell carries lesson 0, the afternoon one
    // lesson 6, the first after the five of the morning. Tuesday's 00:10 less 10 minutes is
    // exactly 00:00 and stays. Tuesday's lesson 6 and Wednesday's lesson 1 start at 00:05, so
    // their bells would fall on the day before and are left out.
    EXPECT_EQ(
        ErkenZilPlani::hesapla(g), (QList<Z> { { 1, 0, u"08:20"_s }, { 1, 6, u"12:50"_s }, { 2, 0, u"00:00"_s } }));

    // Single shift: the afternoon switch writes nothing.
    g.ikili = false;
    EXPECT_EQ(ErkenZilPlani::hesapla(g), (QList<Z> { { 1, 0, u"08:20"_s }, { 2, 0, u"00:00"_s } }));
    // Only the afternoon switch, double shift, lead 0: on the lesson start itself.
    g.ikili = true;
    g.acik = { false, true };
    g.dakika = { 10, 0 };
    // Tuesday's 00:05 appears now, because a lead of 0 no longer reaches back over midnight.
    // Wednesday has no lesson 6 and gets nothing.
    EXPECT_EQ(ErkenZilPlani::hesapla(g), (QList<Z> { { 1, 6, u"13:00"_s }, { 2, 6, u"00:05"_s } }));
    // A morning of 20 lessons leaves no afternoon.
    g.sabahDersi = 20;
    // The morning switch is still off, so the whole list is empty.
    EXPECT_TRUE(ErkenZilPlani::hesapla(g).isEmpty());
}

// The morning bell comes before the day's first lesson as the cells hold it, never from a
// start box the lessons were not distributed from: a lesson 1 that starts at 08:30 gets its
// bell at 08:20 whatever start the box shows.
TEST(ErkenZilPlani, MorningBellPrecedesTheFirstLessonOfTheDay)
{
    // The search takes the first lesson with a readable start: 08:_0 gives none, so lesson 2 at
    // 09:20 sets the bell at 09:10. In a double shift it stops after `sabahDersi` lessons, so a
    // lone lesson 6 brings no morning bell.
    const struct {
        const char* ad;
        QList<std::pair<int, QString>> dersler; // lesson -> Monday's cell
        bool ikili;
        QString beklenen; // Monday's morning bell, empty for none
    } tablo[] = {
        { "lesson 1", { { 1, u"08:30-09:10"_s }, { 2, u"09:20-10:00"_s } }, false, u"08:20"_s },
        { "lesson 1 empty, lesson 2 first", { { 2, u"09:20-10:00"_s } }, false, u"09:10"_s },
        { "no lesson that day", {}, false, QString() },
        { "half a time in lesson 1", { { 1, u"08:_0-09:10"_s }, { 2, u"09:20-10:00"_s } }, false, u"09:10"_s },
        { "double shift: only the afternoon has lessons", { { 6, u"13:00-13:40"_s } }, true, QString() },
        { "double shift: morning lesson 3", { { 3, u"10:10-10:50"_s }, { 6, u"13:00-13:40"_s } }, true, u"10:00"_s },
    };
    for (const auto& d : tablo) {
        HucreTablosu h = bosTablo();
        for (const auto& [ders, metin] : d.dersler)
            h[ders][1] = metin;
        ErkenZilPlani::Girdi g;
        // Only the morning switch is on, so a day can give one bell at most and the whole list can
        // be compared.
        g.acik = { true, false };
        g.dakika = { 10, 0 };
        g.ikili = d.ikili;
        g.sabahDersi = 5;
        g.hucreler = &h;
        const auto ziller = ErkenZilPlani::hesapla(g);
        if (d.beklenen.isEmpty()) {
            EXPECT_TRUE(ziller.isEmpty()) << d.ad;
        } else {
            EXPECT_EQ(ziller, (QList<ErkenZilPlani::Zil> { { 1, 0, d.beklenen } })) << d.ad;
        }
    }
}

TEST(DersZilPlani, OrderAndOpenFlags)
{
    HucreTablosu h = bosTablo();
    AcikTablosu a = hepsiAcik();
    h[1][1] = u"08:30-09:10"_s;
    h[2][1] = u"09:20-__:__"_s;
    h[1][3] = u"08:30-09:10"_s;
    a[3][1] = false; // Wednesday lesson 1 closed
    const auto p = DersZilPlani::hesapla(h, a);
    // An assert, because the lines below index up to 279. The size is 7 days * 20 lessons * 2
    // bells, with the start bell (`ziltip` 1) before the end bell (2).
    ASSERT_EQ(p.size(), 280u);
    EXPECT_EQ(p[0].gunkod, 1);
    EXPECT_EQ(p[0].derskod, 1);
    EXPECT_EQ(p[0].ziltip, 1);
    EXPECT_EQ(p[0].saat, u"08:30"_s);
    EXPECT_TRUE(p[0].acik);
    EXPECT_EQ(p[1].ziltip, 2);
    EXPECT_EQ(p[1].saat, u"09:10"_s);
    EXPECT_TRUE(p[2].acik); // lesson 2 start
    EXPECT_FALSE(p[3].acik); // lesson 2 end is empty
    // A half without a time has no value and is closed, even though its lesson is open in `a`.
    EXPECT_FALSE(p[3].saat.has_value());
    // The position is 2 * ((day - 1) * 20 + lesson - 1), plus 1 for an end bell. Wednesday's
    // lesson 1 gives 80; Sunday's last end bell gives 2 * 139 + 1 = 279.
    const auto& car = p[2 * 20 * 2]; // Wednesday lesson 1 start
    EXPECT_EQ(car.gunkod, 3);
    EXPECT_EQ(car.saat, u"08:30"_s); // a closed hour keeps its time
    EXPECT_FALSE(car.acik);
    EXPECT_EQ(p[279].gunkod, 7);
    EXPECT_EQ(p[279].derskod, 20);
    EXPECT_EQ(p[279].ziltip, 2);
}

TEST(DersZilPlani, LessonsPastMidnightAreClosed)
{
    struct Durum {
        const char* ad;
        std::vector<QString> dersler; // lessons 1.. of Monday
        std::vector<int> gecenler; // lessons that pass midnight
    };
    // A step back of 12 hours or more, inside a lesson or from one to the next, means midnight,
    // and the lessons after it count as past it too. 23:50 to 00:30 goes back 1400 minutes, so
    // lessons 2 and 3 are marked. An empty lesson does not break the comparison. In the last case
    // the end 12:40 counts: to 00:40 is 720 minutes back, while from the start 12:00 it would be
    // only 680.
    const Durum durumlar[] = {
        { "a day before midnight", { u"08:30-09:10"_s, u"09:20-10:00"_s }, {} },
        { "the end passes midnight", { u"23:00-23:40"_s, u"23:50-00:30"_s, u"00:40-01:20"_s }, { 2, 3 } },
        { "the start passes midnight", { u"22:50-23:30"_s, u"23:40-23:59"_s, u"00:05-00:45"_s }, { 3 } },
        { "an empty lesson in between", { u"23:00-23:40"_s, u"__:__-__:__"_s, u"00:10-00:50"_s }, { 3 } },
        { "equal halves stay", { u"08:30-08:30"_s, u"08:30-08:30"_s }, {} },
        { "a day that starts after midnight", { u"00:30-01:10"_s, u"01:20-02:00"_s }, {} },
        // Less than 12 hours back is the same day: an overlap rings as typed.
        { "an overlap with the lesson before",
            { u"08:30-09:10"_s, u"09:20-10:00"_s, u"10:10-11:05"_s, u"11:00-11:40"_s, u"11:50-12:30"_s }, {} },
        { "an end typed before its start", { u"08:30-09:10"_s, u"13:50-12:10"_s, u"09:20-10:00"_s }, {} },
        { "twelve hours back passes midnight", { u"12:00-12:40"_s, u"00:40-01:20"_s }, { 2 } },
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        HucreTablosu h = bosTablo();
        for (size_t i = 0; i < d.dersler.size(); ++i)
            h[i + 1][1] = d.dersler[i];
        // Worked out from the cells alone; `hesapla` must come to the same lessons by itself,
        // although every flag it is given is open.
        const AcikTablosu gece = DersZilPlani::geceyiGecenler(h);
        const auto plan = DersZilPlani::hesapla(h, hepsiAcik());
        for (int k = 1; k <= 20; ++k) {
            const bool beklenen = std::find(d.gecenler.begin(), d.gecenler.end(), k) != d.gecenler.end();
            EXPECT_EQ(gece[1][k], beklenen) << k;
            // Both bells of such a lesson are stored closed; their times are kept.
            if (beklenen) {
                // Monday comes first in the plan, so its lesson k has its bells at 2 * (k - 1) and
                // the place after: lesson 2 at 2 and 3.
                EXPECT_FALSE(plan[static_cast<size_t>(2 * (k - 1))].acik) << k;
                EXPECT_FALSE(plan[static_cast<size_t>(2 * (k - 1) + 1)].acik) << k;
                EXPECT_TRUE(plan[static_cast<size_t>(2 * (k - 1))].saat.has_value()) << k;
            }
        }
        // Only Monday has lessons; its passing midnight must not mark another weekday.
        for (int g = 2; g <= 7; ++g)
            for (int k = 1; k <= 20; ++k)
                EXPECT_FALSE(gece[g][k]);
    }
}

TEST(HucreBlogu, NormalisedFromAnyCorner)
{
    // The arguments are row and column of one corner, then of the opposite one. The corners may
    // come in either order, so a block dragged upwards or to the left equals one dragged the other
    // way.
    const auto a = HucreBlogu::normalize(5, 3, 3, 1); // Wednesday 5 to Monday 3
    const auto b = HucreBlogu::normalize(3, 1, 5, 3);
    for (const auto& k : { a, b }) {
        EXPECT_EQ(k.ilkSatir, 3);
        EXPECT_EQ(k.sonSatir, 5);
        EXPECT_EQ(k.ilkSutun, 1);
        EXPECT_EQ(k.sonSutun, 3);
    }
    const auto tek = HucreBlogu::normalize(7, 2, 7, 2);
    EXPECT_TRUE(tek.icinde(7, 2));
    EXPECT_FALSE(tek.icinde(7, 3));
    // Corners outside the grid are pulled in to rows 1 to 20 and columns 1 to 7.
    const auto disari = HucreBlogu::normalize(0, 0, 25, 9); // header cells never join a block
    EXPECT_EQ(disari.ilkSatir, 1);
    EXPECT_EQ(disari.sonSatir, 20);
    EXPECT_EQ(disari.sonSutun, 7);
}

TEST(HucreBlogu, Modes)
{
    HucreTablosu h = bosTablo();
    AcikTablosu a = hepsiAcik();
    for (int r = 1; r <= 20; ++r)
        for (int c = 1; c <= 7; ++c)
            h[r][c] = u"08:00-08:40"_s;
    const auto blok = HucreBlogu::normalize(3, 1, 5, 3);

    blok.uygula(HucreBlogu::Kapat, h, a);
    int kapali = 0;
    for (int c = 1; c <= 7; ++c)
        for (int r = 1; r <= 20; ++r)
            kapali += a[c][r] ? 0 : 1;
    // Three lessons on three days. The count runs over the whole table, so a cell closed outside
    // the block would show.
    EXPECT_EQ(kapali, 9);
    // Tuesday's lesson 4, the same cell as h[4][2] below with its indexes turned round.
    EXPECT_FALSE(a[2][4]);
    EXPECT_EQ(h[4][2], u"08:00-08:40"_s); // closing keeps the text

    HucreBlogu::normalize(4, 2, 4, 2).uygula(HucreBlogu::Ac, h, a);
    EXPECT_TRUE(a[2][4]);
    // Tuesday's lesson 5 lies beside the opened cell and must stay closed.
    EXPECT_FALSE(a[2][5]);

    HucreBlogu::normalize(5, 2, 5, 2).uygula(HucreBlogu::Temizle, h, a);
    EXPECT_TRUE(a[2][5]); // clearing opens
    EXPECT_EQ(h[5][2], SaatMetni::bosHucre());
    // The neighbour in the same row keeps its text: only the block itself is cleared.
    EXPECT_EQ(h[5][3], u"08:00-08:40"_s);

    // This mode disregards the block: called on one cell, it empties and opens the entire table,
    // including what the first step closed.
    HucreBlogu::normalize(1, 1, 1, 1).uygula(HucreBlogu::TumunuTemizle, h, a);
    for (int c = 1; c <= 7; ++c)
        for (int r = 1; r <= 20; ++r) {
            EXPECT_TRUE(a[c][r]);
            EXPECT_EQ(h[r][c], SaatMetni::bosHucre());
        }
}

TEST(EditorHareketi, MovesWrapAround)
{
    using H = EditorHareketi::Hucre;
    struct Durum {
        int tus, satir, sutun, imlec;
        std::optional<H> hedef;
    };
    // Down, Return and Enter go one row down, Up one row up, wherever the caret stands; row 20
    // wraps to 1 and back within the same column. Tab goes right from any caret place. Right and
    // Left leave the cell only from its edges: 11 is the end of a text such as 08:30-09:10, so at
    // 10 Right stays inside, as Left does at 1. Column 7 wraps to 1 in the same row. Other keys
    // give no target.
    const Durum durumlar[] = {
        { Qt::Key_Down, 1, 1, 3, H { 2, 1 } },
        { Qt::Key_Return, 20, 4, 0, H { 1, 4 } },
        { Qt::Key_Enter, 5, 4, 0, H { 6, 4 } },
        { Qt::Key_Up, 1, 2, 5, H { 20, 2 } },
        { Qt::Key_Up, 7, 2, 5, H { 6, 2 } },
        { Qt::Key_Right, 3, 7, 11, H { 3, 1 } },
        { Qt::Key_Right, 3, 2, 10, std::nullopt },
        { Qt::Key_Tab, 3, 7, 0, H { 3, 1 } },
        { Qt::Key_Tab, 3, 2, 4, H { 3, 3 } },
        { Qt::Key_Left, 3, 1, 0, H { 3, 7 } },
        { Qt::Key_Left, 3, 1, 1, std::nullopt },
        { Qt::Key_5, 3, 1, 0, std::nullopt },
    };
    for (const Durum& d : durumlar)
        EXPECT_EQ(EditorHareketi::hedef(d.tus, d.satir, d.sutun, d.imlec), d.hedef)
            << d.tus << " " << d.satir << "," << d.sutun << " @" << d.imlec;
}

TEST(KayitHedefi, DecisionTable)
{
    using K = KayitHedefi::Karar;
    // Stands in for the lookup of a name among the stored timetables and gives an ID with a
    // removed flag. It knows "yaz" but not "Yaz", so an answer of "Yaz" with no active timetable
    // comes out as new.
    const auto bulucu = [](const QString& ad) -> std::optional<KayitHedefi::Bulunan> {
        if (ad.compare(u"Kış"_s, Qt::CaseInsensitive) == 0)
            return KayitHedefi::Bulunan { 4, false };
        if (ad == u"Eski"_s)
            return KayitHedefi::Bulunan { 9, true };
        if (ad == u"yaz"_s)
            return KayitHedefi::Bulunan { 3, false }; // the active one, other letter case
        return std::nullopt;
    };
    struct Durum {
        int index;
        qint16 aktifId;
        bool baslikVar;
        std::optional<QString> cevap;
        K karar;
        qint16 id;
    };
    // Index 0 saves in place, 1 saves under another name. The expected ID is the row to write: the
    // active one when in place, the found one when overwriting, and 0 for a new or cancelled save.
    // "yaz" finds ID 3, the active timetable itself, and still has to ask.
    const Durum durumlar[] = {
        { 0, 3, true, std::nullopt, K::Yerinde, 3 }, // in place, nothing asked
        { 1, 3, true, u"Yaz"_s, K::Iptal, 0 }, // save-as keeping the own name
        { 1, 3, true, u"  Yaz "_s, K::Iptal, 0 }, // blanks around do not count
        { 1, 3, true, u"yaz"_s, K::UzerineSor, 3 }, // other letter case: not unchanged
        { 1, 3, true, std::nullopt, K::Iptal, 0 }, // Cancel
        { 1, 3, true, u"   "_s, K::Iptal, 0 }, // blank
        { 1, 3, true, u"Bahar"_s, K::Yeni, 0 }, // new timetable
        { 1, 3, true, u"Kış"_s, K::UzerineSor, 4 }, // found: ask first
        { 1, 3, true, u"Eski"_s, K::Uzerine, 9 }, // found removed: no question
        { 0, 0, false, u"Yaz"_s, K::Yeni, 0 }, // none active: the offered name is an answer
        { 0, 3, false, u"Yaz"_s, K::Yeni, 0 }, // active header deleted: same
        { 0, 0, false, std::nullopt, K::Iptal, 0 },
    };
    for (const Durum& d : durumlar) {
        // "Yaz" is the active timetable's own name in every row, the one an answer is compared
        // with.
        const KayitHedefi::Girdi g { d.index, d.aktifId, d.baslikVar, u"Yaz"_s };
        const auto s = KayitHedefi::karar(g, d.cevap, bulucu);
        EXPECT_EQ(s.karar, d.karar) << d.index << " " << d.cevap.value_or(u"<iptal>"_s).toStdString();
        // The ID is checked for `UzerineSor` too, since the caller needs the target once the
        // question is answered with yes.
        EXPECT_EQ(s.id, d.id) << d.cevap.value_or(u"<iptal>"_s).toStdString();
    }
    // A name is asked for unless the save is in place and the active header still exists.
    EXPECT_FALSE(KayitHedefi::adSorulur({ 0, 3, true, u"Yaz"_s }));
    EXPECT_TRUE(KayitHedefi::adSorulur({ 1, 3, true, u"Yaz"_s }));
    EXPECT_TRUE(KayitHedefi::adSorulur({ 0, 0, false, u""_s }));
    // The name handed back has its outer blanks removed.
    EXPECT_EQ(KayitHedefi::karar({ 1, 3, true, u"Yaz"_s }, u"  Bahar  "_s, bulucu).ad, u"Bahar"_s);
}

} // namespace
