#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/error.h"
#include "platform/foundation/object.h"
#include "platform/foundation/timer.h"
#include "platform/sdk/cast_device_manager.h"
#include "platform/sdk/cast_device_scanner.h"
#include "platform/sdk/cast_media_control_channel.h"

namespace ovl {

class OVLCastDeviceController;

inline constexpr const char* kCastScanStatusUpdated = "castScanStatusUpdated";
inline constexpr const char* kCastApplicationConnected = "castApplicationConnected";
inline constexpr const char* kCastMediaStatusChange = "castMediaStatusChange";
inline constexpr const char* kCastVolumeChanged = "castVolumeChanged";
inline constexpr const char* kLastSessionIDKey = "lastSessionID";
inline constexpr const char* kLastCastDeviceIDKey = "OVLCastDeviceControllerLastCastDeviceID";

// The screen that plays: optional slots, each asked for before it is called.
struct OVLCastDeviceControllerDelegate {
    std::function<void(OVLCastDeviceController&, const sdk::CastDeviceRef&)> didConnectToDevice;
    std::function<void(OVLCastDeviceController&)> didDisconnect;
    std::function<void(OVLCastDeviceController&)> didDiscoverDeviceOnNetwork;
    std::function<void(OVLCastDeviceController&, int playerState, double position, double duration, double percentage)>
        didUpdatePlayerState;
    std::function<void(OVLCastDeviceController&)> didFinishPlayback;
    std::function<void(OVLCastDeviceController&, sdk::CastMediaControlChannel&)> mediaControlChannelDidUpdateStatus;
};

// Finds the receivers that run the channel's receiver application, connects
// to the one the viewer picks (or, within one run, to the one used last),
// loads media on it, seeks and reports its position once a second.
// Observable: "status" (0 none found, 1 receivers available, 2 connecting,
// 3 connected to the receiver application) and "devices". Main thread only.
class OVLCastDeviceController : public foundation::Object {
    FOUNDATION_OBJECT(OVLCastDeviceController)
public:
    // The channel's receiver application.
    static constexpr const char* kDefaultApplicationID = "5A1C0E7B";
    static constexpr std::int32_t kNoSeekRequest = 2147483647;
    // Connections to the receiver used last that the controller makes on its
    // own, after drops since the last connection that lasted, before it stops
    // trying until the viewer picks a receiver.
    static constexpr int kMaximumReconnectAttempts = 3;
    // A connection that stayed up this long lasted: the drops before it are forgotten.
    static constexpr double kLastingConnectionSeconds = 60;
    static constexpr double kStreamTimerInterval = 1.0;

    static std::shared_ptr<OVLCastDeviceController> sharedInstance();
    // Drops the shared controller (tests); the next sharedInstance() makes a new one.
    static void resetSharedInstance();
    // Where the scanner looks for receivers (tests); the runtime directory's folder by default.
    static void setDiscoveryDirectoryForTesting(std::optional<std::filesystem::path> directory);

    OVLCastDeviceController();
    ~OVLCastDeviceController() override;

    void setDelegate(std::weak_ptr<OVLCastDeviceControllerDelegate> delegate) { delegate_ = std::move(delegate); }
    unsigned status() const { return status_; }
    const std::vector<sdk::CastDeviceRef>& devices() const { return devices_; }
    const std::string& applicationID() const { return applicationID_; }
    void setApplicationID(const std::string& applicationID);
    const std::shared_ptr<sdk::CastDeviceManager>& deviceManager() const { return deviceManager_; }
    const std::shared_ptr<sdk::CastDeviceScanner>& deviceScanner() const { return deviceScanner_; }
    const std::shared_ptr<sdk::CastMediaControlChannel>& mediaControlChannel() const { return mediaControlChannel_; }
    const std::optional<sdk::CastMediaInformation>& mediaInformation() const { return mediaInformation_; }
    const std::string& lastContentID() const { return lastContentID_; }
    double lastPosition() const { return lastPosition_; }
    bool isPerformingInitialCastSeek() const { return performingInitialCastSeek_; }
    bool isReconnecting() const { return isReconnecting_; }
    // How long a connection stays up before it counts as lasting (tests shorten it).
    void setLastingConnectionSeconds(double seconds) { lastingConnectionSeconds_ = seconds; }
    bool isDisconnecting() const { return isDisconnecting_; }
    std::int32_t seekRequestID() const { return seekRequestID_; }
    bool isSeeking() const { return seekRequestID_ != kNoSeekRequest; }
    int playerState() const;
    double streamDuration() const;
    // The approximate position now; reading it also stores it in lastPosition.
    double streamPosition();
    bool hasStreamTimer() const { return updateStreamTimer_.lock() != nullptr; }

