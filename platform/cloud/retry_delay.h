#pragma once

#include <algorithm>

namespace cloud {

// The back-off of a cloud call that failed on the way (a lost connection):
// the first retry follows soon, each further one twice as late, up to a few
// seconds apart. `previous` is the delay before the failed call, 0 when the
// call before it succeeded.
inline constexpr double kFirstRetryDelay = 0.1;
inline constexpr double kMaximumRetryDelay = 5.0;
inline double nextRetryDelay(double previous)
{
    return previous <= 0 ? kFirstRetryDelay : std::min(previous * 2, kMaximumRetryDelay);
}

}  // namespace cloud
