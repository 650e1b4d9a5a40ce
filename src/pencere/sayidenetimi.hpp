#pragma once

#include <QValidator>

namespace dorvale {

// Every decimal digit of another script (Arabic-Indic, full-width...) as 0-9; other
// characters as they are.
QString rakamlariCevir(const QString& metin);

// The check of a number box's every change, typed or pasted, before the box takes it:
// digits of other scripts become 0-9; a change that would leave a number above `enCok`, or
// more than `uzunluk` digits (and the first comma), is refused whole, so a pasted "1000"
// is never cut to "100" nor a typed "300" kept as another number; a change that would leave
// characters but no digit (a pasted word over the number) is refused. Other characters
// beside digits are left to the box's own filter.
class SayiDenetimi : public QValidator {
public:
    SayiDenetimi(int enCok, int uzunluk, QObject* parent);
    State validate(QString& metin, int& imlec) const override;

private:
    int enCok_;
    int uzunluk_;
};

} // namespace dorvale
