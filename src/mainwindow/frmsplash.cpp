/*
 * Paints a start-up window and moves a small block along a drawn track. The background, title,
 * waiting text and track are drawn in paintEvent, while the block is a child widget, so a timer
 * tick only has to change its geometry. The constructor places the block, starts the timer,
 * centres the window and picks a font size that keeps the text clear of the track. The ticks
 * arrive through the event loop, so the block stands still whenever the loading code does not let
 * events run.
 */
#include "frmsplash.hpp"

#include "simgeler.hpp"
#include "surum.hpp"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace dorvale {

namespace {
// Integer division, remainder dropped: the 10305 x 4620 design becomes 687 x 308 pixels.
int px(int twips)
{
    return twips / 15;
}
// Track and block in design units, not pixels. The block sits 45 units inside the track at top and
// bottom: 4245 - 4200 above, and 4455 - 4410 below.
const int kIzSol = 6000, kIzUst = 4200, kIzGen = 4170, kIzYuk = 255;
const int kBarGen = 90, kBarYuk = 165, kBarUst = 4245;
} // namespace

FrmSplash::FrmSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(u"frmSplash"_s);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFixedSize(px(10305), px(4620));
    bar_ = new QWidget(this);
    bar_->setObjectName(u"bar"_s);
    bar_->setAutoFillBackground(true);
    QPalette p = bar_->palette();
    p.setColor(QPalette::Window, QColor(255, 200, 40));
    bar_->setPalette(p);
    // Form_Load: the block at the track's left edge + 100.
    barSol_ = kIzSol + 100;
    barYerlestir();

    timer1_ = new QTimer(this);
    timer1_->setInterval(100);
    connect(timer1_, &QTimer::timeout, this, &FrmSplash::Timer1_Timer);
    timer1_->start();

    if (const QScreen* ekran = QGuiApplication::primaryScreen())
        move(ekran->availableGeometry().center() - rect().center());

    // 12 points bold, smaller where this system's font would run into the track.
    yaziFont_ = font();
    yaziFont_.setBold(true);
    // Stops at the first size whose text fits the width of yaziAlani(), which is 400 - 8 - 64 =
    // 328 pixels. If none fits, the loop ends with 7 points set.
    for (int boy = 12; boy >= 7; --boy) {
        yaziFont_.setPointSize(boy);
        if (QFontMetrics(yaziFont_).horizontalAdvance(yazi()) <= yaziAlani().width())
            break;
    }
}

QString FrmSplash::yazi()
{
    return u"Program başlatılıyor. Lütfen Bekleyiniz"_s;
}

QRect FrmSplash::izAlani() const
{
    return QRect(px(kIzSol), px(kIzUst), px(kIzGen), px(kIzYuk));
}

// Derived from izAlani(), so moving the track also moves the text's limit and the font choice made
// from it. The area is a little taller than the track, by the same amount above and below, which
// keeps the text centred on it.
QRect FrmSplash::yaziAlani() const
{
    // From the label's place to a small gap before the track, on the track's line.
    const int sol = px(960);
    const QRect iz = izAlani();
    return QRect(sol, iz.top() - px(60), iz.left() - px(120) - sol, iz.height() + px(120));
}

void FrmSplash::barYerlestir()
{
    bar_->setGeometry(px(barSol_), px(kBarUst), px(kBarGen), px(kBarYuk));
}

// Steps run from 0 to 41, giving left edges 6110 to 9800 in strides of 90, the block's own width.
// The next tick wraps to 0, so one pass takes 42 ticks or about 4.2 seconds. At the last step the
// block ends at 9890, still inside the track's end at 10170.
void FrmSplash::Timer1_Timer()
{
    if (adim_ == 42)
        adim_ = 0;
    barSol_ = kIzSol + 100 + kBarGen * adim_ + 10;
    barYerlestir();
    ++adim_;
}

void FrmSplash::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    QLinearGradient zemin(0, 0, width(), height());
    zemin.setColorAt(0, QColor(24, 62, 128));
    zemin.setColorAt(1, QColor(10, 30, 70));
    g.fillRect(rect(), zemin);
    // The bell is half the window height, 154 pixels; both title lines start to its right at 40 +
    // 154 + 20 = 214.
    const int b = height() / 2;
    g.drawPixmap(px(600), px(500), zilResmi(b));

    QFont baslik = font();
    baslik.setPointSize(30);
    baslik.setBold(true);
    g.setFont(baslik);
    g.setPen(Qt::white);
    g.drawText(QRect(px(600) + b + px(300), px(600), width(), px(1200)), Qt::AlignLeft | Qt::AlignVCenter,
        u"Vantoro Dorvale"_s);
    QFont alt = font();
    alt.setPointSize(13);
    g.setFont(alt);
    g.setPen(QColor(220, 230, 255));
    g.drawText(QRect(px(600) + b + px(300), px(1800), width(), px(500)), Qt::AlignLeft | Qt::AlignVCenter,
        u"Okul Zili Otomasyonu  "_s + surumMetni());

    g.setFont(yaziFont_);
    g.setPen(Qt::white);
    g.drawText(yaziAlani(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, yazi());

    // the progress track
    g.setPen(QColor(180, 190, 210));
    g.setBrush(QColor(30, 40, 60));
    g.drawRect(izAlani());
}

} // namespace dorvale
