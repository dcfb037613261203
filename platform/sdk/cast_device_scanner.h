#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/timer.h"
#include "platform/sdk/cast_device.h"

namespace sdk {

// The scanner's listener: optional slots, called on the main thread.
struct CastDeviceScannerListener {
    std::function<void(const CastDeviceRef&)> deviceDidComeOnline;
    std::function<void(const CastDeviceRef&)> deviceDidGoOffline;
    std::function<void(const CastDeviceRef&)> deviceDidChange;
};

// Finds the receivers that can run one application. It reads the discovery
// folder when scanning starts and then every `passiveInterval` seconds, or
// every `activeInterval` while passive scanning is off (a picker on screen).
class CastDeviceScanner : public std::enable_shared_from_this<CastDeviceScanner> {
public:
    static constexpr double kPassiveInterval = 3.0;
    static constexpr double kActiveInterval = 0.5;

    // Receivers that list `applicationID` among their applications pass the filter.
    explicit CastDeviceScanner(std::string applicationID, std::filesystem::path directory = castDiscoveryDirectory());
    ~CastDeviceScanner();

    const std::string& applicationID() const { return applicationID_; }
    void setListener(std::weak_ptr<CastDeviceScannerListener> listener) { listener_ = std::move(listener); }
    void startScan();
    void stopScan();
    bool isScanning() const { return scanning_; }
    bool passiveScan() const { return passive_; }
    void setPassiveScan(bool passive);
    // The receivers found, in the order they appeared.
    const std::vector<CastDeviceRef>& devices() const { return devices_; }
    // Reads the folder now and reports what changed.
    void scanNow();

private:
    void schedule();

    std::string applicationID_;
    std::filesystem::path directory_;
    std::weak_ptr<CastDeviceScannerListener> listener_;
    std::vector<CastDeviceRef> devices_;
    std::shared_ptr<foundation::Timer> timer_;
    bool scanning_ = false;
    bool passive_ = false;
};

}  // namespace sdk
