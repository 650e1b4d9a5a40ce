/*
 * Supplies the program's pictures from two sources: some are painted here as vector shapes, the
 * rest come from the current Qt style. The painted ones use fixed coordinates on a 64-unit or
 * 32-unit grid and scale the painter, so one set of numbers serves every size. cubukSimgesi picks
 * the source by key, sending painters through cizim and style icons through tamBoy. A QApplication
 * must exist before any of these functions is called.
 */
#include "simgeler.hpp"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace dorvale {

QPixmap zilResmi(int boyut)
{
    QPixmap p(boyut, boyut);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    // The shapes below are laid out on a 64 x 64 grid: a 16 pixel picture scales by 0.25, a 256
    // pixel one by 4. The real divisor keeps sizes below 64 from becoming 0.
    const qreal s = boyut / 64.0;
    g.scale(s, s);
    // rounded blue tile
    g.setPen(Qt::NoPen);
    QLinearGradient zemin(0, 0, 0, 64);
    zemin.setColorAt(0, QColor(40, 92, 170));
    zemin.setColorAt(1, QColor(18, 52, 110));
    g.setBrush(zemin);
    g.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
    // bell body
    QPainterPath zil;
    // The outline runs from the crown down the left side, along the rim and back up. Both sides
    // mirror about x = 32 (18 with 46, 11 with 53), so a moved point needs its partner moved too.
    zil.moveTo(32, 10);
    zil.cubicTo(20, 10, 18, 22, 18, 32);
    zil.cubicTo(18, 40, 14, 44, 11, 47);
    zil.lineTo(53, 47);
    zil.cubicTo(50, 44, 46, 40, 46, 32);
    zil.cubicTo(46, 22, 44, 10, 32, 10);
    QLinearGradient altin(18, 0, 46, 0);
    altin.setColorAt(0, QColor(255, 214, 90));
    altin.setColorAt(0.5, QColor(255, 236, 150));
    altin.setColorAt(1, QColor(214, 160, 30));
    g.setBrush(altin);
    g.setPen(QPen(QColor(140, 100, 10), 1.5));
    g.drawPath(zil);
    g.drawEllipse(QPointF(32, 8.5), 3, 3);
    g.setBrush(QColor(214, 160, 30));
    // Drawn after the body so that it overlaps the rim: it spans y 46 to 56, and the rim lies at
    // 47.
    g.drawEllipse(QPointF(32, 51), 5, 5);
    return p;
}

QIcon programSimgesi()
{
    QIcon ikon;
    for (int b : { 16, 24, 32, 48, 64, 128, 256 })
        ikon.addPixmap(zilResmi(b));
    return ikon;
}

// An unknown or empty code gets the information icon, never an empty picture.
QPixmap mesajSimgesi(const QString& kod, int boyut)
{
    QStyle* st = QApplication::style();
    QStyle::StandardPixmap sp = QStyle::SP_MessageBoxInformation;
    if (kod == u"hata"_s)
        sp = QStyle::SP_MessageBoxCritical;
    else if (kod == u"ex"_s)
        sp = QStyle::SP_MessageBoxWarning;
    else if (kod == u"soru"_s)
        sp = QStyle::SP_MessageBoxQuestion;
    return st->standardIcon(sp).pixmap(boyut, boyut);
}

