#pragma once

#include <QDeadlineTimer>
#include <QTest>
#include <functional>

namespace dorvale::test {

// Runs the event loop until `kosul` holds or `ms` pass; whether it holds.
inline bool bekle(const std::function<bool()>& kosul, int ms = 5000)
{
    const QDeadlineTimer son(ms);
    while (!kosul() && !son.hasExpired())
        QTest::qWait(5);
    return kosul();
}

} // namespace dorvale::test
