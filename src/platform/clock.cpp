/*
 * Reads the system's local date and time anew on each call.
 */
#include "clock.hpp"

namespace dorvale {

QDateTime SystemClock::now() const { return QDateTime::currentDateTime(); }

} // namespace dorvale
