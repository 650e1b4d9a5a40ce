/*
 * Exercises the static helpers behind the break-length grid, without a database or a window. The
 * boxes are one flat array of 133 texts laid out day by day, so index = day * 19 + row with Monday
 * as day 0; box 25 is Tuesday's seventh break. Movement, column fill, row fill and day copy all
 * rest on that layout, while labels and the digit helpers work on plain values. The tests share no
 * state, so they can run in any order.
 */
#include "listefixture.hpp"
#include "tenefusizgara.hpp"

using namespace Qt::StringLiterals;

namespace dorvale::test {
namespace {

using Yon = TenefusIzgara::Yon;

TEST(TenefusIzgaraTesti, SatirEtiketleri)
{
    const QStringList tekli = TenefusIzgara::satirEtiketleri(false, 5);
    ASSERT_EQ(tekli.size(), 19);
    EXPECT_EQ(tekli.first(), u"1 .Tenefüs"_s);
    EXPECT_EQ(tekli.last(), u"19 .Tenefüs"_s);

    // With five morning lessons there are four breaks between them, so rows 0 to 3 are numbered 1
    // to 4 and row 4 is the noon break. Numbering then restarts at row 5, which makes the last row
    // 18 - 4 = 14.
    const QStringList ikili = TenefusIzgara::satirEtiketleri(true, 5);
    ASSERT_EQ(ikili.size(), 19);
    EXPECT_EQ(ikili[0], u"1 .Tenefüs"_s);
    EXPECT_EQ(ikili[3], u"4 .Tenefüs"_s);
    EXPECT_EQ(ikili[4], u"Öğlen Arası"_s);
    EXPECT_EQ(ikili[5], u"1 .Tenefüs"_s);
    EXPECT_EQ(ikili[18], u"14 .Tenefüs"_s);

    // A morning of one lesson: the noon break comes first.
    EXPECT_EQ(TenefusIzgara::satirEtiketleri(true, 1)[0], u"Öğlen Arası"_s);
    // A morning of 19 or more: the noon break is the last row, or none.
    EXPECT_EQ(TenefusIzgara::satirEtiketleri(true, 19)[18], u"Öğlen Arası"_s);
    EXPECT_FALSE(TenefusIzgara::satirEtiketleri(true, 20).contains(u"Öğlen Arası"_s));
}

TEST(TenefusIzgaraTesti, KutularArasiGecis)
{
    struct Durum {
        int kutu;
        Yon yon;
        std::optional<int> hedef;
    };
    // Sol and Sag keep the row and change the day, a step of 19: 25 - 19 = 6 and 25 + 19 = 44.
    // Enter steps by one and wraps from 132 to 0. An index outside 0 to 132 has no target.
    const Durum durumlar[] = {
        { 0, Yon::Enter, 1 },
        { 18, Yon::Enter, 19 }, // bottom of Monday to the top of Tuesday
        { 132, Yon::Enter, 0 },
        { 5, Yon::Sol, std::nullopt }, // Monday column
        { 19, Yon::Sol, 0 },
        { 25, Yon::Sol, 6 },
        { 25, Yon::Sag, 44 },
        { 113, Yon::Sag, 132 },
        { 114, Yon::Sag, std::nullopt }, // Sunday column
        { 132, Yon::Sag, std::nullopt },
        { 133, Yon::Enter, std::nullopt },
        { -1, Yon::Enter, std::nullopt },
    };
    for (const auto& d : durumlar)
        EXPECT_EQ(TenefusIzgara::sonrakiKutu(d.kutu, d.yon), d.hedef) << d.kutu << " " << int(d.yon);
}

TEST(TenefusIzgaraTesti, OklarlaArtirmaAzaltma)
{
    EXPECT_EQ(TenefusIzgara::artir(u"9"_s), u"10"_s);
    // An empty box counts as 0 in both directions, and the values stop at 0 and 255 instead of
    // wrapping round.
    EXPECT_EQ(TenefusIzgara::artir(u""_s), u"1"_s);
    EXPECT_EQ(TenefusIzgara::artir(u"255"_s), u"255"_s);
    EXPECT_EQ(TenefusIzgara::azalt(u"10"_s), u"9"_s);
    EXPECT_EQ(TenefusIzgara::azalt(u"0"_s), u"0"_s);
    EXPECT_EQ(TenefusIzgara::azalt(u""_s), u"0"_s);
}

TEST(TenefusIzgaraTesti, RakamSuzgeci)
{
    // No result means the text already holds nothing but digits, so the box can stay untouched.
    EXPECT_FALSE(TenefusIzgara::kutuSuz(u"15"_s, 2));
    EXPECT_FALSE(TenefusIzgara::kutuSuz(u""_s, 0));
    // The cursor stands behind the "a"; one character removed before it moves it from 2 to 1.
    const auto a = TenefusIzgara::kutuSuz(u"1a5"_s, 2);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->metin, u"15"_s);
    EXPECT_EQ(a->imlec, 1);
    const auto b = TenefusIzgara::kutuSuz(u"x"_s, 1);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->metin, u""_s);
    EXPECT_EQ(b->imlec, 0);
    // A sign or a decimal comma is dropped, not interpreted, so "1,5" becomes 15.
    EXPECT_EQ(TenefusIzgara::kutuSuz(u"-5"_s, 1)->metin, u"5"_s);
    EXPECT_EQ(TenefusIzgara::kutuSuz(u"1,5"_s, 2)->metin, u"15"_s);
}

