#include "frmuyari.hpp"

#include "clock.hpp"
#include "zilmotoru.hpp"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace dorvale {

namespace {
constexpr int kAdimSayisi = 242; // one pixel a step
constexpr int kAdimAraligi = 4; // ms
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
    p.setColor(QPalette::Window, QColor(124, 187, 228));
    setPalette(p);
    setFixedSize(218, 236);

    auto* duzen = new QVBoxLayout(this);
    saat_ = new QLabel(this);
    saat_->setAlignment(Qt::AlignCenter);
    QFont f = saat_->font();
    f.setPointSize(f.pointSize() * 3);
    f.setBold(true);
    saat_->setFont(f);
    duzen->addWidget(saat_, 1);

    auto* tuslar = new QHBoxLayout;
    auto tus = [this, tuslar](QStyle::StandardPixmap resim) {
        auto* t = new QToolButton(this);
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
    duzen->addLayout(tuslar);

    connect(oynat_, &QToolButton::clicked, this, [this](bool basili) {
        oynat_->setIcon(style()->standardIcon(basili ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
        motor_.uyariOynatTusu(basili);
    });
    connect(dur_, &QToolButton::clicked, this, [this] { motor_.uyariDurTusu(); });
    connect(kapat_, &QToolButton::clicked, this, [this] { motor_.uyariKapatTusu(); });

    saatTimer_.setInterval(100);
    connect(&saatTimer_, &QTimer::timeout, this, &FrmUyari::saatiGoster);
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
    return saat_->text();
}

void FrmUyari::saatiGoster()
{
    saat_->setText(clock_.now().toString(u"HH:mm:ss"_s));
}

void FrmUyari::goster()
{
    oynat_->setChecked(false);
    oynat_->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    saatiGoster();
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