namespace {

constexpr int kCubukBoyu = 32;

// A blank square picture of the toolbar's size with a painter scaled to a 32-unit grid.
struct Tuval {
    QPixmap resim;
    explicit Tuval(int boyut)
        : resim(boyut, boyut)
    {
        // A new pixmap's contents are undefined until filled, and the shapes leave much of the
        // square uncovered.
        resim.fill(Qt::transparent);
    }
};

// Call this before drawing anything: the pictures below use 32-unit coordinates, giving factors
// 0.5, 1 and 2 for 16, 32 and 64 pixels.
void olcekle(QPainter& g, int boyut)
{
    g.setRenderHint(QPainter::Antialiasing);
    g.scale(boyut / 32.0, boyut / 32.0);
}

// A clipboard with ticked lines: the first things to do.
QPixmap ilkResmi(int boyut)
{
    Tuval t(boyut);
    QPainter g(&t.resim);
    olcekle(g, boyut);
    g.setPen(QPen(QColor(120, 80, 30), 1.2));
    g.setBrush(QColor(214, 168, 100));
    g.drawRoundedRect(QRectF(5, 4, 22, 26), 2.5, 2.5);
    g.setBrush(Qt::white);
    g.setPen(QPen(QColor(150, 150, 150), 0.8));
    g.drawRect(QRectF(8, 8, 16, 19));
    g.setPen(QPen(QColor(90, 90, 90), 1));
    g.setBrush(QColor(170, 170, 170));
    g.drawRoundedRect(QRectF(11, 2.5, 10, 4.5), 1.5, 1.5);
    for (int i = 0; i < 3; ++i) {
        // The rows lie at 12, 17 and 22; the lowest tick reaches 23.6, inside the sheet that ends
        // at 27.
        const qreal y = 12 + i * 5;
        g.setPen(QPen(QColor(30, 140, 50), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        g.drawPolyline(QPolygonF({ QPointF(10, y), QPointF(11.5, y + 1.6), QPointF(14, y - 1.5) }));
        g.setPen(QPen(QColor(70, 70, 70), 1.2, Qt::SolidLine, Qt::RoundCap));
        g.drawLine(QPointF(16, y), QPointF(22, y));
    }
    return t.resim;
}

// Two notes over a list: the music lists.
QPixmap muzikResmi(int boyut)
{
    Tuval t(boyut);
    QPainter g(&t.resim);
    olcekle(g, boyut);
    g.setPen(QPen(QColor(90, 90, 90), 1.6, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 3; ++i)
        g.drawLine(QPointF(3, 21 + i * 4), QPointF(14, 21 + i * 4));
    const QColor mavi(30, 80, 170);
    g.setPen(Qt::NoPen);
    g.setBrush(mavi);
    g.drawEllipse(QPointF(16, 24), 3.6, 2.8);
    g.drawEllipse(QPointF(26, 21), 3.6, 2.8);
    g.setPen(QPen(mavi, 1.8));
    // Each stem stands just inside the right edge of its note head (16 + 3.6 = 19.6, stem at
    // 19.2), so the two join without a gap.
    g.drawLine(QPointF(19.2, 24), QPointF(19.2, 7));
    g.drawLine(QPointF(29.2, 21), QPointF(29.2, 4));
    g.setPen(Qt::NoPen);
    // The beam's ends are the stems' outer edges, half the 1.8 pen away: 19.2 - 0.9 = 18.3 and
    // 29.2 + 0.9 = 30.1.
    g.drawPolygon(QPolygonF({ QPointF(18.3, 7), QPointF(30.1, 4), QPointF(30.1, 8), QPointF(18.3, 11) }));
    return t.resim;
}

// A window going down into the task bar: put the program away.
QPixmap kapatResmi(int boyut)
{
    Tuval t(boyut);
    QPainter g(&t.resim);
    olcekle(g, boyut);
    g.setPen(QPen(QColor(60, 60, 60), 1.2));
    g.setBrush(Qt::white);
    g.drawRect(QRectF(4, 4, 24, 18));
    g.setBrush(QColor(40, 92, 170));
    g.drawRect(QRectF(4, 4, 24, 4));
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(50, 50, 50));
    g.drawRect(QRectF(4, 27, 24, 3));
    g.setBrush(QColor(30, 140, 50));
    // Painted last, the arrow crosses the window's lower edge at 22 and stops at 25, short of the
    // bar at 27.
    g.drawPolygon(QPolygonF({ QPointF(12, 11), QPointF(20, 11), QPointF(20, 16), QPointF(24, 16), QPointF(16, 25),
        QPointF(8, 16), QPointF(12, 16) }));
    return t.resim;
}

// A picture of the style's icon at the toolbar's size; a style that only has a small one
// gets it centred and enlarged smoothly, so all buttons keep the same picture size.
QIcon tamBoy(const QIcon& ikon)
{
    QIcon sonuc;
    for (int boyut : { kCubukBoyu, 2 * kCubukBoyu }) {
        QPixmap p = ikon.pixmap(boyut, boyut);
        if (p.isNull())
            continue;
        // The width is in device pixels, so it is divided by the pixel ratio before comparing. For
        // size 32, a 64 pixel picture at ratio 2 counts as 32 and stays, while a 16 pixel one at
        // ratio 1 is enlarged.
        const int dpr = qRound(p.devicePixelRatio());
        if (p.width() / qMax(1, dpr) < boyut)
            p = p.scaled(boyut, boyut, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        sonuc.addPixmap(p);
    }
    return sonuc;
}

// Calls the painter anew for each size instead of stretching one picture, so lines stay sharp; it
// must accept any of the three sizes.
QIcon cizim(QPixmap (*ciz)(int))
{
    QIcon ikon;
    for (int boyut : { 16, kCubukBoyu, 2 * kCubukBoyu })
        ikon.addPixmap(ciz(boyut));
    return ikon;
}

} // namespace

// Keys match exactly, including case. Style icons are copied as pixmaps at the call, so a later
// change of style shows only in icons fetched again.
QIcon cubukSimgesi(const QString& anahtar)
{
    QStyle* st = QApplication::style();
    if (anahtar == u"tabIlk"_s)
        return cizim(ilkResmi);
    if (anahtar == u"tab1"_s)
        return tamBoy(st->standardIcon(QStyle::SP_FileDialogDetailedView));
    if (anahtar == u"tab2"_s)
        return tamBoy(st->standardIcon(QStyle::SP_FileDialogListView));
    if (anahtar == u"tab3"_s)
        return cizim(muzikResmi);
    if (anahtar == u"tab4"_s)
        return cizim(zilResmi);
    if (anahtar == u"tenefus"_s)
        return tamBoy(st->standardIcon(QStyle::SP_FileDialogContentsView));
    if (anahtar == u"uyari"_s)
        return tamBoy(st->standardIcon(QStyle::SP_MessageBoxWarning));
    if (anahtar == u"uyariKapali"_s)
        return tamBoy(st->standardIcon(QStyle::SP_MessageBoxCritical));
    if (anahtar == u"bilgi"_s)
        return tamBoy(st->standardIcon(QStyle::SP_MessageBoxInformation));
    if (anahtar == u"yardim"_s)
        return tamBoy(st->standardIcon(QStyle::SP_DialogHelpButton));
    if (anahtar == u"kapat"_s)
        return cizim(kapatResmi);
    if (anahtar == u"Cikis"_s)
        return tamBoy(st->standardIcon(QStyle::SP_DialogCloseButton));
    // An unknown key gives a null icon, unlike mesajSimgesi, which falls back to a default.
    return {};
}

} // namespace dorvale
