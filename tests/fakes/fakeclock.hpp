#pragma once

#include "clock.hpp"

namespace dorvale::test {

// A clock that stands still until a test sets or advances it.
class FakeClock final : public Clock {
public:
    explicit FakeClock(QDateTime start = QDateTime(QDate(2026, 12, 14), QTime(8, 0)))
        : now_(std::move(start))
    {
    }
    QDateTime now() const override { return now_; }
    void set(const QDateTime& t) { now_ = t; }
    void set(const QTime& t) { now_.setTime(t); }
    void advanceMs(qint64 ms) { now_ = now_.addMSecs(ms); }
    void advanceSeconds(qint64 s) { now_ = now_.addSecs(s); }
    void advanceMinutes(qint64 m) { now_ = now_.addSecs(m * 60); }
    void advanceDays(qint64 d) { now_ = now_.addDays(d); }

private:
    QDateTime now_;
};

} // namespace dorvale::test
