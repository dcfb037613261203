#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/providers/channel_finder_services.h"
#include "services/providers/tv_provider.h"

namespace ovl {

// The finder's process state.
enum class OVLTVProviderProcessState {
    NothingLookedUp = 0,
    ZipCodeKnown = 1,
    ChannelAvailable = 2,
    ChannelNotAvailable = 3,
};

// The provider finder's flow, shared by the phone screen and the tablet
// finder: the ZIP code, typed or from the device's location, the providers
// of that ZIP code, the verdict for the chosen provider and the request
// form. It talks to the viewer only through the services' progress
// indicator and tells its owner of every change of state. Main thread only;
// answers that arrive after the flow is gone, or for a lookup the viewer has
// since replaced, are dropped.
class OVLChannelFinderFlow : public std::enable_shared_from_this<OVLChannelFinderFlow> {
public:
    using ZipCodeFound = std::function<void(const std::string& zipCode, const location::Location&)>;

    static std::shared_ptr<OVLChannelFinderFlow> make(ChannelFinderServices services);

    // Runs after every change of state (also to the same state).
    void setStateChanged(std::function<void()> stateChanged) { stateChanged_ = std::move(stateChanged); }

    OVLTVProviderProcessState processState() const { return state_; }
    const std::optional<std::string>& zipCode() const { return zipCode_; }
    std::optional<std::int64_t> providerAPIIdentifier() const { return identifier_; }
    // The detailed providers once they have all arrived, else the plain list.
    std::vector<OVLTVProvider> providerList() const;
    bool hasDetailedProviders() const { return detailedList_.has_value(); }
    // The chosen provider; its details once they are known.
    const std::optional<OVLTVExtendedDetailTVProvider>& selectedProvider() const { return selected_; }
    bool formPending() const { return formPending_; }

    // Sends the finder's page view.
    void trackPageView() const;

    // A new lookup from the device's location; `found` runs once its ZIP
    // code is known and its providers are being looked up.
    void lookupCurrentLocation(ZipCodeFound found);
    // Fewer than five characters once trimmed: the screens' short-ZIP error.
    static bool isShortZipCode(const std::string& text);
    // A new lookup of a typed ZIP code (trimmed first); `found` as above,
    // with the place's location.
    void lookupZipCode(const std::string& text, ZipCodeFound found);
    // Shows the error, then clears the lookup.
    void rejectZipCode(const std::string& message);
    // State 0, no providers, no choice; the next ZIP code is reported again.
    void clearLocation();

    // Opening the provider list: false (and nothing changes) while no
    // provider is known; otherwise the choice is cleared and the state is 1.
    bool openProviderList();
    // The provider at `index` of providerList() becomes the choice; its
    // verdict follows at once when its details are known, else once they
    // have arrived.
    void chooseProvider(std::size_t index);

    // Checks the form in order and shows the first failure; when it passes
    // (and no request is pending) sends it for the chosen provider. The
    // placeholder comment is sent as no comment. True when it was sent.
    bool submitRequest(const std::string& firstName, const std::string& lastName, const std::string& email,
                       const std::string& comments);

private:
    explicit OVLChannelFinderFlow(ChannelFinderServices services);

    void setState(OVLTVProviderProcessState state);
    void resetProviderInfo();
    void acceptZipCode(const std::string& zipCode, const location::Location& location, const ZipCodeFound& found);
    void lookupProviders(bool identifierRefetched);
    void fetchIdentifier(bool identifierRefetched);
    void lookupDetails(const OVLTVProvider& provider);
    void decideAvailability(const OVLTVExtendedDetailTVProvider& provider);
    void trackZipCodeChange(const std::string& zipCode);
    // A block that runs `body` with this flow only while the flow lives and
    // the lookup the block was made for is still the current one.
    template <class Body>
    auto forCurrentLookup(Body body)
    {
        return [weak = weak_from_this(), lookup = lookup_, body = std::move(body)](auto&&... arguments) {
            auto self = weak.lock();
            if (self && self->lookup_ == lookup) body(*self, arguments...);
        };
    }

    ChannelFinderServices services_;
    std::function<void()> stateChanged_;
    OVLTVProviderProcessState state_ = OVLTVProviderProcessState::NothingLookedUp;
    std::optional<std::string> zipCode_;
    std::optional<std::int64_t> identifier_;
    std::optional<std::vector<OVLTVProvider>> interimList_;
    std::optional<std::vector<OVLTVExtendedDetailTVProvider>> detailedList_;
    std::optional<OVLTVExtendedDetailTVProvider> selected_;
    bool zipCodeTracked_ = false;
    bool formPending_ = false;
    std::uint64_t lookup_ = 0;
};

}  // namespace ovl
