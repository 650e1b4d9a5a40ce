#pragma once

#include <QDateTime>

namespace dorvale {

// Every "now" of the program comes from here, so the bell tick, fades and day changes
// can be driven by a simulated clock in tests.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override;
};

} // namespace dorvale
