/*
 * Measures time from an origin tied to the address of the clock in use, kept behind one lock.
 */
#include "lmcode/source/elapsed_time.h"

#include <mutex>

#include "platform/foundation/clock.h"

namespace lm {

namespace {

struct Origin {
    std::mutex mutex;
    const foundation::Clock* clock = nullptr;
    double start = 0.0;
};

Origin& origin()
{
    static Origin o;
    return o;
}

}  // namespace

float getElapsedTime()
{
    foundation::Clock& clock = foundation::sharedClock();
    Origin& o = origin();
    std::lock_guard lock(o.mutex);
    // Read under the lock: otherwise another thread's later reading could become the origin and
    // make this result negative.
    double now = clock.now();
    if (o.clock != &clock) {
        o.clock = &clock;
        o.start = now;
    }
    return float(now - o.start);
}

int getElapsedTimeMillis() { return int(getElapsedTime() * 1000.0f); }

}  // namespace lm
