/*
 * Fills and reads cloud errors: make sets the code and message and leaves both pointers null for
 * its caller to fill, so an item lookup treats a missing map the same as a missing key.
 */
#include "platform/cloud/cloud_error.h"

#include "platform/foundation/error.h"

namespace cloud {

CloudError CloudError::make(CloudErrorCode code, std::string message)
{
    CloudError error;
    error.code = code;
    error.message = std::move(message);
    return error;
}

std::optional<CloudError> CloudError::errorForItem(const std::string& itemKey) const
{
    if (!partialErrorsByItemID) return std::nullopt;
    auto it = partialErrorsByItemID->find(itemKey);
    if (it == partialErrorsByItemID->end()) return std::nullopt;
    return it->second;
}

std::string CloudError::description() const
{
    return foundation::Error::withDescription(kCloudErrorDomain, static_cast<int>(code), message).description();
}

}  // namespace cloud
