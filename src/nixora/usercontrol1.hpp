#pragma once

#include "clock.hpp"
#include "pictureclip.hpp"

#include <QPixmap>
#include <QTime>
#include <QTimer>
#include <QWidget>

#include <array>
#include <memory>

class QLabel;

namespace dorvale::nixora {

// The digital clock: six seven-segment digits and two blinking colons, 24-hour form,
// a blank in place of a leading hour zero. It redraws itself every second from its clock
// by taking cells of pre-drawn strips; nothing is drawn segment by segment at run time.
// `Style` picks the colour (see renk.hpp): 0 green, 1 red, 2 cyan.
class UserControl1 : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int Style READ Style WRITE StyleAyarla)

public:
    // Without a clock the system time is shown.
    explicit UserControl1(QWidget* parent = nullptr, const Clock* saat = nullptr);
    ~UserControl1() override;

    int Style() const { return style_; }
    // Stores the colour, switches the strips and draws the current time at once. A value
    // outside 0..2 changes nothing and returns false.
    bool StyleAyarla(int s);

    // Switches the cutters to the strips of colour s; with `ciz` draws the current time.
    void ApplyStyle(int s, bool ciz);
    // Shows t as "HH:mm:ss" (blank leading hour zero) and inverts the colon phase.
    void DisplayTime(const QTime& t);
    // The one-second tick: draws the clock's time and arms the next tick.
    void timerSaat_Timer();

    // What each of the eight images shows: a cell of the digit or the punctuation strip.
    struct Hucre {
        bool noktalama = false;
        int indeks = 0;
    };
    const std::array<Hucre, 8>& hucreler() const { return hucreler_; }
    // The row as text: a digit, ' ' for the blank digit or an unlit colon, ':' for a lit one.
    QString gorunenMetin() const;
    // True when the next drawing lights the colons.
    bool ikiNoktaEvresi() const { return ikiNoktaYanik_; }
    const QTimer& zamanlayici() const { return timerSaat_; }
    const PictureClip& clpDigits() const { return clpDigits_; }
    const PictureClip& clpPunctuation() const { return clpPunctuation_; }

    // Time until the next tick: just past the next full second, so no second is skipped
    // or shown twice.
    static int sonrakiAralik(const QTime& simdi);
    // Clocks alive in this copy of the library.
    static int canliSayisi();

    QSize sizeHint() const override { return { 118, 27 }; }

private:
    void hucreGoster(int resim, bool noktalama, int indeks);

    std::unique_ptr<Clock> sistemSaati_;
    const Clock* saat_;
    int style_ = 0;
    bool ikiNoktaYanik_ = false;
    std::array<QLabel*, 8> imgClock_ {};
    std::array<Hucre, 8> hucreler_ {};
    bool yenidenCiz_ = false; // a new colour: every cell is drawn again
    std::array<QPixmap, 3> imgDigits_;
    std::array<QPixmap, 3> imgPunctuation_;
    PictureClip clpDigits_;
    PictureClip clpPunctuation_;
    QTimer timerSaat_;
};

} // namespace dorvale::nixora
