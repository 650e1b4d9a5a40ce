#pragma once

#include <QObject>

namespace dorvale {

// Typing into a time box ("__:__", "__:__-__:__": a text box with an input mask) always
// lands: a digit typed with the caret after the last place (a click right of the text puts
// it there, and the mask then takes nothing) goes to the first empty place, or to the first
// place when the box is full, so "0900" typed over "08:30" gives "09:00". The box is reached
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
