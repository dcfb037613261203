/*
 * Turns the system's wall-clock reading into a Date.
 */
#include "platform/foundation/date.h"

#include <chrono>

namespace foundation {

Date Date::now()
{
    using namespace std::chrono;
    auto since = system_clock::now().time_since_epoch();
    // Counting in double keeps fractions: 1500 ms becomes 1.5.
    return Date(duration_cast<duration<double>>(since).count());
}

}  // namespace foundation
