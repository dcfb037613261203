#pragma once

#include <string>

#include "platform/foundation/error.h"

namespace media {

// The domain and codes of the media framework's own errors, as the
// application compares them.
inline constexpr const char* kMediaErrorDomain = "AVFoundationErrorDomain";
inline constexpr int kMediaErrorUnknown = -11800;
inline constexpr int kMediaErrorDecodeFailed = -11821;
inline constexpr int kMediaErrorFileFormatNotRecognized = -11828;
inline constexpr int kMediaErrorContentIsUnavailable = -11863;
inline constexpr int kMediaErrorNoLongerPlayable = -11867;
inline constexpr int kMediaErrorContentIsProtected = -11838;
// User-info key of the lower-level reason (a text: the HTTP status, the decoder's message).
inline constexpr const char* kMediaErrorFailureReasonKey = "NSLocalizedFailureReason";

foundation::Error mediaError(int code, const std::string& description, const std::string& reason = {});

}  // namespace media
