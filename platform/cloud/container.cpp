/*
 * Pairs an identifier with a device and one Database that is shared between callers, and passes
 * account questions on to the device.
 */
#include "platform/cloud/container.h"

namespace cloud {

std::shared_ptr<Container> Container::containerWithIdentifier(std::string identifier, std::shared_ptr<Device> device)
{
    return std::shared_ptr<Container>(new Container(std::move(identifier), std::move(device)));
}

// The database is built from device_ because the parameter is already moved from, so device_ must
// stay declared before database_.
Container::Container(std::string identifier, std::shared_ptr<Device> device)
    : identifier_(std::move(identifier)), device_(std::move(device)), database_(std::make_shared<Database>(device_))
{
}

void Container::accountStatusWithCompletionHandler(
    std::function<void(AccountStatus, std::optional<CloudError>)> completion)
{
    device_->requestAccountStatus(std::move(completion));
}

}  // namespace cloud
