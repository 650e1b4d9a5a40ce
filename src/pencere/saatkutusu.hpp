#pragma once

#include <QValidator>

class QLineEdit;
class QWidget;

namespace dorvale {

// A time box: a text box with the mask "__:__" (a time of day) or "__:__-__:__" (a lesson's
// start and end), in which a time is stored as typed wherever the caret was left.
//
// - A click or the focus that leaves the caret on or after a blank place puts it on the
//   first blank place: typing then fills the time from its first open place. A click
//   before the first blank (into a time's typed places) keeps its place, so a typed digit
//   changes the digit under the caret.
// - A digit goes to the place under the caret, never round to an earlier place: a digit
//   typed after the last place of a complete time (a doubled last key), or of a time typed
//   from its middle ("__:08"), changes nothing. After the last place of a time whose open
//   places all come after its typed ones ("08:__"), it goes to the first open place.
// - Digits of other scripts (Arabic-Indic, full-width...) are taken as 0-9, the only digits
//   a stored time holds.
// - A key or a paste of which the box takes nothing (a letter, a text with no digit) over
//   a selected time changes nothing: the time stays.
class SaatKutusu : public QValidator {
public:
    // A new blank time box; `aralik` for a lesson's pair of times.
    static QLineEdit* yeni(QWidget* ebeveyn, bool aralik = false);

    // The box takes what is typed next in place of its value (a box reached by Return, Tab
    // or an arrow key): a time box with its caret at the first place and nothing selected,
    // so the typed digits replace the time's digits one by one; a plain box with its whole
    // text selected.
    static void yerineYaz(QLineEdit* kutu);

    // Where a click or the focus puts the caret of a time box showing `gorunen` (blanks
    // "_"): `imlec` on or after the first blank place goes to it.
    static int imlecYeri(const QString& gorunen, int imlec);
    // Where a digit typed with the caret at `imlec` goes.
    static int rakamYeri(const QString& gorunen, int imlec);

    State validate(QString& metin, int& imlec) const override;

protected:
    bool eventFilter(QObject* nesne, QEvent* olay) override;

private:
    explicit SaatKutusu(QLineEdit* kutu);

    QLineEdit* kutu_;
    // The text of the box when it last took nothing of a key or a paste: the change that
    // brought it there (a selection removed for nothing) is refused.
    mutable QString reddedilen_;
    mutable bool reddedildi_ = false;
};

} // namespace dorvale
