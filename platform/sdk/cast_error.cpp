/*
 * Builds errors in the cast domain and passes log lines to one process-wide delegate, which a
 * mutex protects.
 */
#include "platform/sdk/cast_error.h"

#include <mutex>

namespace sdk {

namespace {
std::mutex loggerMutex;
CastLoggerDelegate& loggerDelegate()
{
    static CastLoggerDelegate delegate;
    return delegate;
}
}  // namespace

foundation::Error castError(int code, const std::string& description)
{
    return foundation::Error::withDescription(kCastErrorDomain, code, description);
}

void setCastLoggerDelegate(CastLoggerDelegate delegate)
{
    std::lock_guard lock(loggerMutex);
    loggerDelegate() = std::move(delegate);
}

void castLog(const char* function, const std::string& message)
{
    CastLoggerDelegate delegate;
    {
        std::lock_guard lock(loggerMutex);
        // Copied under the lock but called outside it, so the delegate may itself log or replace
        // the delegate without deadlocking.
        delegate = loggerDelegate();
    }
    if (delegate) delegate(function, message);
}

}  // namespace sdk
