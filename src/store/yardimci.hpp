#pragma once

#include <QString>
#include <QTime>

namespace dorvale {

class Prompts;

// The time of day n seconds (minutes) after midnight; a day or more wraps around.
// Negative values count back from midnight.
QTime saniyeToTarih(qint32 saniye);
QTime dakikaToTarih(qint32 dakika);

// The number-box filter on plain text: keeps the digits and the first comma in their
// order. A text that already reads as a number under the Turkish locale and does not end
// in "." is returned unchanged (and `degisti` false). `imlec` is the caret position,
// moved one place left when the text was filtered (and not below 0).
struct SayiSuzSonuc {
    QString metin;
    int imlec = 0;
    bool degisti = false;
};
SayiSuzSonuc sayiSuz(const QString& metin, int imlec);

// A number typed into a text box: the number that the text begins with; 0 when the text
// is empty or begins with no digit (or the number does not fit).
qint32 sayiOku(const QString& metin);

// The generic error box.
void beklenmeyenHata(Prompts& prompts);

} // namespace dorvale
