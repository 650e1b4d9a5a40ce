/*
 * Turns digits of other scripts into 0-9 and, on the converted text, accepts or refuses a number
 * box's change by digit presence, length and whole value.
 */
#include "sayidenetimi.hpp"

namespace dorvale {

QString rakamlariCevir(const QString& metin)
{
    QString r = metin;
    for (QChar& c : r) {
        const int d = c.digitValue();
        if (c.unicode() > 0x7f && c.isDigit() && d >= 0 && d <= 9)
            c = QChar(u'0' + d);
    }
    return r;
}

SayiDenetimi::SayiDenetimi(int enCok, int uzunluk, QObject* parent)
    : QValidator(parent)
    , enCok_(enCok)
    , uzunluk_(uzunluk)
{ }

QValidator::State SayiDenetimi::validate(QString& metin, int&) const
{
    metin = rakamlariCevir(metin);
    // What the box's filter leaves: the digits and the first comma.
    QString sayi;
    bool virgul = false;
    bool rakam = false;
    for (const QChar c : metin) {
        if (c >= u'0' && c <= u'9') {
            sayi += c;
            rakam = true;
        } else if (c == u',' && !virgul) {
            sayi += c;
            virgul = true;
        }
    }
    // Emptying the box is allowed, while "," or "abc" is refused.
    if (!metin.isEmpty() && !rakam)
        return Invalid;
    if (sayi.size() > uzunluk_)
        return Invalid;
    qint64 n = 0;
    // Only the part before the comma counts against the limit: with enCok_ 100, "100,5" passes if
    // its length fits, "101" does not.
    for (const QChar c : sayi) {
        if (c == u',')
            break;
        n = n * 10 + (c.unicode() - u'0');
    }
    return n > enCok_ ? Invalid : Acceptable;
}

} // namespace dorvale
