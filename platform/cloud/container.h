#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/cloud/cloud_error.h"
#include "platform/cloud/device.h"

namespace cloud {

// The private database of the account a device is signed in to. Operations
// name it; it reaches the account's file when they run.
class Database {
public:
    explicit Database(std::shared_ptr<Device> device) : device_(std::move(device)) {}
    const std::shared_ptr<Device>& device() const { return device_; }

private:
    std::shared_ptr<Device> device_;
};

// An application's cloud container on one device.
class Container {
public:
    static std::shared_ptr<Container> containerWithIdentifier(std::string identifier,
                                                              std::shared_ptr<Device> device = Device::current());

    const std::string& containerIdentifier() const { return identifier_; }
    const std::shared_ptr<Device>& device() const { return device_; }
    std::shared_ptr<Database> privateCloudDatabase() const { return database_; }

    // The account status, delivered once on a background thread.
    void accountStatusWithCompletionHandler(std::function<void(AccountStatus, std::optional<CloudError>)> completion);

private:
    Container(std::string identifier, std::shared_ptr<Device> device);

    std::string identifier_;
    std::shared_ptr<Device> device_;
    std::shared_ptr<Database> database_;
};

}  // namespace cloud
