#pragma once

#include <memory>
#include <string>

#include "platform/foundation/value.h"

namespace sdk {

class CastDeviceManager;

// A channel of messages in one namespace between the phone and the receiver
// application, added to a device manager.
class CastChannel : public std::enable_shared_from_this<CastChannel> {
public:
    explicit CastChannel(std::string protocolNamespace) : namespace_(std::move(protocolNamespace)) {}
    virtual ~CastChannel() = default;

    const std::string& protocolNamespace() const { return namespace_; }
    bool isConnected() const;
    // Sends a message of this namespace; false when no receiver application is connected.
    bool sendMessage(const foundation::Value& message);

    virtual void didReceiveMessage(const foundation::Value& message) = 0;
    virtual void didConnect() {}
    virtual void didDisconnect() {}

private:
    friend class CastDeviceManager;
    std::string namespace_;
    std::weak_ptr<CastDeviceManager> manager_;
};

}  // namespace sdk
