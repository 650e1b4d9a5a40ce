/*
 * Paints an analog clock in two layers and lets the mouse set its time. DrawFace renders
 * background, dots and labels into yuz_ and stores the two length ratios that belong to that
 * picture; paintEvent copies the picture and draws the hands from zaman_ with the same ratios.
 * Pushed text and mouse points both end up in zaman_, after which DrawHands turns it back into
 * clockTime_ and asks for a repaint. R_ scales the picture, the hands and the mouse test alike, so
 * it has to be current before DrawFace runs.
 */
#include "amclock.hpp"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

using namespace Qt::StringLiterals;

namespace dorvale {

using namespace saatgeometrisi;

namespace {

constexpr quint32 kSiyah = 0x000000;
constexpr quint32 kGri = 0x808080;
constexpr quint32 kAcikGri = 0xC0C0C0;
constexpr quint32 kBeyaz = 0xFFFFFF;

int shiftMaskesi(Qt::KeyboardModifiers m)
{
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

// Takes one button or a set of held ones: left and right together give 3, and a button other than
// these three gives 0.
int dugmeMaskesi(Qt::MouseButtons b)
{
    return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0);
}

} // namespace

AMClock::AMClock(QWidget* parent)
    : QWidget(parent)
{
    // Qt then skips erasing the background before a paint; the face picture covers the widget from
    // edge to edge.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
    // Qt delivers no mouse or key input to a disabled widget, so a host has to enable the clock
    // before the mouse can set it.
    setEnabled(false);
    R_ = width() / 2.0;
    DrawFace();
}

// --- properties --------------------------------------------------------------------------

void AMClock::setShowTime(bool v)
{
    showTime_ = v;
    DrawHands();
}

// The comparison uses the text the time reads back as, not the text pushed: "9:30" is read by
// position as 9 h 0 min, becomes "09:00:00", and pushing it again causes no repaint. ParseTime
// raises change before the comparison, so a handler still sees the raw 8-character field in
// ClockTime.
void AMClock::setClockTime(const QString& v)
{
    const QString onceki = clockTime_;
    clockTime_ = sekizKarakter(v);
    ParseTime();
    // Hosts push the time up to ten times a second; the hands move only when it changed.
    if (saatMetni(zaman_) != onceki)
        DrawHands();
    else
        clockTime_ = onceki;
}

void AMClock::setSecondHand(bool v)
{
    secondHand_ = v;
    DrawHands();
}

void AMClock::setViewClock(qint32 v)
{
    viewClock_ = v;
    DrawFace();
}

void AMClock::setViewHand(qint32 v)
{
    viewHand_ = v;
    DrawHands();
}

void AMClock::setMinuteLabels(bool v)
{
    minuteLabels_ = v;
    DrawFace();
}

void AMClock::setClockBkgColor(quint32 v)
{
    clockBkgColor_ = v;
}

void AMClock::setColorHourLables(quint32 v)
{
    colorHourLables_ = v;
}

// Only stored: saatOrani_ stays with the old picture until DrawFace runs, so the hour hand and the
// mouse circle still match the dots on screen.
void AMClock::setHourLabels(bool v)
{
    hourLabels_ = v;
}

void AMClock::setColorMinuteLables(quint32 v)
{
    colorMinuteLables_ = v;
    DrawFace();
}

void AMClock::setColorMinutePoints(quint32 v)
{
    colorMinutePoints_ = v;
    DrawFace();
}

void AMClock::setColorHourPoints(quint32 v)
{
    colorHourPoints_ = v;
    DrawFace();
}

// The second hand is not part of the picture; it is the update() at the end of DrawFace that shows
// the new colour.
void AMClock::setColorSecondHand(quint32 v)
{
    colorSecondHand_ = v;
    DrawFace();
}

// --- time --------------------------------------------------------------------------------

void AMClock::ParseTime()
{
    // The qualifier is needed because the member of the same name hides the namespace function.
    zaman_ = saatgeometrisi::ParseTime(clockTime_);
    emit change();
}

// fare_ carries the previous mouse setting from call to call, which is how a move across 12 is
// recognised. At the time of change, zaman_ is new but clockTime_ is not yet rewritten; DrawHands
// does that afterwards.
void AMClock::SetTimeFromPoint(QPointF nokta)
{
    zamaniNoktadanAyarla(zaman_, fare_, nokta, R_, saatOrani_);
    emit change();
}

// --- drawing -----------------------------------------------------------------------------

void AMClock::DrawFace()
{
    const qreal oran = devicePixelRatioF();
    // The picture is sized in device pixels and then told its ratio, so drawing stays in widget
    // coordinates: a 153-pixel clock at ratio 2 gets a 306-pixel picture.
    yuz_ = QPixmap(size() * oran);
    yuz_.setDevicePixelRatio(oran);
    const YuzOranlari o = yuzOranlari(minuteLabels_, hourLabels_);
    dakikaOrani_ = o.disHalka;
    saatOrani_ = o.icHalka;
    // A widget without area gives a null pixmap, which cannot be painted on; the ratios above are
    // set even then.
    if (!yuz_.isNull()) {
        QPainter p(&yuz_);
        QFont yazi = font();
        yazi.setPointSize(7);
        p.setFont(yazi);
        p.fillRect(QRectF(0, 0, width(), height()), renk(clockBkgColor_));
        // Whole coordinates address pixel centres, so a point or line at (x, y) lands on
        // pixel (x, y) as the drawing always did.
        p.translate(0.5, 0.5);

        // Each white copy is drawn before its coloured original, so only the edge shifted down and
        // to the right stays visible.
        const bool kabartma = viewClock_ == 1;
        const QPointF beyazKayma(1, 1);
        if (minuteLabels_) {
            if (kabartma)
                DrawMinuteLabels(p, kBeyaz, o.dakikaEtiketleri * R_, beyazKayma);
            DrawMinuteLabels(p, colorMinuteLables_, o.dakikaEtiketleri * R_, {});
        }
        // colorHourPoints_ paints 60 thin dots, one every 6 degrees; colorMinutePoints_ paints the
        // 12 thick ones at the hours, drawn later so that they cover the thin dots there.
        DrawPoints(p, 1, colorHourPoints_, 6, o.disHalka * R_, {});
        if (kabartma)
            DrawPoints(p, 2, kBeyaz, 30, o.disHalka * R_, beyazKayma);
        DrawPoints(p, 2, colorMinutePoints_, 30, o.disHalka * R_, {});
        if (hourLabels_) {
            if (kabartma)
                DrawHourLabels(p, kBeyaz, o.saatEtiketleri * R_, beyazKayma);
            DrawHourLabels(p, colorHourLables_, o.saatEtiketleri * R_, {});
        }
        // The inner ring has a thin dot every half hour (15 degrees), with thick ones over the
        // full hours.
        DrawPoints(p, 1, kSiyah, 15, o.icHalka * R_, {});
        if (kabartma)
            DrawPoints(p, 2, kBeyaz, 30, o.icHalka * R_, beyazKayma);
        DrawPoints(p, 2, kSiyah, 30, o.icHalka * R_, {});
    }
    update();
}

// adim is the step in degrees and must be positive, or the loop would not end.
void AMClock::DrawPoints(QPainter& p, int genislik, quint32 renkDegeri, int adim, double r, QPointF kayma) const
{
    p.setPen(QPen(renk(renkDegeri), genislik, Qt::SolidLine, Qt::SquareCap));
    const QPointF c(R_, R_);
    for (int a = 0; a < 360; a += adim)
        p.drawPoint(P(c, a, r) + kayma);
}

// Centres the text on the point: the box has exactly the text's size, so 10 by 12 at (50, 50)
// starts at (45, 44).
void AMClock::etiketYaz(QPainter& p, const QString& metin, QPointF nokta) const
{
    const QFontMetricsF fm(p.font());
    const double w = fm.horizontalAdvance(metin);
    const double h = fm.height();
    p.drawText(QRectF(nokta.x() - w / 2.0, nokta.y() - h / 2.0, w, h), Qt::AlignLeft | Qt::AlignTop, metin);
}

void AMClock::DrawMinuteLabels(QPainter& p, quint32 renkDegeri, double r, QPointF kayma) const
{
    p.setPen(renk(renkDegeri));
    const QPointF c(R_, R_);
    for (int i = 0; i < 12; ++i)
        etiketYaz(p, QString::number(i * 5), P(c, i * 30, r) + kayma);
}

void AMClock::DrawHourLabels(QPainter& p, quint32 renkDegeri, double r, QPointF kayma) const
{
    p.setPen(renk(renkDegeri));
    const QPointF c(R_, R_);
    // Counts from 1 so that the top reads 12 (360 degrees), where the minute labels read 0.
    for (int i = 1; i <= 12; ++i)
        etiketYaz(p, QString::number(i), P(c, i * 30, r) + kayma);
}

// Paints nothing itself; update() queues a paintEvent, and several calls before it merge into one.
void AMClock::DrawHands()
{
    clockTime_ = saatMetni(zaman_);
    update();
}

// Not const because it records the fill colour for the hub: after style 2 the hub of style 0 is
// light grey, after style 1 grey.
void AMClock::DrawPolygonHand(QPainter& p, quint32 renkDegeri, double L, double W, double a, QPointF kayma)
{
    dolguRengi_ = renkDegeri;
    const QColor c = renk(renkDegeri);
    p.setPen(QPen(c, 1));
    p.setBrush(c);
    const std::array<QPoint, 4> k = ucurtmaKoseleri(QPointF(R_, R_), L, W, a, kayma);
    p.drawPolygon(k.data(), static_cast<int>(k.size()));
}

void AMClock::DrawSecondHand(QPainter& p) const
{
    const QPointF c(R_, R_);
    p.setPen(QPen(renk(colorSecondHand_), 1));
    p.drawLine(c, P(c, saniyeAcisi(zaman_.saniye), R_ * dakikaOrani_));
}

void AMClock::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (yuz_.isNull())
        return;
    p.drawPixmap(0, 0, yuz_);
    // Shifted only after the copy, since the picture already contains its own half pixel.
    p.translate(0.5, 0.5);

