#pragma once

// The bell engine's times: the second and minute a moment lies in, a stored bell time read,
// and the limits its timers keep. Shared by the engine's files.

#include <QDateTime>
#include <QString>
#include <QTime>

namespace dorvale::zilzamani {

// The start of the second / minute a moment lies in (times compare to the second, as text did).
inline QDateTime saniyesi(const QDateTime& t)
{
    const QTime s = t.time();
    return QDateTime(t.date(), QTime(s.hour(), s.minute(), s.second()));
}

inline QDateTime dakikasi(const QDateTime& t)
{
    const QTime s = t.time();
    return QDateTime(t.date(), QTime(s.hour(), s.minute()));
}

inline QTime saatOku(const QString& metin)
{
    using namespace Qt::StringLiterals;
    const QString m = metin.trimmed();
    for (const QString& bicim : { u"HH:mm"_s, u"HH:mm:ss"_s, u"H:mm"_s, u"H:mm:ss"_s }) {
        const QTime t = QTime::fromString(m, bicim);
        if (t.isValid())
            return t;
    }
    return {};
}

constexpr int kTikAraligi = 500;
// The tick runs this many milliseconds after each half second, so timer jitter never
// lands it just before the second that a bell waits for.
constexpr int kTikOtelemesi = 5;
constexpr int kTikToleransi = 40;
// A bell's sound is prepared this many seconds before its second.
constexpr int kHazirlikSaniyesi = 5;
// The output is opened this many seconds before a bell's second.
constexpr int kOnAcmaSaniyesi = 3;
// A bell whose second got no tick (the machine stalled) still rings this many seconds late.
constexpr int kGecikmeSiniri = 3;
// The next day's bells are looked for this many seconds before midnight.
constexpr int kGeceOnceden = 10;
// A teacher bell more than this late (the clock jumped forward) passes silently; a day's last
// bell dropped more than this late asks no end-of-day question.
constexpr int kOgretmenGecikmeSiniri = 60;

} // namespace dorvale::zilzamani
