/*
 * Shows the time as a row of eight labels, each holding one cell cut from a digit or punctuation
 * strip. The constructor renders the strips of every colour, fills the labels and starts a timer
 * that re-arms itself; at each tick DisplayTime passes the characters to hucreGoster. The records
 * in hucreler_ let hucreGoster skip unchanged cells and gorunenMetin rebuild the text.
 */
#include "usercontrol1.hpp"

#include "renk.hpp"
#include "seritler.hpp"

#include <QLabel>

#include <atomic>

using namespace Qt::StringLiterals;

namespace dorvale::nixora {

namespace {

std::atomic<int> canli { 0 };

// Images 2 and 5 hold the colons, the others digits.
bool noktalamaResmi(int i)
{
    return i == 2 || i == 5;
}

} // namespace

// A passed clock is only pointed at, so it must outlive the widget; otherwise sistemSaati_ owns
// one.
UserControl1::UserControl1(QWidget* parent, const Clock* saat)
    : QWidget(parent)
    , sistemSaati_(saat ? nullptr : std::make_unique<SystemClock>())
    , saat_(saat ? saat : sistemSaati_.get())
{
    ++canli;
    setObjectName(u"UserControl1"_s);
    // The area the row of images does not cover stays black, like the digits' ground.
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    setAutoFillBackground(true);

    for (int s = 0; s < kRenkSayisi; ++s) {
        imgDigits_[s] = QPixmap::fromImage(seritler::rakamSeridi(kSeritRenkleri[s]));
        imgPunctuation_[s] = QPixmap::fromImage(seritler::noktalamaSeridi(kSeritRenkleri[s]));
    }
    clpDigits_.setCols(seritler::kRakamHucreSayisi);
    clpPunctuation_.setCols(seritler::kNoktalamaHucreSayisi);
    // The cutters need a picture before the loop cuts cells; drawing must wait, as no label exists
    // yet.
    ApplyStyle(Yeşil, false);

    int x = 0;
    for (int i = 0; i < 8; ++i) {
        imgClock_[i] = new QLabel(this);
        imgClock_[i]->setObjectName(u"imgClock"_s + QString::number(i));
        imgClock_[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
        // This first cell gives the label its width, 18 for a digit and 5 for punctuation, so x
        // runs 0, 18, 36, 41, 59, 77, 82, 100 and ends at 118.
        hucreGoster(i, noktalamaResmi(i), noktalamaResmi(i) ? seritler::kNoktaYanik : 0);
        imgClock_[i]->move(x, 0);
        x += imgClock_[i]->width();
    }

    const QTime simdi = saat_->now().time();
    DisplayTime(simdi);

    timerSaat_.setTimerType(Qt::PreciseTimer);
    timerSaat_.setSingleShot(true);
    connect(&timerSaat_, &QTimer::timeout, this, &UserControl1::timerSaat_Timer);
    timerSaat_.start(sonrakiAralik(simdi));
}

UserControl1::~UserControl1()
{
    --canli;
}

int UserControl1::canliSayisi()
{
    return canli.load();
}

int UserControl1::sonrakiAralik(const QTime& simdi)
{
    // 20 ms past the next full second.
    const int ms = simdi.isValid() ? simdi.msec() : 0;
    // At 980 ms the wait is 40 ms, at 0 ms it is 1020; an invalid time counts as 0 ms.
    return 1000 - ms + 20;
}

bool UserControl1::StyleAyarla(int s)
{
    if (s < 0 || s >= kRenkSayisi)
        return false;
    style_ = s;
    ApplyStyle(s, true);
    return true;
}

void UserControl1::ApplyStyle(int s, bool ciz)
{
    clpDigits_.setPicture(imgDigits_[s]);
    clpPunctuation_.setPicture(imgPunctuation_[s]);
    if (ciz) {
        // The indices may stay the same while the strip changes, so this draw must not skip cells.
        // It inverts the colon phase as well.
        yenidenCiz_ = true;
        DisplayTime(saat_->now().time());
        yenidenCiz_ = false;
    }
}

// A new label's null pixmap has cache key 0; without that test, digit cell 0 would match the
// default record and never be set.
void UserControl1::hucreGoster(int resim, bool noktalama, int indeks)
{
    // A cell that already shows this picture is left alone: a second usually changes one
    // or two digits, and every new picture repaints its cell.
    if (imgClock_[resim]->pixmap().cacheKey() != 0 && hucreler_[resim].noktalama == noktalama
        && hucreler_[resim].indeks == indeks && !yenidenCiz_)
        return;
    hucreler_[resim] = { noktalama, indeks };
    const QPixmap hucre = noktalama ? clpPunctuation_.GraphicCell(indeks) : clpDigits_.GraphicCell(indeks);
    imgClock_[resim]->setPixmap(hucre);
    imgClock_[resim]->resize(hucre.size());
}

void UserControl1::DisplayTime(const QTime& t)
{
    const QString metin = t.toString(u"HH:mm:ss"_s);
    // An invalid time formats as an empty string: the cells keep their pictures, yet the colon
    // phase still flips.
    if (metin.size() == 8) {
        hucreGoster(0, false, metin[0] == u'0' ? seritler::kBosRakam : metin[0].unicode() - u'0');
        for (int i = 1; i < 8; ++i) {
            if (metin[i] == u':')
                hucreGoster(i, true, ikiNoktaYanik_ ? seritler::kIkiNoktaYanik : seritler::kIkiNoktaSonuk);
            else
                hucreGoster(i, false, metin[i].unicode() - u'0');
        }
    }
    ikiNoktaYanik_ = !ikiNoktaYanik_;
}

void UserControl1::timerSaat_Timer()
{
    const QTime simdi = saat_->now().time();
    DisplayTime(simdi);
    timerSaat_.start(sonrakiAralik(simdi));
}

QString UserControl1::gorunenMetin() const
{
    QString s;
    for (const Hucre& h : hucreler_) {
        if (!h.noktalama)
            s += h.indeks == seritler::kBosRakam ? QChar(u' ') : QChar(u'0' + h.indeks);
        else if (h.indeks == seritler::kIkiNoktaYanik)
            s += u':';
        else if (h.indeks == seritler::kIkiNoktaSonuk)
            s += u' ';
        else
            s += u'.';
    }
    return s;
}

} // namespace dorvale::nixora
