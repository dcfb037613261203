/*
 * Answers each start with a single report, queued on the main loop and built from the shared
 * LocationSettings. pending_ holds the queued item's id, by which stopping, restarting or
 * destruction cancels it.
 */
#include "platform/location/location_manager.h"

#include "platform/foundation/main_queue.h"

namespace location {

// The queued closure holds a bare `this`, so it must not outlive the manager.
LocationManager::~LocationManager() { stopUpdatingLocation(); }

bool LocationManager::locationServicesEnabled() { return LocationSettings::shared().servicesEnabled; }

AuthorizationStatus LocationManager::authorizationStatus() { return LocationSettings::shared().authorization; }

void LocationManager::requestWhenInUseAuthorization()
{
    auto& settings = LocationSettings::shared();
    // An answer already given stands; later requests change nothing.
    if (settings.authorization != AuthorizationStatus::NotDetermined) return;
    settings.authorization =
        settings.grantsPermission ? AuthorizationStatus::AuthorizedWhenInUse : AuthorizationStatus::Denied;
}

void LocationManager::startUpdatingLocation()
{
    // Two starts in a row leave one queued report, not two.
    stopUpdatingLocation();
    pending_ = foundation::MainQueue::async([this] {
        // Cleared before reporting, since the delegate may start again from its callback and the
        // new id must survive.
        pending_.reset();
        report();
    });
}

void LocationManager::stopUpdatingLocation()
{
    if (pending_) foundation::RunLoop::main().cancel(*pending_);
    pending_.reset();
}

void LocationManager::report()
{
    auto delegate = delegate_.lock();
    if (!delegate) return;
    // Settings are read at delivery, so a change made after the start still counts. Denial is
    // checked first and hides a missing position.
    const auto& settings = LocationSettings::shared();
    if (!settings.servicesEnabled || settings.authorization != AuthorizationStatus::AuthorizedWhenInUse) {
        delegate->locationManagerDidFailWithError(foundation::Error(kLocationErrorDomain, kLocationErrorDenied));
        return;
    }
    if (!settings.position) {
        delegate->locationManagerDidFailWithError(
            foundation::Error(kLocationErrorDomain, kLocationErrorLocationUnknown));
        return;
    }
    delegate->locationManagerDidUpdateLocations({Location{*settings.position}});
}

}  // namespace location
