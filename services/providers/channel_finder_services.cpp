/*
 * Wires the channel finder's set of functions to the real device and the lookup client. Most
 * entries forward straight to a platform or client call, but locating needs state: one request
 * object, shared by the start and stop closures, holds the waiting callback between the two. Both
 * kinds of delegate report end in the same delivery step, which turns a failure into an absent
 * location.
 */
#include "services/providers/channel_finder_services.h"

#include <memory>

#include "platform/foundation/user_defaults.h"
#include "platform/ui/progress_hud.h"

namespace ovl {

namespace {

// Hands the location manager's one report to the waiting block.
class LocationRequest : public location::LocationManagerDelegate {
public:
    void start(ChannelFinderServices::Located located)
    {
        // The callback is stored before updates start, so a report finds its receiver in place. A
        // second start before any report replaces the first callback, which is then not called.
        located_ = std::move(located);
        manager_.requestWhenInUseAuthorization();
        manager_.startUpdatingLocation();
    }
    void stop() { manager_.stopUpdatingLocation(); }
    // The shared pointer comes from outside because an object cannot produce one to itself while
    // it is being constructed.
    void setSelf(const std::shared_ptr<LocationRequest>& self) { manager_.setDelegate(self); }

    void locationManagerDidUpdateLocations(const std::vector<location::Location>& locations) override
    {
        // Only the first location of a batch counts, and an empty batch reads the same as a
        // failure.
        deliver(locations.empty() ? std::nullopt : std::optional(locations.front()));
    }
    void locationManagerDidFailWithError(const foundation::Error&) override { deliver(std::nullopt); }

private:
    void deliver(const std::optional<location::Location>& location)
    {
        manager_.stopUpdatingLocation();
        // The member is emptied before the call: a further report then finds nothing to run, and a
        // callback that starts a new search does not have its fresh callback wiped afterwards.
        if (auto located = std::exchange(located_, nullptr)) located(location);
    }

    location::LocationManager manager_;
    ChannelFinderServices::Located located_;
};

}  // namespace

ChannelFinderServices ChannelFinderServices::platform()
{
    // The closures below own this object, so it lives as long as some copy of them, and copies of
    // the services share one pending search.
    auto request = std::make_shared<LocationRequest>();
    request->setSelf(request);
    ChannelFinderServices services;
    services.locationServicesEnabled = [] { return location::LocationManager::locationServicesEnabled(); };
    services.locate = [request](Located located) { request->start(std::move(located)); };
    services.stopLocating = [request] { request->stop(); };
    services.geocode = [](const std::string& address, location::Geocoder::Completion completion) {
        location::Geocoder().geocodeAddressString(address, std::move(completion));
    };
    services.reverseGeocode = [](const location::Location& place, location::Geocoder::Completion completion) {
        location::Geocoder().reverseGeocodeLocation(place, std::move(completion));
    };
    services.getIdentifier = &OVLTVProviderAPI::getAPIIdentifier;
    services.getProviderDetailList = &OVLTVProviderAPI::getAPIProviderExtendedDetailList;
    services.getProviderDetail = &OVLTVProviderAPI::getAPIProviderExtendedDetail;
    services.sendForm = &OVLTVProviderAPI::sendForm;
    services.storedIdentifier = []() -> std::optional<std::int64_t> {
        auto& defaults = foundation::UserDefaults::standard();
        // The integer getter yields a plain number, so absence has to be tested first to be told
        // apart from a stored value.
        if (defaults.objectForKey(kOVLTVProviderAPIIdentifierUserDefaultsKey).isNull()) return std::nullopt;
        return defaults.integerForKey(kOVLTVProviderAPIIdentifierUserDefaultsKey);
    };
    services.storeIdentifier = [](std::optional<std::int64_t> identifier) {
        auto& defaults = foundation::UserDefaults::standard();
        // Storing no identifier removes the key, which makes storedIdentifier report none.
        if (identifier)
            defaults.setInteger(kOVLTVProviderAPIIdentifierUserDefaultsKey, *identifier);
        else
            defaults.removeObjectForKey(kOVLTVProviderAPIIdentifierUserDefaultsKey);
    };
    services.showError = [](const std::string& text) { ui::ProgressHUD::shared().showErrorWithStatus(text); };
    services.showSuccess = [](const std::string& text) { ui::ProgressHUD::shared().showSuccessWithStatus(text); };
    return services;
}

}  // namespace ovl
