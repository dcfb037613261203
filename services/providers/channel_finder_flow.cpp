/*
 * Turns a typed or located ZIP code into a list of TV providers, then a verdict on the chosen one
 * and, if wanted, a request form. Both kinds of lookup begin in clearLocation, which raises
 * lookup_; blocks made by forCurrentLookup remember the counter and do nothing once it has moved
 * on. The two routes meet in acceptZipCode, and lookupProviders fetches an identifier first when
 * none is held. A provider has to be chosen from the list before submitRequest can send anything.
 */
#include "services/providers/channel_finder_flow.h"

#include "platform/foundation/log.h"
#include "platform/foundation/main_queue.h"
#include "services/app/analytics_utility.h"
#include "services/providers/channel_finder_texts.h"
#include "services/providers/provider_finder_rules.h"

namespace ovl {

namespace {

constexpr double kFormAnswerDelaySeconds = 0.5;
constexpr std::int64_t kRefusedIdentifierStatus = 403;

std::string finderPageName() { return OVLAnalyticsUtility::pageNameForSectionName("Find", "TV Provider"); }

// Blank text returns early because substr would throw when given npos as its start. For " 90210 "
// the first kept index is 1 and the last is 5, so 5 - 1 + 1 = 5 characters remain.
std::string trimmed(const std::string& text)
{
    constexpr const char* blanks = " \t\r\n\v\f";
    auto first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Only the first place counts, even if a later one has a ZIP code. A device lookup passes no typed
// text.
std::optional<std::string> zipCodeOfFirstPlace(const std::vector<location::Placemark>& places,
                                               const std::optional<std::string>& typed)
{
    if (places.empty()) return std::nullopt;
    return provider_finder::zipCodeOfPlace({places.front().postalCode, places.front().isoCountryCode}, typed);
}

// The domain is tested too, since the same number in another domain is a different error.
bool isRefusedIdentifier(const foundation::Error& error)
{
    return error.domain() == OVLTVProviderAPI::errorDomain() && error.code() == kRefusedIdentifierStatus;
}

}  // namespace

// The constructor is private, so make_shared cannot reach it. Shared ownership is required:
// without it weak_from_this is empty and every guarded answer would be dropped.
std::shared_ptr<OVLChannelFinderFlow> OVLChannelFinderFlow::make(ChannelFinderServices services)
{
    return std::shared_ptr<OVLChannelFinderFlow>(new OVLChannelFinderFlow(std::move(services)));
}

OVLChannelFinderFlow::OVLChannelFinderFlow(ChannelFinderServices services) : services_(std::move(services))
{
    if (services_.storedIdentifier) identifier_ = services_.storedIdentifier();
}

// A detailed list wins even when it is empty. Order is kept and each entry is cut down to its
// plain part, so an index into this copy also fits detailedList_.
std::vector<OVLTVProvider> OVLChannelFinderFlow::providerList() const
{
    if (detailedList_) return {detailedList_->begin(), detailedList_->end()};
    return interimList_.value_or(std::vector<OVLTVProvider>{});
}

void OVLChannelFinderFlow::trackPageView() const
{
    OVLAnalyticsUtility::trackStateForPage(
        finderPageName(), OVLAnalyticsUtility::screenLoadDictionaryWithSectionName("Find", "TV Provider"));
}

// The callback runs before this returns and reads the flow's members, so callers update their data
// first.
void OVLChannelFinderFlow::setState(OVLTVProviderProcessState state)
{
    state_ = state;
    if (stateChanged_) stateChanged_();
}

void OVLChannelFinderFlow::resetProviderInfo()
{
    interimList_.reset();
    detailedList_.reset();
    selected_.reset();
}

// The counter goes up first, so a block of the old lookup does nothing even if stopLocating runs
// it. The identifier is kept for the next lookup.
void OVLChannelFinderFlow::clearLocation()
{
    ++lookup_;
    if (services_.stopLocating) services_.stopLocating();
    resetProviderInfo();
    zipCodeTracked_ = false;
    setState(OVLTVProviderProcessState::NothingLookedUp);
}

void OVLChannelFinderFlow::lookupCurrentLocation(ZipCodeFound found)
{
    clearLocation();
    if (!services_.locationServicesEnabled()) {
        services_.showError(channel_finder_texts::kLocationServicesOff);
        return;
    }
    // The block is made after clearLocation; made earlier, it would hold the old counter and its
    // answer would be dropped.
    services_.locate(forCurrentLookup([found](OVLChannelFinderFlow& self,
                                              const std::optional<location::Location>& device) {
        if (!device) {
            self.services_.showError(channel_finder_texts::kLocationServicesOff);
            return;
        }
        self.services_.reverseGeocode(
            *device, self.forCurrentLookup([found, device](OVLChannelFinderFlow& flow,
                                                           const std::vector<location::Placemark>& places,
                                                           const std::optional<foundation::Error>&) {
                // The geocoder's error is not read: a failure shows as no usable first place.
                auto zipCode = zipCodeOfFirstPlace(places, std::nullopt);
                if (!zipCode) {
                    flow.services_.showError(channel_finder_texts::kLocationNotFound);
                    return;
                }
                flow.acceptZipCode(*zipCode, *device, found);
            }));
    }));
}

// Blanks around the text do not count: " 9021 " trims to 4 characters and is short. lookupZipCode
// does not make this check itself.
bool OVLChannelFinderFlow::isShortZipCode(const std::string& text) { return trimmed(text).size() < 5; }

void OVLChannelFinderFlow::lookupZipCode(const std::string& text, ZipCodeFound found)
{
    clearLocation();
    auto typed = trimmed(text);
    services_.geocode(typed, forCurrentLookup([typed, found](OVLChannelFinderFlow& self,
                                                             const std::vector<location::Placemark>& places,
                                                             const std::optional<foundation::Error>&) {
                          auto zipCode = zipCodeOfFirstPlace(places, typed);
                          if (!zipCode) {
                              self.services_.showError(channel_finder_texts::kLocationNotFound);
                              return;
                          }
                          // The place list cannot be empty here, because an empty list gives no
                          // ZIP code and has already returned.
                          self.acceptZipCode(*zipCode, places.front().location, found);
                      }));
}

void OVLChannelFinderFlow::rejectZipCode(const std::string& message)
{
    services_.showError(message);
    clearLocation();
}

// zipCode_ must be set before lookupProviders reads it. found runs last so that a rejectZipCode
// called from it also cancels the provider lookup just begun; run earlier, the lookup would start
// after the rejection and its answers would count.
void OVLChannelFinderFlow::acceptZipCode(const std::string& zipCode, const location::Location& location,
                                         const ZipCodeFound& found)
{
    zipCode_ = zipCode;
    trackZipCodeChange(zipCode);
    setState(OVLTVProviderProcessState::ZipCodeKnown);
    lookupProviders(false);
    if (found) found(zipCode, location);
}

void OVLChannelFinderFlow::trackZipCodeChange(const std::string& zipCode)
{
    if (zipCodeTracked_) return;
    OVLAnalyticsUtility::trackAction("Enter Zip",
                                     OVLAnalyticsUtility::enterZipDictionaryWithPageName(finderPageName(), zipCode));
    zipCodeTracked_ = true;
}

// Needs zipCode_ to be set. The flag limits the recovery from a refused identifier to one round: a
// first 403 clears the identifier and calls again with true, a new one is fetched, and a second
// 403 goes to the error message instead of looping.
void OVLChannelFinderFlow::lookupProviders(bool identifierRefetched)
{
    if (!identifier_) {
        fetchIdentifier(identifierRefetched);
        return;
    }
    services_.getProviderDetailList(
        *identifier_, *zipCode_,
        forCurrentLookup([](OVLChannelFinderFlow& self, const std::vector<OVLTVExtendedDetailTVProvider>& list) {
            self.detailedList_ = list;
            if (list.empty()) self.services_.showError(channel_finder_texts::kNoProvider);
        }),
        forCurrentLookup([](OVLChannelFinderFlow& self, const std::vector<OVLTVProvider>& list) {
            self.interimList_ = list;
        }),
        forCurrentLookup([identifierRefetched](OVLChannelFinderFlow& self, const OVLTVProviderAPI::Request&,
                                               const foundation::Error& error) {
            if (isRefusedIdentifier(error) && !identifierRefetched) {
                self.identifier_.reset();
                if (self.services_.storeIdentifier) self.services_.storeIdentifier(std::nullopt);
                self.lookupProviders(true);
                return;
            }
            foundation::log("Error obtaining TV Provider information - " + error.description());
            self.services_.showError(channel_finder_texts::kProvidersFailed);
        }));
}

void OVLChannelFinderFlow::fetchIdentifier(bool identifierRefetched)
{
    auto failed = [](OVLChannelFinderFlow& self, const std::optional<foundation::Error>& error) {
        foundation::log(error ? "Error obtaining TV Provider API identifier - " + error->description()
                              : std::string("Unspecified error obtaining TV Provider API identifier"));
        self.services_.showError(channel_finder_texts::kIdentifierFailed);
    };
    services_.getIdentifier(
        forCurrentLookup([failed, identifierRefetched](OVLChannelFinderFlow& self, const OVLTVProviderAPI::Request&,
                                                       std::optional<std::int64_t> identifier) {
            // An answer without an identifier has to end here: lookupProviders would find none and
            // ask again without end.
            if (!identifier) {
                failed(self, std::nullopt);
                return;
            }
            self.identifier_ = identifier;
            if (self.services_.storeIdentifier) self.services_.storeIdentifier(identifier);
            self.lookupProviders(identifierRefetched);
        }),
        forCurrentLookup([failed](OVLChannelFinderFlow& self, const OVLTVProviderAPI::Request&,
                                  const foundation::Error& error) { failed(self, error); }));
}

bool OVLChannelFinderFlow::openProviderList()
{
    if (providerList().empty()) return false;
    // Cleared before setState, so the owner's callback no longer sees the old choice.
    selected_.reset();
    setState(OVLTVProviderProcessState::ZipCodeKnown);
    return true;
}

void OVLChannelFinderFlow::chooseProvider(std::size_t index)
{
    auto list = providerList();
    if (index >= list.size()) return;
    if (detailedList_) {
        selected_ = (*detailedList_)[index];
        decideAvailability(*selected_);
        return;
    }
    // With only the plain list, the choice holds just the plain fields until its details replace
    // it; the state does not change before then.
    OVLTVExtendedDetailTVProvider chosen;
    static_cast<OVLTVProvider&>(chosen) = list[index];
    selected_ = chosen;
    lookupDetails(list[index]);
}

void OVLChannelFinderFlow::lookupDetails(const OVLTVProvider& provider)
{
    // Picking another provider does not raise lookup_, so the choice is compared as well. If A is
    // picked and then B, A's late details or error are ignored; the same holds after
    // openProviderList clears the choice.
    auto stillChosen = [provider](const OVLChannelFinderFlow& self) {
        return self.selected_ && self.selected_->clientID == provider.clientID && self.selected_->name == provider.name;
    };
    services_.getProviderDetail(
        *identifier_, provider,
        forCurrentLookup([stillChosen](OVLChannelFinderFlow& self, const OVLTVProviderAPI::Request&,
                                       const std::optional<OVLTVExtendedDetailTVProvider>& details) {
            if (!stillChosen(self)) return;
            if (!details) {
                self.services_.showError(channel_finder_texts::kDetailsFailed);
                return;
            }
            self.selected_ = details;
            self.decideAvailability(*details);
        }),
        forCurrentLookup([stillChosen](OVLChannelFinderFlow& self, const OVLTVProviderAPI::Request&,
                                       const foundation::Error&) {
            if (stillChosen(self)) self.services_.showError(channel_finder_texts::kDetailsFailed);
        }));
}

// The argument may refer into selected_, which the owner's callback can clear, so it is not used
// after setState.
void OVLChannelFinderFlow::decideAvailability(const OVLTVExtendedDetailTVProvider& provider)
{
    bool available = provider_finder::carriesChannel(provider);
    OVLAnalyticsUtility::trackAction("Choose Provider", OVLAnalyticsUtility::chooseProviderDictionaryWithPageName(
                                                            finderPageName(), provider.name, available));
    setState(available ? OVLTVProviderProcessState::ChannelAvailable
                       : OVLTVProviderProcessState::ChannelNotAvailable);
}

bool OVLChannelFinderFlow::submitRequest(const std::string& firstName, const std::string& lastName,
                                         const std::string& email, const std::string& comments)
{
    if (formPending_) return false;
    if (auto error = provider_finder::requestFormError(firstName, lastName, email)) {
        services_.showError(*error);
        return false;
    }
    if (!selected_ || !identifier_) return false;
    // Set before sending: if the answer came during the call, setting it afterwards would leave
    // the form pending for good.
    formPending_ = true;
    // Uses a plain weak pointer rather than forCurrentLookup, because the answer must clear
    // formPending_ even after a new lookup; otherwise no further form could be sent. The flag
    // falls when the answer arrives, the message follows half a second later, and the flow is
    // locked again then because it may have gone meanwhile.
    auto later = [weak = weak_from_this()](void (*show)(OVLChannelFinderFlow&)) {
        auto self = weak.lock();
        if (!self) return;
        self->formPending_ = false;
        foundation::MainQueue::after(kFormAnswerDelaySeconds, [weak, show] {
            if (auto flow = weak.lock()) show(*flow);
        });
    };
    services_.sendForm(
        *identifier_, selected_->clientID, selected_->netID, firstName, lastName, email,
        provider_finder::commentsToSend(comments),
        [later](const OVLTVProviderAPI::Request&, const std::optional<std::string>&) {
            later([](OVLChannelFinderFlow& self) { self.services_.showSuccess(channel_finder_texts::kRequestSent); });
        },
        [later](const OVLTVProviderAPI::Request&, const foundation::Error& error) {
            // The error's text may hold the viewer's address: only its kind is logged.
            foundation::log("Error submitting channel provider request - " + error.domain() + " " +
                            std::to_string(error.code()));
            later([](OVLChannelFinderFlow& self) { self.services_.showError(channel_finder_texts::kRequestFailed); });
        });
    return true;
}

}  // namespace ovl
