#pragma once

#include <functional>
#include <string>

#include "platform/foundation/error.h"

namespace sdk {

inline constexpr const char* kCastErrorDomain = "CastErrorDomain";

// The cast SDK's error codes.
enum CastErrorCode : int {
    kCastErrorNetwork = 1,
    kCastErrorTimeout = 2,
    kCastErrorDeviceAuthenticationFailure = 3,
    kCastErrorInvalidRequest = 4,
    kCastErrorCancelled = 5,
    kCastErrorReplaced = 6,
    kCastErrorApplicationNotFound = 20,
    kCastErrorApplicationNotRunning = 21,
    kCastErrorUnexpectedDisconnect = 92,
};

foundation::Error castError(int code, const std::string& description);

// The SDK's log lines go to the logger delegate when one is set: the SDK
// function that logs and the line.
using CastLoggerDelegate = std::function<void(const char* function, const std::string& message)>;
void setCastLoggerDelegate(CastLoggerDelegate delegate);
void castLog(const char* function, const std::string& message);

}  // namespace sdk
