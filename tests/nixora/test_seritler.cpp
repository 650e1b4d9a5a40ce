#include "pictureclip.hpp"
#include "seritler.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace Qt::StringLiterals;
using namespace dorvale::nixora;
using namespace dorvale::nixora::seritler;

namespace {

constexpr QRgb kSiyah = 0xFF000000;

// One pixel in the middle of each segment, in the order top, upper right, lower right,
// bottom, lower left, upper left, middle.
const QPoint kSegmentOrtalari[7] = { { 8, 2 }, { 15, 7 }, { 15, 18 }, { 8, 24 }, { 2, 18 }, { 2, 7 }, { 8, 13 } };

TEST(Seritler, DigitsLightTheUsualSegments)
{
    // top, upper right, lower right, bottom, lower left, upper left, middle
    const char* const beklenen[11] = {
        "1111110", "0110000", "1101101", "1111001", "0110011", "1011011", "1011111", "1110000", "1111111", "1111011",
        "0000000", // cell 10: every segment unlit
    };
    for (int s = 0; s < kRenkSayisi; ++s) {
        const QImage serit = rakamSeridi(kSeritRenkleri[s]);
        ASSERT_EQ(serit.size(), QSize(198, 27));
        for (int hucre = 0; hucre < 11; ++hucre) {
            std::string yanan;
            for (const QPoint& p : kSegmentOrtalari) {
                const QRgb c = serit.pixel(hucre * 18 + p.x(), p.y());
                yanan += c == kSeritRenkleri[s].yanik ? '1' : '0';
            }
            EXPECT_EQ(yanan, beklenen[hucre]) << "style " << s << " cell " << hucre;
            // the ground stays black at the edges of every cell
            EXPECT_EQ(serit.pixel(hucre * 18, 0), kSiyah);
            EXPECT_EQ(serit.pixel(hucre * 18 + 17, 26), kSiyah);
        }
    }
}

TEST(Seritler, UnlitSegmentsAreACheckerboard)
{
    const SeritRenkleri r = kSeritRenkleri[Yeşil];
    const QImage serit = rakamSeridi(r);
    const int x0 = 1 * 18; // digit 1: the left uprights and the bars are unlit
    EXPECT_EQ(serit.pixel(x0 + 2, 4), r.sonuk);
    EXPECT_EQ(serit.pixel(x0 + 3, 4), kSiyah);
    EXPECT_EQ(serit.pixel(x0 + 1, 5), r.sonuk);
    EXPECT_EQ(serit.pixel(x0 + 4, 1), kSiyah);
    EXPECT_EQ(serit.pixel(x0 + 5, 1), r.sonuk);
    // lit uprights are solid, pointed in their middle column at both ends
    EXPECT_EQ(serit.pixel(x0 + 15, 3), r.yanik);
    EXPECT_EQ(serit.pixel(x0 + 14, 3), kSiyah);
    EXPECT_EQ(serit.pixel(x0 + 15, 12), r.yanik);
    EXPECT_EQ(serit.pixel(x0 + 14, 4), r.yanik);
    EXPECT_EQ(serit.pixel(x0 + 16, 22), r.yanik);
    EXPECT_EQ(serit.pixel(x0 + 17, 10), kSiyah);
}

TEST(Seritler, SegmentShapes)
{
    // three rows, the middle one two pixels longer; uprights 3 x 8 plus two points
    for (Segment s : { Segment::Ust, Segment::Orta, Segment::Alt })
        EXPECT_EQ(segmentPikselleri(s).size(), 10 + 12 + 10);
    for (Segment s : { Segment::SolUst, Segment::SagUst, Segment::SolAlt, Segment::SagAlt })
        EXPECT_EQ(segmentPikselleri(s).size(), 3 * 8 + 2);
    EXPECT_TRUE(segmentPikselleri(Segment::Orta).contains(QPoint(3, 13)));
    EXPECT_TRUE(segmentPikselleri(Segment::Orta).contains(QPoint(14, 13)));
    EXPECT_FALSE(segmentPikselleri(Segment::Orta).contains(QPoint(3, 12)));
    EXPECT_TRUE(segmentPikselleri(Segment::SolAlt).contains(QPoint(2, 14)));
    EXPECT_TRUE(segmentPikselleri(Segment::SolAlt).contains(QPoint(2, 23)));
    EXPECT_FALSE(segmentPikselleri(Segment::SolAlt).contains(QPoint(1, 23)));
}

TEST(Seritler, PunctuationCells)
{
    const SeritRenkleri r = kSeritRenkleri[Kırmızı];
    const QImage serit = noktalamaSeridi(r);
    ASSERT_EQ(serit.size(), QSize(40, 27));
    struct Durum {
        int hucre, x, y;
        QRgb renk;
    };
    const Durum durumlar[] = {
        { 0, 2, 24, r.yanik },
        { 0, 2, 13, kSiyah }, // low dot
        { 1, 1, 23, r.sonuk },
        { 1, 2, 23, kSiyah },
        { 1, 2, 24, r.sonuk }, // unlit: corners and centre
        { 2, 1, 7, r.yanik },
        { 2, 3, 19, r.yanik },
        { 2, 2, 13, kSiyah }, // colon lit
        { 2, 0, 8, kSiyah },
        { 2, 4, 8, kSiyah },
        { 3, 1, 7, r.sonuk },
        { 3, 2, 7, kSiyah },
        { 3, 2, 8, r.sonuk },
        { 3, 3, 19, r.sonuk },
        { 3, 2, 19, kSiyah },
        { 4, 2, 2, r.yanik },
        { 6, 2, 13, r.yanik },
        { 6, 2, 26, kSiyah },
        { 7, 1, 1, r.sonuk },
    };
    for (const Durum& d : durumlar)
        EXPECT_EQ(serit.pixel(d.hucre * 5 + d.x, d.y), d.renk) << d.hucre << " " << d.x << "," << d.y;
}

TEST(PictureClip, CutsEqualCellsFromTheLeft)
{
    const QImage serit = rakamSeridi(kSeritRenkleri[Mavi]);
    PictureClip clp;
    clp.setPicture(QPixmap::fromImage(serit));
    clp.setCols(11);
    const QPixmap hucre = clp.GraphicCell(7);
    ASSERT_EQ(hucre.size(), QSize(18, 27));
    EXPECT_EQ(hucre.toImage().convertToFormat(QImage::Format_RGB32), serit.copy(7 * 18, 0, 18, 27));
    EXPECT_TRUE(clp.GraphicCell(11).isNull());
    EXPECT_TRUE(clp.GraphicCell(-1).isNull());
}

} // namespace
