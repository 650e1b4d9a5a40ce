/*
 * Lays out the updater's fixed-size window and links it both ways with Guncelleyici. Clicks go
 * straight to the procedure's handlers, and its gorunumDegisti signal runs goster(), which copies
 * the reported state into the widgets, so the window keeps no progress of its own. Closing the
 * window goes through Form_QueryUnload(). The procedure is held by reference and must outlive the
 * window.
 */
#include "frmguncel.hpp"

#include "guncelleyici.hpp"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace dorvale {

// CustomizeWindowHint switches off the default window decorations, so only the title and the close
// button are asked for.
FrmGuncel::FrmGuncel(Guncelleyici& guncelleyici, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , g_(guncelleyici)
{
    setWindowTitle(u"Vantoro Dorvale Güncelleme"_s);
    setFixedSize(395, 180);

    QFont kalin = font();
    kalin.setBold(true);

    auto* cerceve = new QFrame(this);
    cerceve->setFrameShape(QFrame::StyledPanel);
    cerceve->setGeometry(8, 8, 361, 49);
    pbar_ = new QProgressBar(cerceve);
    pbar_->setObjectName(u"pbar"_s);
    pbar_->setGeometry(8, 12, 345, 25);
    pbar_->setFont(kalin);
    pbar_->setTextVisible(true);
    pbar_->setAlignment(Qt::AlignCenter);
    pbar_->setStyleSheet(u"QProgressBar { color: black; text-align: center; border: 1px solid gray; }"
                         u"QProgressBar::chunk { background-color: rgb(192, 255, 255); }"_s);

    // The buttons share font, size and row and differ in their left edge; the object name lets
    // findChild() reach them.
    auto dugme = [&](const QString& ad, const QString& metin, QStyle::StandardPixmap resim, int sol) {
        auto* b = new QPushButton(style()->standardIcon(resim), metin, this);
        b->setObjectName(ad);
        b->setFont(kalin);
        b->setGeometry(sol, 80, 113, 49);
        return b;
    };
    basla_ = dugme(u"basla"_s, u"Şimdi Yükselt"_s, QStyle::SP_BrowserReload, 8);
    btniptal_ = dugme(u"btniptal"_s, u" İptal"_s, QStyle::SP_DialogCancelButton, 132);
    cmdClose_ = dugme(u"cmdClose"_s, u"Kapat"_s, QStyle::SP_DialogCloseButton, 256);

    lblActive_ = new QLabel(this);
    lblActive_->setObjectName(u"lblActive"_s);
    lblActive_->setText(u"<a href=\"#\" style=\"color: rgb(0, 0, 192); text-decoration: none;\">"
                        u"Programın Tamamını İndirmek için buraya tıklayınız</a>"_s);
    lblActive_->setTextFormat(Qt::RichText);
    lblActive_->setCursor(Qt::PointingHandCursor);
    lblActive_->move(8, 136);
    // No layout manages the label, so it takes its size from the text, once text and format are
    // set.
    lblActive_->adjustSize();

    bar1_ = new QStatusBar(this);
    bar1_->setSizeGripEnabled(false);
    durum_ = new QLabel(bar1_);
    bar1_->addWidget(durum_, 1);
    // Placed by hand along the bottom 22 pixels; the window's size is fixed, so the bar need not
    // be moved later.
    bar1_->setGeometry(0, height() - 22, width(), 22);

    connect(basla_, &QPushButton::clicked, &g_, &Guncelleyici::basla_Click);
    connect(btniptal_, &QPushButton::clicked, &g_, &Guncelleyici::btniptal_Click);
    connect(cmdClose_, &QPushButton::clicked, &g_, &Guncelleyici::cmdClose_Click);
    // linkActivated carries the link's target, here just "#", which the lambda drops because the
    // handler takes no argument.
    connect(lblActive_, &QLabel::linkActivated, &g_, [this] { g_.lblActive_Click(); });
    connect(&g_, &Guncelleyici::gorunumDegisti, this, &FrmGuncel::goster);

    // Centres the window on the area left free by panels; primaryScreen() can be null, and the
    // position is then left to the window system.
    if (const QScreen* ekran = QGuiApplication::primaryScreen())
        move(ekran->availableGeometry().center() - rect().center());

    // Form_Load() emits no signal, so the first state has to be shown by calling goster()
    // directly.
    g_.Form_Load();
    goster();
}

void FrmGuncel::goster()
{
    const Guncelleyici::Gorunum& g = g_.gorunum();
    // A maximum of 0 would switch the bar to its busy animation, hence at least 1. The maximum is
    // set before the value, because the value is bounded by it and QProgressBar ignores values
    // outside its range.
    pbar_->setMaximum(qMax(1, g.pbarMax));
    pbar_->setValue(qBound(0, g.pbarDeger, pbar_->maximum()));
    pbar_->setFormat(g.pbarMetin);
    basla_->setEnabled(g.basla);
    btniptal_->setEnabled(g.btniptal);
    cmdClose_->setEnabled(g.cmdClose);
    durum_->setText(g.durum);
}

void FrmGuncel::keyPressEvent(QKeyEvent* olay)
{
    // Esc is the cancel button's key.
    if (olay->key() == Qt::Key_Escape) {
        // click() takes the same path as the mouse. Esc is accepted even while the button is
        // disabled, so it does not travel on to a parent widget.
        if (btniptal_->isEnabled())
            btniptal_->click();
        olay->accept();
        return;
    }
    QWidget::keyPressEvent(olay);
}

void FrmGuncel::closeEvent(QCloseEvent* olay)
{
    // Lets the procedure stop a running transfer and start the program again before the window
    // goes; the close itself is accepted at every stage.
    g_.Form_QueryUnload();
    olay->accept();
}

} // namespace dorvale
