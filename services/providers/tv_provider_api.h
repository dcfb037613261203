#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/error.h"
#include "platform/net/url_session_task.h"
#include "services/providers/tv_provider.h"

namespace ovl {

// Where the provider lookup service lives. Requests carrying a viewer's name
// and address go only to an https URL or to the loopback host.
struct OVLTVProviderAPISettings {
    std::string baseURL = "https://providers.orvandelyte.example";
    static OVLTVProviderAPISettings& shared();
};

// The user-defaults key under which the finders keep the service identifier.
inline constexpr const char* kOVLTVProviderAPIIdentifierUserDefaultsKey = "kOVLTVProviderAPIIdentifierUserDefaultsKey";

// The client of the provider lookup service: class operations only, no state
// between calls. Each operation is one GET whose XML answer is read with
// XPath; every block runs on the main queue and may be empty. Transport
// errors, HTTP error statuses and bodies that are no XML document fail; an
// answer without the expected elements delivers nothing (or an empty list).
class OVLTVProviderAPI {
public:
    using Request = std::shared_ptr<net::URLSessionTask>;
    using Failure = std::function<void(const Request&, const foundation::Error&)>;
    using IdentifierSuccess = std::function<void(const Request&, std::optional<std::int64_t>)>;
    using ProviderListSuccess = std::function<void(const Request&, const std::vector<OVLTVProvider>&)>;
    using ProviderDetailSuccess =
        std::function<void(const Request&, const std::optional<OVLTVExtendedDetailTVProvider>&)>;
    using ProviderList = std::function<void(const std::vector<OVLTVProvider>&)>;
    using ProviderDetailList = std::function<void(const std::vector<OVLTVExtendedDetailTVProvider>&)>;
    using FormSuccess = std::function<void(const Request&, const std::optional<std::string>&)>;

    // The domain of the client's own errors: an HTTP error status (the code
    // is the status), a body that is no XML document, a form refused before
    // sending it.
    static std::string errorDomain();
    static constexpr std::int64_t kNotXMLDocumentError = -2;
    static constexpr std::int64_t kInsecureFormError = -3;

    static Request getAPIIdentifier(IdentifierSuccess success, Failure failure);
    static Request getAPIProviderList(std::int64_t identifier, const std::string& zipCode,
                                      ProviderListSuccess success, Failure failure);
    static Request getAPIProviderExtendedDetail(std::int64_t identifier, const OVLTVProvider& provider,
                                                ProviderDetailSuccess success, Failure failure);

    // The providers of a ZIP code with their messages: `interimList` gets the
    // plain list (sorted by name) before any message is asked for; `success`
    // once every message has answered, with the detailed providers sorted by
    // name. Providers whose message names no usable provider, or that have no
    // name, are left out. A ZIP code without providers succeeds with an
    // empty list. The first failure cancels the requests still running and
    // is the only one reported; nothing follows it.
    static void getAPIProviderExtendedDetailList(std::int64_t identifier, const std::string& zipCode,
                                                 ProviderDetailList success, ProviderList interimList,
                                                 Failure failure);

    // The whole text is one address: a local part, "@", a domain and a dot
    // with 2 to 63 letters; at most 254 characters.
    static bool isValidEmail(const std::string& email);

    // Sends the viewer's request that the provider carry the channel. An
    // invalid address fails at once, before returning, with no request: code
    // -1 in the domain of the application's bundle identifier.
    static Request sendForm(std::int64_t identifier, std::optional<std::int64_t> clientID,
                            std::optional<std::int64_t> netID, const std::string& firstName,
                            const std::string& lastName, const std::string& email, const std::string& comments,
                            FormSuccess success, Failure failure);
};

}  // namespace ovl