    const QPointF c(R_, R_);
    const double saatBoyu = R_ * saatOrani_;
    const double dakikaBoyu = R_ * dakikaOrani_;
    const double saatA = saatAcisi(zaman_.saat);
    const double dakikaA = dakikaAcisi(zaman_.dakika);
    switch (viewHand_) {
    case 0:
        p.setPen(QPen(renk(kGri), 6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c, P(c, saatA, saatBoyu));
        p.setPen(QPen(renk(kSiyah), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c, P(c, dakikaA, dakikaBoyu));
        p.setBrush(renk(dolguRengi_));
        p.drawEllipse(c, 0.05 * R_, 0.05 * R_);
        break;
    case 1:
        DrawPolygonHand(p, kSiyah, saatBoyu, 0.09 * R_, saatA, {});
        DrawPolygonHand(p, kGri, dakikaBoyu, 0.05 * R_, dakikaA, {});
        break;
    case 2:
        // Each hand is built in three layers: white towards the lower right, black towards the
        // upper left, and a 5 % smaller grey kite on top that leaves both edges showing. The
        // minute hand comes second and lies over the hour hand.
        for (const auto& [boy, yari, aci] :
            { std::tuple(saatBoyu, 0.09 * R_, saatA), std::tuple(dakikaBoyu, 0.05 * R_, dakikaA) }) {
            DrawPolygonHand(p, kBeyaz, boy, yari, aci, QPointF(1, 1));
            DrawPolygonHand(p, kSiyah, boy, yari, aci, QPointF(-1, -1));
            DrawPolygonHand(p, kAcikGri, 0.95 * boy, 0.95 * yari, aci, {});
        }
        break;
    default:
        break;
    }
    if (secondHand_)
        DrawSecondHand(p);
    if (showTime_) {
        // Drops the half-pixel shift, which is meant for the hands and not for the text.
        p.resetTransform();
        QFont yazi = font();
        yazi.setPointSize(8);
        p.setFont(yazi);
        p.setPen(renk(kSiyah));
        const QString metin = secondHand_ ? clockTime_ : clockTime_.left(5);
        p.drawText(QRectF(4, 0, width(), height()), Qt::AlignLeft | Qt::AlignTop, metin);
    }
}

// --- window events -----------------------------------------------------------------------

void AMClock::resizeEvent(QResizeEvent*)
{
    // A hidden control takes the new size at once without a second resize event, so
    // go on with the squared size here in every case.
    if (width() != height())
        resize(height(), height());
    // Read after the resize, so it is half the squared side: 200 by 153 gives 76.5.
    R_ = width() / 2.0;
    DrawFace();
}

void AMClock::changeEvent(QEvent* e)
{
    // System colours of the face follow the desktop's palette.
    if (e->type() == QEvent::PaletteChange || e->type() == QEvent::FontChange)
        DrawFace();
    QWidget::changeEvent(e);
}

void AMClock::mousePressEvent(QMouseEvent* e)
{
    int dugme = dugmeMaskesi(e->button());
    int shift = shiftMaskesi(e->modifiers());
    float x = static_cast<float>(e->position().x());
    float y = static_cast<float>(e->position().y());
    // The signal passes the locals by reference, and they are used only afterwards: a handler that
    // sets the button to 2 prevents the time from being set, and changed coordinates move the
    // point.
    emit MouseDown(dugme, shift, x, y);
    if (dugme == 2)
        return;
    SetTimeFromPoint(QPointF(x, y));
    DrawHands();
}

void AMClock::mouseMoveEvent(QMouseEvent* e)
{
    // For a move event Qt reports no single button, so the held ones are tested.
    if (dugmeMaskesi(e->buttons()) == 0)
        return;
    SetTimeFromPoint(e->position());
    DrawHands();
}

// The base class is not called, so the event stays accepted and does not go on to the parent
// widget.
void AMClock::keyPressEvent(QKeyEvent* e)
{
    int tus = e->key();
    int shift = shiftMaskesi(e->modifiers());
    emit KeyDown(tus, shift);
}

} // namespace dorvale
