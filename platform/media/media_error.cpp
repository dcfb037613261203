/*
 * Builds errors in the media framework's domain, adding the failure reason to the user info only
 * when it is not empty.
 */
#include "platform/media/media_error.h"

namespace media {

foundation::Error mediaError(int code, const std::string& description, const std::string& reason)
{
    foundation::Dictionary info{{foundation::kLocalizedDescriptionKey, description}};
    if (!reason.empty()) info[kMediaErrorFailureReasonKey] = reason;
    return foundation::Error(kMediaErrorDomain, code, std::move(info));
}

}  // namespace media
