#include "saatpaneli.hpp"

#include "amclock.hpp"
#include "olerengi.hpp"

#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QStackedLayout>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace dorvale {

namespace {
constexpr int kSaatBoyu = 78;
constexpr int kCerceve = 2; // room for the tile's border around each face
constexpr quint32 kBeyazYuz = 0x00FFFFFF; // white face (colour values are 0x00BBGGRR)
constexpr quint32 kKoyuKirmizi = 0x00000080; // red 128, green 0, blue 0
constexpr quint32 kMavi = 0x00FF0000; // blue 255
constexpr quint32 kSiyah = 0x00000000;

// The look every clock of the window gets: dark red small dots, blue large dots, a black
// second hand, black hour labels, three-tone hands, no minute labels, and the time shown
// as digits too. In this order the last setting draws the face with all the others.
void saatayar(AMClock* s)
{
    s->setColorHourPoints(kKoyuKirmizi);
    s->setColorMinutePoints(kMavi);
    s->setColorSecondHand(kSiyah);
    s->setColorMinuteLables(kKoyuKirmizi);
    s->setColorHourLables(kSiyah);
    s->setHourLabels(true);
    s->setViewHand(2);
    s->setMinuteLabels(false);
    s->setShowTime(true);
}
} // namespace

SaatPaneli::SaatPaneli(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(u"saatPaneli"_s);
    auto* duzen = new QGridLayout(this);
    duzen->setContentsMargins(0, 0, 0, 0);
    duzen->setHorizontalSpacing(14);
    duzen->setVerticalSpacing(0);
    const QString basliklar[3] = { u"Saat"_s, u"Sıradaki Zil Saati"_s, u"Sıradaki Zil Kalan Süre"_s };
    // Every column as wide as its widest text ever is (the time-left caption at its
    // longest): no text is cut and no clock moves sideways when a caption changes.
    QFont baslikYazisi = font();
    baslikYazisi.setBold(true);
    int genislik = kSaatBoyu + 2 * kCerceve;
    for (const QString& b : basliklar)
        genislik = std::max(genislik, QFontMetrics(baslikYazisi).horizontalAdvance(b));
    genislik = std::max(genislik, QFontMetrics(font()).horizontalAdvance(u"Kalan Süre: 23saat 59 dk.  59 sn"_s));
    genislik += 6;
    for (int i = 0; i < 3; ++i) {
        // Each face on a white tile with a thin border, so it reads as a clock on the grey window.
        auto* yer = new QFrame(this);
        yer->setObjectName(u"saatCercevesi"_s);
        yer->setStyleSheet(u"QFrame#saatCercevesi { background: white; border: 1px solid #9a9a9a;"
                           u" border-radius: 5px; }"_s);
        yer->setFixedSize(kSaatBoyu + 2 * kCerceve, kSaatBoyu + 2 * kCerceve);
        auto* yigin = new QStackedLayout(yer);
        yigin->setContentsMargins(kCerceve - 1, kCerceve - 1, kCerceve - 1, kCerceve - 1);
        yigin->setStackingMode(QStackedLayout::StackAll);
        auto* s = new AMClock(yer);
        s->setClockBkgColor(kBeyazYuz);
        s->setGeometry(kCerceve, kCerceve, kSaatBoyu, kSaatBoyu);
        s->setObjectName(i == 2 ? u"saatKalansure"_s : u"AMClock1_%1"_s.arg(i * 2));
        s->setSecondHand(true);
        saatayar(s);
        saatler_[i] = s;
        yigin->addWidget(s);
        if (i > 0) {
            // The cover over a clock that has nothing to show: no bell remains today.
            auto* k = new QLabel(u"Kapalı"_s, yer);
            k->setAlignment(Qt::AlignCenter);
            QFont kf = k->font();
            kf.setPointSize(kf.pointSize() + 1);
            kf.setBold(true);
            k->setFont(kf);
            k->setStyleSheet(u"QLabel { color: #b00000; background: rgba(255,235,235,225);"
                             u" border: 2px solid #c00000; border-radius: 5px; }"_s);
            kapaliEtiketi_[i - 1] = k;
            yigin->addWidget(k);
            yigin->setCurrentWidget(k);
            k->hide();
        }
        duzen->setColumnMinimumWidth(i, genislik);
        duzen->addWidget(yer, 0, i, Qt::AlignHCenter);
        auto* b = new QLabel(basliklar[i], this);
        b->setObjectName(u"saatBasligi%1"_s.arg(i));
        b->setAlignment(Qt::AlignHCenter);
        b->setFont(baslikYazisi);
        b->setFixedWidth(genislik);
        duzen->addWidget(b, 1, i, Qt::AlignHCenter);
    }
    // The time left in words under its frame; hidden while no bell remains today, keeping
    // its place.
    lblKalan_ = new QLabel(u"Kalan Süre:"_s, this);
    lblKalan_->setObjectName(u"lblKalan"_s);
    lblKalan_->setAlignment(Qt::AlignHCenter);
    lblKalan_->setFixedWidth(genislik);
    QSizePolicy yer = lblKalan_->sizePolicy();
    yer.setRetainSizeWhenHidden(true);
    lblKalan_->setSizePolicy(yer);
    duzen->addWidget(lblKalan_, 2, 2, Qt::AlignHCenter);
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
    lblKalan_->setVisible(!k);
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
