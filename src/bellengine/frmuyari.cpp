#include "frmuyari.hpp"

#include "amclock.hpp"
#include "clock.hpp"
#include "olerengi.hpp"
#include "zilmotoru.hpp"

#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QStyle>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace dorvale {

namespace {
constexpr int kAdimSayisi = 242; // one pixel a step
constexpr int kAdimAraligi = 4; // ms
constexpr quint32 kPencereRengi = oleRgb(124, 187, 228); // 14990204, the window's back colour

// Places of the design, in twips, turned into pixels.
constexpr int px(int twips)
{
    return twips / 15;
}
} // namespace

FrmUyari::FrmUyari(ZilMotoru& motor, Clock& clock, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , motor_(motor)
    , clock_(clock)
{
    setWindowTitle(u"Zil"_s);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, oleRengi(kPencereRengi, p));
    setPalette(p);
    setFixedSize(px(3270), px(3540));

    // The clock in its disabled frame, on the window's colour.
    auto* frame10 = new QGroupBox(this);
    frame10->setObjectName(u"Frame10"_s);
    frame10->setGeometry(px(240), px(120), px(2775), px(2775));
    frame10->setEnabled(false);
    AMClock1_ = new AMClock(frame10);
    AMClock1_->setObjectName(u"AMClock1"_s);
    AMClock1_->setGeometry(px(120), px(240), px(2295), px(2295));
    AMClock1_->setEnabled(false);
    AMClock1_->setClockBkgColor(kPencereRengi);

    auto* frame1 = new QGroupBox(this);
    frame1->setObjectName(u"Frame1"_s);
    frame1->setGeometry(px(240), px(2880), px(2775), px(495));
    auto* tuslar = new QHBoxLayout(frame1);
    tuslar->setContentsMargins(0, 0, 0, 0);
    tuslar->setSpacing(0);
    auto tus = [this, tuslar, frame1](QStyle::StandardPixmap resim) {
        auto* t = new QToolButton(frame1);
        t->setIcon(style()->standardIcon(resim));
        t->setAutoRaise(true);
        tuslar->addWidget(t);
        return t;
    };
    tuslar->addStretch();
    oynat_ = tus(QStyle::SP_MediaPlay);
    oynat_->setCheckable(true);
    dur_ = tus(QStyle::SP_MediaStop);
    kapat_ = tus(QStyle::SP_DialogCloseButton);
    tuslar->addStretch();

    connect(oynat_, &QToolButton::clicked, this, [this](bool basili) {
        oynat_->setIcon(style()->standardIcon(basili ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
        motor_.uyariOynatTusu(basili);
    });
    connect(dur_, &QToolButton::clicked, this, [this] { motor_.uyariDurTusu(); });
    connect(kapat_, &QToolButton::clicked, this, [this] { motor_.uyariKapatTusu(); });

    saatTimer_.setInterval(100);
    connect(&saatTimer_, &QTimer::timeout, this, &FrmUyari::Timer1_Timer);
    kaydirma_.setInterval(kAdimAraligi);
    connect(&kaydirma_, &QTimer::timeout, this, &FrmUyari::kaydir);

    connect(&motor_, &ZilMotoru::uyariAcildi, this, &FrmUyari::goster);
    connect(&motor_, &ZilMotoru::uyariKapandi, this, [this] {
        kaydirma_.stop();
        saatTimer_.stop();
        hide();
    });
}

QString FrmUyari::saatMetni() const
{
    return AMClock1_->ClockTime();
}

void FrmUyari::Timer1_Timer()
{
    AMClock1_->setClockTime(clock_.now().toString(u"HH:mm:ss"_s));
}

void FrmUyari::Form_Load()
{
    // The look of every clock of the program: dark red hour points and minute labels, blue
    // minute points, black second hand and hour labels, three-tone hands, the time as text.
    Timer1_Timer();
    AMClock1_->setColorHourPoints(oleRgb(128, 0, 0));
    AMClock1_->setColorMinutePoints(oleRgb(0, 0, 255));
    AMClock1_->setColorSecondHand(0);
    AMClock1_->setColorMinuteLables(oleRgb(128, 0, 0));
    AMClock1_->setColorHourLables(0);
    AMClock1_->setHourLabels(true);
    AMClock1_->setViewHand(2);
    AMClock1_->setMinuteLabels(false);
    AMClock1_->setShowTime(true);
}

void FrmUyari::goster()
{
    oynat_->setChecked(false);
    oynat_->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    Form_Load();
    saatTimer_.start();
    adim_ = 0;
    kaydir();
    show();
    raise();
    // The slide runs on a timer: the bell tick and the player's events go on meanwhile.
    kaydirma_.start();
}

void FrmUyari::kaydir()
{
    QScreen* ekran = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect alan = ekran ? ekran->availableGeometry() : QRect(0, 0, 800, 600);
    ++adim_;
    move(alan.right() - frameGeometry().width() + 1, alan.bottom() - adim_ - 33);
    if (adim_ >= kAdimSayisi || pos().y() <= alan.bottom() - frameGeometry().height())
        kaydirma_.stop();
}

void FrmUyari::closeEvent(QCloseEvent* e)
{
    // Closing the window by any way is the close key.
    e->ignore();
    motor_.uyariKapatTusu();
}

} // namespace dorvale
