#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/error.h"
#include "platform/sdk/cast_channel.h"
#include "platform/sdk/cast_device.h"

namespace sdk {

class CastLineConnection;

enum class CastConnectionState { Disconnected = 0, Connecting = 1, Connected = 2, Disconnecting = 3 };

// What the receiver reports of the application it runs.
struct CastApplicationMetadata {
    std::string applicationID;
    std::string sessionID;
};

// The device manager's delegate: optional slots, called on the main thread.
struct CastDeviceManagerDelegate {
    std::function<void()> didConnect;
    std::function<void(const foundation::Error&)> didFailToConnect;
    std::function<void(const CastApplicationMetadata&, const std::string& sessionID, bool launchedApplication)>
        didConnectToCastApplication;
    std::function<void(const foundation::Error&)> didFailToConnectToApplication;
    std::function<void(const std::optional<foundation::Error>&)> didDisconnectFromApplication;
    std::function<void(const std::optional<foundation::Error>&)> didDisconnect;
    std::function<void(float volume, bool muted)> volumeDidChange;
};

// The connection to one receiver and to the application it runs for us.
class CastDeviceManager : public std::enable_shared_from_this<CastDeviceManager> {
public:
    CastDeviceManager(CastDeviceRef device, std::string clientPackageName);
    ~CastDeviceManager();

    const CastDeviceRef& device() const { return device_; }
    const std::string& clientPackageName() const { return clientPackageName_; }
    void setDelegate(std::weak_ptr<CastDeviceManagerDelegate> delegate) { delegate_ = std::move(delegate); }

    CastConnectionState connectionState() const { return connectionState_; }
    CastConnectionState applicationConnectionState() const { return applicationConnectionState_; }
    // The application the receiver runs, as it said when the connection came up or later.
    const std::optional<CastApplicationMetadata>& applicationMetadata() const { return applicationMetadata_; }
    float deviceVolume() const { return volume_; }
    bool deviceMuted() const { return muted_; }

    void connect();
    // Closes the connection; the delegate hears didDisconnect without an error.
    void disconnect();
    bool launchApplication(const std::string& applicationID);
    // Joins the application when it runs (with that session, when one is named).
    bool joinApplication(const std::string& applicationID, const std::optional<std::string>& sessionID);
    bool stopApplication();
    bool setVolume(float volume);
    bool setMuted(bool muted);

    void addChannel(const std::shared_ptr<CastChannel>& channel);
    void removeChannel(const std::shared_ptr<CastChannel>& channel);

private:
    friend class CastChannel;
    bool send(const foundation::Value& message);
    void received(const std::string& line);
    void closed(bool wasConnected);
    void endConnection(const std::optional<foundation::Error>& error);
    void applicationEnded();
    std::shared_ptr<CastDeviceManagerDelegate> delegate() const { return delegate_.lock(); }

    CastDeviceRef device_;
    std::string clientPackageName_;
    std::weak_ptr<CastDeviceManagerDelegate> delegate_;
    std::shared_ptr<CastLineConnection> connection_;
    CastConnectionState connectionState_ = CastConnectionState::Disconnected;
    CastConnectionState applicationConnectionState_ = CastConnectionState::Disconnected;
    std::optional<CastApplicationMetadata> applicationMetadata_;
    std::vector<std::shared_ptr<CastChannel>> channels_;
    float volume_ = 1;
    bool muted_ = false;
};

}  // namespace sdk