    void connectToDevice(const sdk::CastDeviceRef& device);
    void reconnectToLastDeviceIfAvailable();
    bool loadMedia(const sdk::CastMediaInformation& media, double startTime, bool autoPlay);
    void seekToTimeInterval(double timeInterval, std::function<void(bool success, const std::optional<foundation::Error>&)> completion);
    void cancelExistingSeek();
    void setPlaybackPercent(float percent);
    double streamPositionForPreviouslyCastMedia(const std::string& contentID) const;
    void clearPreviousSession();
    void updateCastStatus();
    void enableLogging();
    // Closes the connection to the receiver (the picker's "stop casting").
    void disconnectFromDevice();

private:
    void setStatus(unsigned status);
    void startScanning();
    void deviceDidComeOnline(const sdk::CastDeviceRef& device);
    void deviceDidGoOffline(const sdk::CastDeviceRef& device);
    void deviceDidChange(const sdk::CastDeviceRef& device);
    void refreshDevices();
    void deviceManagerDidConnect();
    void didConnectToCastApplication(const std::string& sessionID);
    void didDisconnectFromApplication(const std::optional<foundation::Error>& error);
    void didDisconnect(const std::optional<foundation::Error>& error);
    void streamTimerUpdate();
    void mediaStatusDidUpdate(sdk::CastMediaControlChannel& channel);
    void seekRequestEnded(std::int32_t requestID, bool success, const std::optional<foundation::Error>& error);
    std::shared_ptr<OVLCastDeviceControllerDelegate> delegate() const { return delegate_.lock(); }

    std::weak_ptr<OVLCastDeviceControllerDelegate> delegate_;
    unsigned status_ = 0;
    std::vector<sdk::CastDeviceRef> devices_;
    std::string applicationID_;
    std::shared_ptr<sdk::CastDeviceManager> deviceManager_;
    std::shared_ptr<sdk::CastDeviceScanner> deviceScanner_;
    std::shared_ptr<sdk::CastMediaControlChannel> mediaControlChannel_;
    std::optional<sdk::CastMediaInformation> mediaInformation_;
    std::string lastContentID_;
    double lastPosition_ = 0;
    std::weak_ptr<foundation::Timer> updateStreamTimer_;
    bool performingInitialCastSeek_ = false;
    bool isReconnecting_ = false;
    bool isDisconnecting_ = false;
    int reconnectAttempts_ = 0;
    std::optional<double> connectedSince_;  // the shared clock's time the application connected
    double lastingConnectionSeconds_ = kLastingConnectionSeconds;
    std::int32_t seekRequestID_ = kNoSeekRequest;
    std::function<void(bool, const std::optional<foundation::Error>&)> seekCompletionHandler_;
    // The SDK's listener and delegates, forwarding to the controller while it lives.
    std::shared_ptr<sdk::CastDeviceScannerListener> scannerListener_;
    std::shared_ptr<sdk::CastDeviceManagerDelegate> managerDelegate_;
    std::shared_ptr<sdk::CastMediaControlChannelDelegate> channelDelegate_;
};

}  // namespace ovl
