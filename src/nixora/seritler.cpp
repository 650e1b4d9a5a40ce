/*
 * Draws the clock's picture strips, one of seven-segment digits and one of punctuation marks, each
 * a row of equal cells on black. Shapes are lists of points relative to their cell; boya moves
 * them to the cell's left edge and colours them. A digit cell gets all seven shapes, and yanar
 * tells which of them are lit.
 */
#include "seritler.hpp"

#include <algorithm>
#include <iterator>

namespace dorvale::nixora::seritler {

namespace {

// The position here is the bit number in kRakamSegmentleri, so a change of order needs the table
// rewritten too.
constexpr Segment kSegmentler[]
    = { Segment::Ust, Segment::SagUst, Segment::SagAlt, Segment::Alt, Segment::SolAlt, Segment::SolUst, Segment::Orta };

// Bits in the order of kSegmentler: top, upper right, lower right, bottom, lower left,
// upper left, middle.
constexpr unsigned kRakamSegmentleri[10] = {
    0b0111111, // 0
    0b0000110, // 1
    0b1011011, // 2
    0b1001111, // 3
    0b1100110, // 4
    0b1101101, // 5
    0b1111101, // 6
    0b0000111, // 7
    0b1111111, // 8
    0b1101111, // 9
};

// A bar three rows thick: the middle row over columns 3-14, the outer rows over 4-13.
void yatayCubuk(QList<QPoint>& p, int ustSatir)
{
    for (int x = 4; x <= 13; ++x)
        p << QPoint(x, ustSatir);
    for (int x = 3; x <= 14; ++x)
        p << QPoint(x, ustSatir + 1);
    for (int x = 4; x <= 13; ++x)
        p << QPoint(x, ustSatir + 2);
}

// An upright three columns wide, pointed by one pixel in its middle column at both ends.
void dikeyCubuk(QList<QPoint>& p, int solSutun, int ustSatir, int altSatir)
{
    // The tips use the middle column, which the horizontal bars do not reach, so segments never
    // share a pixel and the order of painting does not matter.
    p << QPoint(solSutun + 1, ustSatir - 1);
    for (int y = ustSatir; y <= altSatir; ++y)
        for (int x = solSutun; x <= solSutun + 2; ++x)
            p << QPoint(x, y);
    p << QPoint(solSutun + 1, altSatir + 1);
}

// Lit: every pixel; unlit: every other pixel of the shape, in a checkerboard.
void boya(QImage& resim, int hucreX, const QList<QPoint>& pikseller, bool yanik, const SeritRenkleri& r)
{
    // The checkerboard is reckoned inside the cell, so it looks the same in each one: (5, 1) has
    // the even sum 6 and is painted, (4, 1) stays as the ground.
    for (const QPoint& p : pikseller) {
        if (yanik)
            resim.setPixel(hucreX + p.x(), p.y(), r.yanik);
        else if ((p.x() + p.y()) % 2 == 0)
            resim.setPixel(hucreX + p.x(), p.y(), r.sonuk);
    }
}

QList<QPoint> kare(int ustSatir, int altSatir)
{
    QList<QPoint> p;
    for (int y = ustSatir; y <= altSatir; ++y)
        for (int x = 1; x <= 3; ++x)
            p << QPoint(x, y);
    return p;
}

} // namespace

QList<QPoint> segmentPikselleri(Segment s)
{
    QList<QPoint> p;
    switch (s) {
    case Segment::Ust:
        yatayCubuk(p, 1);
        break;
    case Segment::Orta:
        yatayCubuk(p, 12);
        break;
    case Segment::Alt:
        yatayCubuk(p, 23);
        break;
    case Segment::SolUst:
        dikeyCubuk(p, 1, 4, 11);
        break;
    case Segment::SagUst:
        dikeyCubuk(p, 14, 4, 11);
        break;
    case Segment::SolAlt:
        dikeyCubuk(p, 1, 15, 22);
        break;
    case Segment::SagAlt:
        dikeyCubuk(p, 14, 15, 22);
        break;
    }
    return p;
}

bool yanar(int rakam, Segment s)
{
    if (rakam < 0 || rakam > 9)
        return false;
    // For digit 1, 0b0000110, SagUst is at index 1 and its bit is set, while Ust at index 0 is
    // clear.
    const int bit = static_cast<int>(std::find(std::begin(kSegmentler), std::end(kSegmentler), s) - kSegmentler);
    return (kRakamSegmentleri[rakam] >> bit) & 1u;
}

QImage rakamSeridi(const SeritRenkleri& r)
{
    QImage resim(kRakamGenisligi * kRakamHucreSayisi, kYukseklik, QImage::Format_RGB32);
    // A new QImage has undefined pixels, and the shapes leave gaps that must show black.
    resim.fill(qRgb(0, 0, 0));
    for (int hucre = 0; hucre < kRakamHucreSayisi; ++hucre)
        for (Segment s : kSegmentler)
            boya(resim, hucre * kRakamGenisligi, segmentPikselleri(s), yanar(hucre, s), r);
    return resim;
}

QImage noktalamaSeridi(const SeritRenkleri& r)
{
    QImage resim(kNoktalamaGenisligi * kNoktalamaHucreSayisi, kYukseklik, QImage::Format_RGB32);
    resim.fill(qRgb(0, 0, 0));
    // A square at the bottom, two squares one above the other, a square at the top, and a bar of
    // nearly full height.
    const QList<QPoint> sekiller[4] = { kare(23, 25), kare(7, 9) + kare(17, 19), kare(1, 3), kare(1, 25) };
    // Each shape takes two neighbouring cells, lit in the even one and unlit in the odd one: shape
    // 1 fills cells 2 and 3. The four shapes need eight cells in the strip.
    for (int i = 0; i < 4; ++i) {
        boya(resim, (2 * i) * kNoktalamaGenisligi, sekiller[i], true, r);
        boya(resim, (2 * i + 1) * kNoktalamaGenisligi, sekiller[i], false, r);
    }
    return resim;
}

} // namespace dorvale::nixora::seritler
