/*
 * Builds a numeric text box with two arrow buttons and steps its number. Typed text passes through
 * the validator, while both arrows go through adimla, which reads the current text, clamps the
 * result to the range and writes it back. The text is the only store of the number.
 */
#include "sayikutusu.hpp"

#include "sayidenetimi.hpp"
#include "yardimci.hpp"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace dorvale {

// The length given to the validator is never below the digit count of enCok: azamiUzunluk 2 with
// enCok 120 gives 3.
SayiKutusu::SayiKutusu(int enAz, int enCok, int azamiUzunluk, QWidget* parent)
    : QWidget(parent)
    , kutu_(new QLineEdit(this))
    , yukari_(new QToolButton(this))
    , asagi_(new QToolButton(this))
    , enAz_(enAz)
    , enCok_(enCok)
{
    // The validator, not a length limit: a limit would cut a pasted number to its first
    // places.
    kutu_->setValidator(
        new SayiDenetimi(enCok, std::max(azamiUzunluk, static_cast<int>(QString::number(enCok).size())), kutu_));
    kutu_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    kutu_->setFixedWidth(kutu_->fontMetrics().horizontalAdvance(u"0000"_s) + 12);
    yukari_->setArrowType(Qt::UpArrow);
    asagi_->setArrowType(Qt::DownArrow);
    for (QToolButton* b : { yukari_, asagi_ }) {
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(16, 11);
    }
    auto* oklar = new QVBoxLayout;
    oklar->setContentsMargins(0, 0, 0, 0);
    oklar->setSpacing(0);
    oklar->addWidget(yukari_);
    oklar->addWidget(asagi_);
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(1);
    l->addWidget(kutu_);
    l->addLayout(oklar);
    // The box and its arrows stay together whatever room the row gives them.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusProxy(kutu_);
    connect(yukari_, &QToolButton::clicked, this, [this] { adimla(1); });
    connect(asagi_, &QToolButton::clicked, this, [this] { adimla(-1); });
}

// QLineEdit::setText is not refused by a validator, so the clamp alone keeps stepped values in
// range; std::clamp needs enAz_ <= enCok_. With range 5 to 40, a step up from 40 leaves 40 and
// emits no textChanged.
void SayiKutusu::adimla(int adim)
{
    const int n = std::clamp(sayiOku(kutu_->text()) + adim, enAz_, enCok_);
    kutu_->setText(QString::number(n));
}

} // namespace dorvale
