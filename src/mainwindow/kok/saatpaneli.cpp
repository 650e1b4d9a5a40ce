#include "saatpaneli.hpp"

#include "amclock.hpp"
#include "olerengi.hpp"

#include <QGridLayout>
#include <QLabel>
#include <QStackedLayout>

using namespace Qt::StringLiterals;

namespace dorvale {

namespace {
constexpr int kSaatBoyu = 72;
}

SaatPaneli::SaatPaneli(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(u"saatPaneli"_s);
    auto* duzen = new QGridLayout(this);
    duzen->setContentsMargins(0, 0, 0, 0);
    duzen->setHorizontalSpacing(14);
    duzen->setVerticalSpacing(0);
    const QString basliklar[3] = { u"Saat"_s, u"Sonraki Zil"_s, u"Kalan Süre"_s };
    for (int i = 0; i < 3; ++i) {
        auto* yer = new QWidget(this);
        yer->setFixedSize(kSaatBoyu, kSaatBoyu);
        auto* yigin = new QStackedLayout(yer);
        yigin->setStackingMode(QStackedLayout::StackAll);
        auto* s = new AMClock(yer);
        s->setGeometry(0, 0, kSaatBoyu, kSaatBoyu);
        s->setObjectName(i == 2 ? u"saatKalansure"_s : u"AMClock1_%1"_s.arg(i * 2));
        s->setSecondHand(true);
        s->setShowTime(false);
        saatler_[i] = s;
        yigin->addWidget(s);
        if (i > 0) {
            auto* k = new QLabel(u"Kapalı"_s, yer);
            k->setAlignment(Qt::AlignCenter);
            k->setStyleSheet(u"QLabel { color: #b00000; font-weight: bold; background: rgba(255,255,255,200);"
                             u" border-radius: 6px; }"_s);
            kapaliEtiketi_[i - 1] = k;
            yigin->addWidget(k);
            yigin->setCurrentWidget(k);
            k->hide();
        }
        duzen->addWidget(yer, 0, i, Qt::AlignHCenter);
        auto* b = new QLabel(basliklar[i], this);
        b->setAlignment(Qt::AlignHCenter);
        if (i == 2) {
            lblKalan_ = b;
            lblKalan_->setObjectName(u"lblKalan"_s);
        }
        duzen->addWidget(b, 1, i, Qt::AlignHCenter);
    }
}

void SaatPaneli::simdikiSaat(const QString& saat)
{
    saatler_[0]->setClockTime(saat);
}

void SaatPaneli::sonrakiZil(const QString& saat)
{
    if (saat == u"Kapalı"_s) {
        kapali(true);
        return;
    }
    saatler_[1]->setClockTime(saat);
}

void SaatPaneli::kalanSure(const QString& saat)
{
    saatler_[2]->setClockTime(saat);
}

void SaatPaneli::kapali(bool k)
{
    kapali_ = k;
    for (QLabel* l : kapaliEtiketi_)
        l->setVisible(k);
    if (k)
        lblKalan_->setText(u"Kalan Süre"_s);
}

void SaatPaneli::kalanMetni(const QString& metin)
{
    if (!kapali_)
        lblKalan_->setText(metin);
}

QString SaatPaneli::kalanEtiketi() const
{
    return lblKalan_->text();
}

} // namespace dorvale
