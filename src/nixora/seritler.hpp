#pragma once

#include "renk.hpp"

#include <QImage>
#include <QList>
#include <QPoint>

// The pictures the digital clock is cut from, drawn pixel by pixel once at start: a digit
// strip of 11 cells (0-9, then all segments unlit) and a punctuation strip of 8 cells.
namespace dorvale::nixora::seritler {

inline constexpr int kRakamGenisligi = 18;
inline constexpr int kNoktalamaGenisligi = 5;
inline constexpr int kYukseklik = 27;
inline constexpr int kRakamHucreSayisi = 11;
inline constexpr int kNoktalamaHucreSayisi = 8;
inline constexpr int kBosRakam = 10; // all segments unlit
inline constexpr int kNoktaYanik = 0; // a dot low in the cell
inline constexpr int kIkiNoktaYanik = 2; // colon lit
inline constexpr int kIkiNoktaSonuk = 3; // colon unlit

// Segments of a seven-segment digit.
enum class Segment { Ust, SagUst, SagAlt, Alt, SolAlt, SolUst, Orta };

// The pixels of a segment inside an 18 x 27 cell.
QList<QPoint> segmentPikselleri(Segment s);

// Which segments a digit 0-9 lights.
bool yanar(int rakam, Segment s);

// 198 x 27: cells 0-9 the digits, cell 10 every segment unlit. A lit segment is solid,
// an unlit one shows a checkerboard of its pixels in the unlit colour.
QImage rakamSeridi(const SeritRenkleri& r);

// 40 x 27: a low dot lit/unlit, a colon lit/unlit, a high dot lit/unlit, a bar lit/unlit.
QImage noktalamaSeridi(const SeritRenkleri& r);

} // namespace dorvale::nixora::seritler
