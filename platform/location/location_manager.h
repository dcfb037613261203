#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/foundation/error.h"
#include "platform/foundation/run_loop.h"
#include "platform/location/coordinate.h"
#include "platform/location/location_settings.h"

namespace location {

inline constexpr const char* kLocationErrorDomain = "kCLErrorDomain";
inline constexpr std::int64_t kLocationErrorLocationUnknown = 0;
inline constexpr std::int64_t kLocationErrorDenied = 1;

class LocationManagerDelegate {
public:
    virtual ~LocationManagerDelegate() = default;
    virtual void locationManagerDidUpdateLocations(const std::vector<Location>& locations) = 0;
    virtual void locationManagerDidFailWithError(const foundation::Error& error) = 0;
};

// The device's location from LocationSettings. Main thread only; the
// delegate (held weakly) hears on a later pass of the main loop, never
// inside the call.
class LocationManager {
public:
    LocationManager() = default;
    ~LocationManager();
    LocationManager(const LocationManager&) = delete;
    LocationManager& operator=(const LocationManager&) = delete;

    static bool locationServicesEnabled();
    static AuthorizationStatus authorizationStatus();

    void setDelegate(std::weak_ptr<LocationManagerDelegate> delegate) { delegate_ = std::move(delegate); }

    // While the permission is not determined the viewer is asked: the
    // settings' answer becomes the permission.
    void requestWhenInUseAuthorization();

    // One update with the position when the services are on, the permission
    // is given and the device has a position; otherwise a failure (denied,
    // or location unknown). Updates stop with the first report.
    void startUpdatingLocation();
    void stopUpdatingLocation();

private:
    void report();

    std::weak_ptr<LocationManagerDelegate> delegate_;
    std::optional<foundation::RunLoop::ItemId> pending_;
};

}  // namespace location
