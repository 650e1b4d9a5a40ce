#pragma once

#include <QPoint>
#include <QPointF>
#include <QString>
#include <QStringView>

#include <array>

// The arithmetic of the analog clock, free of any widget: reading the time text, the
// hand angles, points on the face, the kite-shaped hands and setting the time by mouse.
// Angles are clock angles in degrees, clockwise from 12 o'clock.
namespace dorvale::saatgeometrisi {

// The time the clock shows. `saat` carries the minutes as a fraction (9.5 = 9:30), so the
// hour hand moves between the hour marks; minutes and seconds are whole numbers.
struct SaatDegeri {
    float saat = 0;
    float dakika = 0;
    float saniye = 0;
};

// The text left-aligned in 8 characters: cut when longer, filled with blanks when shorter.
QString sekizKarakter(const QString& metin);

// The decimal number a field begins with; leading blanks are skipped, a field that begins
// with no digit reads 0 ("9:" -> 9, "ab" -> 0, " 7" -> 7).
int basSayi(QStringView alan);

// Reads hours from characters 1-2, minutes from 4-5 and seconds from 7-8 of the 8-character
// field, each the number its two characters begin with.
SaatDegeri ParseTime(const QString& sekizKarakterlik);

// The whole hours, minutes and seconds, each with at least two digits, joined by ":".
QString saatMetni(const SaatDegeri& t);

double saatAcisi(float saat); // hour hand: 30 degrees an hour on the 12-hour face
double dakikaAcisi(float dakika); // 6 degrees a minute
double saniyeAcisi(float saniye); // 6 degrees a second

// The point at clock angle a and distance r from the centre c (y grows downwards).
QPointF P(QPointF c, double a, double r);

// Radii of the face as fractions of R; they follow from which labels are printed.
struct YuzOranlari {
    double dakikaEtiketleri = 0; // 0 when the minute labels are not printed
    double disHalka = 0; // outer ring of dots = minute and second hand length
    double saatEtiketleri = 0; // 0 when the hour labels are not printed
    double icHalka = 0; // inner ring of dots = hour hand length
};
YuzOranlari yuzOranlari(bool dakikaEtiketleri, bool saatEtiketleri);

// The four corners of a kite-shaped hand of length L and half-width W at clock angle a,
// shifted and taken to whole pixels (halves to the even neighbour): tip, side, tail, side.
std::array<QPoint, 4> ucurtmaKoseleri(QPointF c, double L, double W, double a, QPointF kayma = {});

// The whole clock angle 0..359 under a point, as the mouse setting measures it.
int noktaAcisi(QPointF nokta, QPointF c);

// What the last mouse setting produced; both read 0 until the first one.
struct FareDurumu {
    float sonDakika = 0;
    float sonSaat = 0;
};

// Sets the time from a mouse point: inside the hour circle (radius R * saatOrani) the
// hour, outside it the minute. The half of the day of the last mouse setting is kept;
// seconds become 0.
void zamaniNoktadanAyarla(SaatDegeri& t, FareDurumu& son, QPointF nokta, double R, double saatOrani);

} // namespace dorvale::saatgeometrisi
