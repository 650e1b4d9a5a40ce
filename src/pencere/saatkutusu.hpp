#pragma once

#include <QObject>

namespace dorvale {

// Typing into a time box ("__:__", "__:__-__:__": a text box with an input mask) lands where
// the time is still open: a digit typed with the caret after the last place of a partly
// typed time (a click right of the text, or the focus, puts it there, and the mask then takes
// nothing) goes to the first empty place. A digit typed after a complete time changes
// nothing: one key too many (a doubled last digit) never moves the time. The box is reached
// through its properties (caret, shown text, selection), so any text box with a mask fits.
class SaatKutusu : public QObject {
public:
    // Watches the box for its whole life.
    static void kur(QObject* kutu);

protected:
    bool eventFilter(QObject* kutu, QEvent* olay) override;

private:
    using QObject::QObject;
};

} // namespace dorvale
