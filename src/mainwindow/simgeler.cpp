/*
 * Supplies the program's pixmaps and icons. The bell is painted in code, and programSimgesi and
 * one toolbar key reuse that drawing; the message and other toolbar icons come from the
 * application's current style, chosen by exact, case-sensitive text keys. A QApplication must
 * exist before these functions are called.
 */
#include "simgeler.hpp"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace dorvale {

// All coordinates lie on a 64-unit grid that the painter scales to boyut. At boyut 32 the factor
// is 0.5, so the tile from 2 to 62 covers pixels 1 to 31.
QPixmap zilResmi(int boyut)
{
    QPixmap p(boyut, boyut);
    // A new QPixmap has undefined contents, so without this fill the corners outside the rounded
    // tile could show garbage.
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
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
    // The outline is mirrored about x = 32, so the x values of paired points add up to 64 (18 and
    // 46, 11 and 53); change both sides together.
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
    // The pen width is in grid units too: 1.5 becomes 0.375 pixels at boyut 16.
    g.setPen(QPen(QColor(140, 100, 10), 1.5));
    g.drawPath(zil);
    g.drawEllipse(QPointF(32, 8.5), 3, 3);
    g.setBrush(QColor(214, 160, 30));
    // Spans y 46 to 56, so it overlaps the body's lower edge at 47 and must be drawn after it.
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

// An unknown or empty kod falls back to the information icon.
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

// An unknown key yields a null icon, not a fallback picture.
QIcon cubukSimgesi(const QString& anahtar)
{
    QStyle* st = QApplication::style();
    if (anahtar == u"tabIlk"_s)
        return st->standardIcon(QStyle::SP_FileDialogStart);
    if (anahtar == u"tab1"_s)
        return st->standardIcon(QStyle::SP_FileDialogDetailedView);
    if (anahtar == u"tab2"_s)
        return st->standardIcon(QStyle::SP_FileDialogListView);
    if (anahtar == u"tab3"_s)
        return st->standardIcon(QStyle::SP_MediaVolume);
    if (anahtar == u"tab4"_s)
        return QIcon(zilResmi(32));
    if (anahtar == u"tenefus"_s)
        return st->standardIcon(QStyle::SP_FileDialogContentsView);
    if (anahtar == u"uyari"_s)
        return st->standardIcon(QStyle::SP_MessageBoxWarning);
    if (anahtar == u"uyariKapali"_s)
        return st->standardIcon(QStyle::SP_DialogNoButton);
    if (anahtar == u"bilgi"_s)
        return st->standardIcon(QStyle::SP_MessageBoxInformation);
    if (anahtar == u"yardim"_s)
        return st->standardIcon(QStyle::SP_DialogHelpButton);
    if (anahtar == u"kapat"_s)
        return st->standardIcon(QStyle::SP_TitleBarMinButton);
    if (anahtar == u"Cikis"_s)
        return st->standardIcon(QStyle::SP_DialogCloseButton);
    return {};
}

} // namespace dorvale