TEST(TenefusIzgaraTesti, DoldurmaVeKopyalama)
{
    TenefusListesi::Kutular k;
    k.fill(u"0"_s);
    // Any box of the column selects it: 25 / 19 = 1, hence boxes 19 to 37.
    TenefusIzgara::sutunDoldur(k, 25, u"7"_s); // Tuesday
    for (int i = 0; i < 133; ++i)
        EXPECT_EQ(k[i], (i >= 19 && i < 38) ? u"7"_s : u"0"_s) << i;

    k.fill(u"0"_s);
    // 25 % 19 = 6, so the same row is filled in each day: boxes 6, 25, 44 and on to 120.
    TenefusIzgara::satirDoldur(k, 25, u"15"_s); // break 7
    for (int i = 0; i < 133; ++i)
        EXPECT_EQ(k[i], i % 19 == 6 ? u"15"_s : u"0"_s) << i;

    k.fill(u"0"_s);
    // A different number in each row makes a copy that shifts rows show up.
    for (int r = 0; r < 19; ++r)
        k[2 * 19 + r] = QString::number(r); // Wednesday
    // The source day is ticked as well and has to keep its own values.
    TenefusIzgara::gunKopyala(k, 2, { true, false, true, false, false, false, true });
    for (int r = 0; r < 19; ++r) {
        EXPECT_EQ(k[0 * 19 + r], QString::number(r));
        EXPECT_EQ(k[1 * 19 + r], u"0"_s);
        EXPECT_EQ(k[2 * 19 + r], QString::number(r));
        EXPECT_EQ(k[6 * 19 + r], QString::number(r));
    }
    const auto once = k;
    // Day -1 means no source day; nothing is copied even with every day ticked.
    TenefusIzgara::gunKopyala(k, -1, { true, true, true, true, true, true, true });
    EXPECT_EQ(k, once);

    TenefusIzgara::hepsiniDoldur(k, u"10"_s);
    EXPECT_TRUE(std::all_of(k.begin(), k.end(), [](const QString& s) { return s == u"10"_s; }));
}

TEST(TenefusIzgaraTesti, GunIsaretleme)
{
    // Slots 0 to 6 are the days and slot 7 is "all days". The caller changes the slot first and
    // then passes its index, because the helper derives the other ticks from the new state.
    std::array<bool, 8> i {};
    i[7] = true;
    TenefusIzgara::gunIsaretle(i, 7);
    EXPECT_EQ(i, (std::array<bool, 8> { true, true, true, true, true, true, true, true }));
    i[3] = false;
    TenefusIzgara::gunIsaretle(i, 3);
    EXPECT_EQ(i, (std::array<bool, 8> { true, true, true, false, true, true, true, false }));
    // Unticking "Tüm Günlere" leaves the weekdays; ticking all seven does not tick it.
    i = { true, true, true, true, true, true, true, true };
    i[7] = false;
    TenefusIzgara::gunIsaretle(i, 7);
    EXPECT_EQ(i, (std::array<bool, 8> { true, true, true, true, true, true, true, false }));
    i = { true, true, true, true, true, true, false, false };
    i[6] = true;
    TenefusIzgara::gunIsaretle(i, 6);
    EXPECT_FALSE(i[7]);
}

} // namespace
} // namespace dorvale::test
