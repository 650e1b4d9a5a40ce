/*
 * Converts between time text, hand angles, face points and mouse points for the clock. Text is cut
 * to a fixed 8-character field and read by position into a SaatDegeri, and saatMetni writes it
 * back. Drawing goes from time to angle to point through P; the mouse goes the other way through
 * noktaAcisi. Only zamaniNoktadanAyarla depends on earlier calls, through the FareDurumu its
 * caller keeps between them.
 */
#include "saatgeometrisi.hpp"

#include <cmath>

using namespace Qt::StringLiterals;

namespace dorvale::saatgeometrisi {

namespace {

// Single precision as the clock always kept it; the degree factor follows from it.
const float kPi = std::atan(1.0f) * 4.0f;
const double kDerece = static_cast<double>(kPi) / 180.0;

double tamKisim(double x)
{
    return std::floor(x);
}

// The sign is handled apart so that the zero fill follows it: 7.5 gives "07" and -3 gives "-03".
QString ikiHane(double x)
{
    const long long n = static_cast<long long>(tamKisim(x));
    if (n < 0)
        return u"-"_s + QString::number(-n).rightJustified(2, u'0');
    return QString::number(n).rightJustified(2, u'0');
}

} // namespace

QString sekizKarakter(const QString& metin)
{
    // Both calls are needed: leftJustified alone fills a short text but does not cut a long one.
    return metin.left(8).leftJustified(8, u' ');
}

// ParseTime passes two characters, so n stays at 99 or below; a much longer run of digits would
// not fit an int.
int basSayi(QStringView alan)
{
    qsizetype i = 0;
    while (i < alan.size() && (alan[i] == u' ' || alan[i] == u'\t'))
        ++i;
    int n = 0;
    for (; i < alan.size() && alan[i] >= u'0' && alan[i] <= u'9'; ++i)
        n = n * 10 + (alan[i].unicode() - u'0');
    return n;
}

SaatDegeri ParseTime(const QString& sekizKarakterlik)
{
    const QString alan = sekizKarakter(sekizKarakterlik);
    const QStringView v(alan);
    SaatDegeri t;
    t.saat = static_cast<float>(basSayi(v.mid(0, 2)));
    t.dakika = static_cast<float>(basSayi(v.mid(3, 2)));
    t.saniye = static_cast<float>(basSayi(v.mid(6, 2)));
    // "09:30:15" gives 9 + 30/60 = 9.5. Minutes above 59 carry over into the hour: "09:75" gives
    // 10.25.
    t.saat = t.saat + t.dakika / 60.0f;
    return t;
}

QString saatMetni(const SaatDegeri& t)
{
    return ikiHane(t.saat) + u':' + ikiHane(t.dakika) + u':' + ikiHane(t.saniye);
}

double saatAcisi(float saat)
{
    // 21.5 becomes 9.5 and so 285 degrees. Only one half day is taken off; a larger hour gives an
    // angle past 360, which P treats like any full turn.
    const float h12 = saat >= 12.0f ? saat - 12.0f : saat;
    return static_cast<double>(h12 * 30.0f);
}

double dakikaAcisi(float dakika)
{
    return static_cast<double>(dakika * 6.0f);
}

double saniyeAcisi(float saniye)
{
    return static_cast<double>(saniye * 6.0f);
}

QPointF P(QPointF c, double a, double r)
{
    // cos and sin start at 3 o'clock, so 270 degrees are added: a = 0 gives (c.x, c.y - r),
    // straight up, and a = 90 points right.
    const double rad = (a + 270.0) * kDerece;
    return { c.x() + r * std::cos(rad), c.y() + r * std::sin(rad) };
}

YuzOranlari yuzOranlari(bool dakikaEtiketleri, bool saatEtiketleri)
{
    YuzOranlari o;
    // Fractions of R in tenths, stepped inwards from the rim.
    int q = 10;
    // Counting whole tenths avoids summing rounding errors. With both labels q runs 9, 8, 6, 5, so
    // the rings lie at 0.8 and 0.5; with none they lie at 0.9 and 0.7.
    if (dakikaEtiketleri) {
        q -= 1;
        o.dakikaEtiketleri = q / 10.0;
    }
    q -= 1;
    o.disHalka = q / 10.0;
    if (saatEtiketleri) {
        q -= 2;
        o.saatEtiketleri = q / 10.0;
    } else {
        q -= 1;
    }
    q -= 1;
    o.icHalka = q / 10.0;
    return o;
}

std::array<QPoint, 4> ucurtmaKoseleri(QPointF c, double L, double W, double a, QPointF kayma)
{
    // The corners go round the outline in order, so the polygon does not cross itself. With c =
    // (50, 50), L = 40, W = 5, a = 0 they are (50, 10), (55, 50), (50, 60) and (45, 50).
    const QPointF koseler[4] = { P(c, a, L), P(c, a + 90.0, W), P(c, a + 180.0, 2.0 * W), P(c, a - 90.0, W) };
    std::array<QPoint, 4> sonuc;
    for (int i = 0; i < 4; ++i) {
        const QPointF k = koseler[i] + kayma;
        // nearbyint rounds halves to the even neighbour in the default rounding mode
        sonuc[i] = QPoint(static_cast<int>(std::nearbyint(k.x())), static_cast<int>(std::nearbyint(k.y())));
    }
    return sonuc;
}

int noktaAcisi(QPointF nokta, QPointF c)
{
    const double x = nokta.x();
    const double y = nokta.y();
    double f;
    // f is the angle counted anticlockwise from 3 o'clock. Points level with the centre are
    // handled apart to avoid dividing by zero; the centre itself gets f = 0 and so reads 90.
    if (y != c.y()) {
        f = (std::atan((x - c.x()) / (y - c.y())) + 1.5708) * 180.0 / static_cast<double>(kPi);
        if (y > c.y())
            f += 180.0;
    } else {
        f = x < c.x() ? 180.0 : 0.0;
    }
    // Turns f into a clock angle: straight up is f = 90, and 360 % 360 = 0; straight down is f =
    // 270, which gives 180.
    const int a = static_cast<int>(std::nearbyint(450.0 - f)) % 360;
    return a < 0 ? a + 360 : a;
}

void zamaniNoktadanAyarla(SaatDegeri& t, FareDurumu& son, QPointF nokta, double R, double saatOrani)
{
    const QPointF c(R, R);
    const QPointF fark = nokta - c;
    const double d = std::sqrt(fark.x() * fark.x() + fark.y() * fark.y());
    const int alfa = noktaAcisi(nokta, c);

    if (d < R * saatOrani) {
        // The hour: the sector under the point, keeping the half of the day.
        t.saat = static_cast<float>(alfa) / 30.0f;
        t.dakika = static_cast<float>(std::floor((t.saat - std::floor(t.saat)) * 60.0f));
        const int H = static_cast<int>(std::floor(t.saat));
        const int onceki = static_cast<int>(std::floor(son.sonSaat));
        // H lies in 0..11, so if it equals the last hour that hour was before noon and nothing is
        // added. Otherwise the half of the day carries over: from 21 h to H = 10 gives 22 h.
        if (H != onceki) {
            bool ogleden = son.sonSaat >= 12.0f;
            if (H == 0 && onceki == 11)
                ogleden = true; // on past 11 o'clock: noon
            else if (H == 0 && onceki == 23)
                ogleden = false; // on past 23 o'clock: just after midnight
            else if (H == 11 && onceki == 0)
                ogleden = true; // back past midnight: 23 h
            else if (H == 11 && onceki == 12)
                ogleden = false; // back past noon: 11 h
            if (ogleden)
                t.saat += 12.0f;
        }
    } else {
        // The minute: the whole hour stays, moving the hand over 12 turns the hour.
        t.dakika = static_cast<float>(alfa / 6);
        // Dropping the old fraction first keeps the hour: 9.5 with minute 15 becomes 9.25.
        t.saat = std::floor(t.saat) + t.dakika / 60.0f;
        if (t.dakika < 5.0f && son.sonDakika > 55.0f) {
            t.saat += 1.0f;
            if (t.saat >= 24.0f)
                t.saat -= 24.0f;
        }
        // Dragging back from 0:02 to minute 58 gives 0.967 - 1 = -0.033, and adding 24 makes it
        // 23:58.
        if (t.dakika > 55.0f && son.sonDakika < 5.0f) {
            t.saat -= 1.0f;
            if (t.saat <= 0.0f)
                t.saat += 24.0f;
        }
    }
    // Stored after the corrections in both branches, so the next drag step compares with the time
    // really set.
    son.sonDakika = t.dakika;
    son.sonSaat = t.saat;
    t.saniye = 0.0f;
}

} // namespace dorvale::saatgeometrisi
