#pragma once

namespace lm {

// Seconds since the first call, read from the process clock
// (foundation::sharedClock()), so a test that installs a VirtualClock drives
// every animation. When a different clock is installed, the next call takes
// a new origin on it. Safe from any thread.
float getElapsedTime();
// getElapsedTime() in whole milliseconds, truncated.
int getElapsedTimeMillis();

}  // namespace lm
