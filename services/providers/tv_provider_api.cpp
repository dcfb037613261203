/*
 * Talks to the provider lookup service over HTTP GET. Each call builds a path and query from
 * encoded values, and one shared sender checks the transport error and status before handing the
 * body to an adapter, which runs the matching XML reader and passes the result to the caller. The
 * same failure callback serves both stages, but a single request reaches only one outcome. The
 * base address comes from shared settings and is read anew for each request.
 */
#include "services/providers/tv_provider_api.h"

#include <regex>

#include "platform/foundation/percent_encoding.h"
#include "platform/net/http_status_text.h"
#include "platform/net/url_session.h"
#include "services/data/data_settings.h"
#include "services/providers/tv_provider_answers.h"

namespace ovl {

namespace {

// Built while the program loads, before any thread runs: compiling a pattern narrows characters
// through the locale's ctype facet, which fills its table unlocked, so two threads compiling at
// once race.
const std::regex allowed(R"(^(https://.*|http://(127\.0\.0\.1|localhost|\[::1\])(:[0-9]+)?(/.*)?)$)",
                         std::regex::icase);
const std::regex address(R"([A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,63})");

using Request = OVLTVProviderAPI::Request;
using BodyHandler = std::function<void(const Request&, const std::vector<std::uint8_t>&)>;

// Escaping everything but unreserved characters keeps a value from ending its own parameter: "a&b"
// travels as "a%26b".
std::string encoded(const std::string& value)
{
    return foundation::percentEncode(value, foundation::AllowedCharacters::Unreserved);
}

// A missing number leaves the parameter in the query with nothing after its equals sign.
std::string encoded(std::optional<std::int64_t> value) { return value ? std::to_string(*value) : std::string(); }

const std::shared_ptr<net::URLSession>& session()
{
    // Created on first use and then shared by all requests; the language makes this initialisation
    // thread-safe.
    static const auto shared = net::URLSession::create(net::URLSessionConfiguration::defaultConfiguration());
    return shared;
}

foundation::Error notXMLDocument()
{
    return foundation::Error::withDescription(OVLTVProviderAPI::errorDomain(), OVLTVProviderAPI::kNotXMLDocumentError,
                                              "The provider service's answer is not an XML document");
}

// Sends a GET of `pathAndQuery`; a 2xx answer goes to `body`, anything else
// to `failure` (when given).
Request send(const std::string& pathAndQuery, BodyHandler body, OVLTVProviderAPI::Failure failure)
{
    // The completion has to pass the request to its callbacks, yet the request exists only once
    // dataTask has returned. The holder bridges that gap: it is captured empty and filled
    // afterwards.
    auto holder = std::make_shared<Request>();
    auto task = session()->dataTask(
        net::URLRequest(OVLTVProviderAPISettings::shared().baseURL + pathAndQuery),
        [holder, body = std::move(body), failure = std::move(failure)](
            const std::vector<std::uint8_t>& data, const std::optional<net::URLResponse>& response,
            const std::optional<foundation::Error>& error) {
            // Moving the request out empties the holder. Were it left filled, task, completion and
            // holder could keep one another alive after the answer.
            const Request request = std::move(*holder);
            if (error) {
                if (failure) failure(request, *error);
                return;
            }
            // Without a response the status counts as 0, which lies outside 200 to 299 and so ends
            // as a failure.
            const long status = response ? response->statusCode : 0;
            if (status < 200 || status > 299) {
                if (failure)
                    failure(request, foundation::Error::withDescription(
                                         OVLTVProviderAPI::errorDomain(), status,
                                         "Request failed: " + net::localizedStringForStatusCode(status) + " (" +
                                             std::to_string(status) + ")"));
                return;
            }
            body(request, data);
        });
    *holder = task;
    // The task starts only after the holder is filled, so the completion cannot find it empty.
    task->resume();
    return task;
}

std::string_view text(const std::vector<std::uint8_t>& data)
{
    // This is a view into the received bytes, not a copy, so a reader must copy whatever it wants
    // to keep.
    return {reinterpret_cast<const char*>(data.data()), data.size()};
}

// Runs `deliver` with what `read` makes of the body, or fails when the body
// is no XML document.
template <typename Reader, typename Deliver>
BodyHandler reading(Reader read, Deliver deliver, OVLTVProviderAPI::Failure failure)
{
    // The callbacks are moved into the returned handler because it runs later, when the answer
    // arrives.
    return [read = std::move(read), deliver = std::move(deliver), failure = std::move(failure)](
               const Request& request, const std::vector<std::uint8_t>& data) {
        auto value = read(text(data));
        if (!value) {
            if (failure) failure(request, notXMLDocument());
            return;
        }
        // Only the outer optional is unwrapped. A well-formed answer lacking the wanted element
        // therefore still goes to the success callback, with an empty value.
        deliver(request, std::move(*value));
    };
}

// Accepts an https address with whatever host, but plain http only for the three loopback hosts.
// After such a host only a port or a path may follow, so a longer name that merely begins with
// "localhost" is refused. Letter case does not matter.
bool isLoopbackOrSecure(const std::string& baseURL)
{
    return std::regex_match(baseURL, allowed);
}

}  // namespace

OVLTVProviderAPISettings& OVLTVProviderAPISettings::shared()
{
    // One mutable instance for the whole program; a changed base address affects requests made
    // afterwards, not those already sent.
    static OVLTVProviderAPISettings settings;
    return settings;
}

// Put together at each call, so it follows the bundle identifier currently in the settings.
std::string OVLTVProviderAPI::errorDomain() { return OVLDataSettings::shared().bundleIdentifier + ".TVProviderAPI"; }

Request OVLTVProviderAPI::getAPIIdentifier(IdentifierSuccess success, Failure failure)
{
    return send("/xml/template/Orvandelyte_GetID.xml?source=xmlfeed",
                reading(tv_provider_answers::serviceIdentifier,
                        [success](const Request& request, std::optional<std::int64_t> identifier) {
                            // Callers may pass no success callback, and the identifier itself may
                            // be absent even on success.
                            if (success) success(request, identifier);
                        },
                        failure),
                failure);
}

Request OVLTVProviderAPI::getAPIProviderList(std::int64_t identifier, const std::string& zipCode,
                                             ProviderListSuccess success, Failure failure)
{
    // The ZIP code is encoded but not checked here; the caller has to validate it.
    return send("/xml/template/Orvandelyte_zip.xml?zip=" + encoded(zipCode) + "&kpiid=" + encoded(identifier),
                reading(tv_provider_answers::providers,
                        [success](const Request& request, const std::vector<OVLTVProvider>& list) {
                            if (success) success(request, list);
                        },
                        failure),
                failure);
}

Request OVLTVProviderAPI::getAPIProviderExtendedDetail(std::int64_t identifier, const OVLTVProvider& provider,
                                                       ProviderDetailSuccess success, Failure failure)
{
    return send("/xml/template/Orvandelyte_ProviderMessage.xml?clientid=" + encoded(provider.clientID) +
                    "&kpiid=" + encoded(identifier),
                reading([name = provider.name](std::string_view body) {
                    return tv_provider_answers::providerMessage(body, name);
                },
                        [success](const Request& request, const std::optional<OVLTVExtendedDetailTVProvider>& detail) {
                            if (success) success(request, detail);
                        },
                        failure),
                failure);
}

bool OVLTVProviderAPI::isValidEmail(const std::string& email)
{
    // The length is tested first, so the pattern runs on at most 254 bytes.
    return email.size() <= 254 && std::regex_match(email, address);
}

Request OVLTVProviderAPI::sendForm(std::int64_t identifier, std::optional<std::int64_t> clientID,
                                   std::optional<std::int64_t> netID, const std::string& firstName,
                                   const std::string& lastName, const std::string& email,
                                   const std::string& comments, FormSuccess success, Failure failure)
{
    // Both checks run before anything is sent. When one fails, the failure callback is called
    // before this function returns, with a null request, and the return value is null too. This
    // first error uses the bare bundle identifier as its domain, the next one errorDomain().
    if (!isValidEmail(email)) {
        if (failure)
            failure(nullptr, foundation::Error::withDescription(OVLDataSettings::shared().bundleIdentifier, -1,
                                                                "Invalid Email Address:" + email));
        return nullptr;
    }
    // The form's name, e-mail address and comments travel in the query, so the base address has to
    // pass this test; the other calls do not make it.
    if (!isLoopbackOrSecure(OVLTVProviderAPISettings::shared().baseURL)) {
        if (failure)
            failure(nullptr, foundation::Error::withDescription(
                                 errorDomain(), kInsecureFormError,
                                 "The provider service's address is not secure; the request was not sent"));
        return nullptr;
    }
    // Client and network numbers may be missing and are then sent as empty parameters.
    return send("/xml/template/Orvandelyte_Request.xml?kpiid=" + encoded(identifier) + "&clientid=" +
                    encoded(clientID) + "&netid=" + encoded(netID) + "&fname=" + encoded(firstName) +
                    "&lname=" + encoded(lastName) + "&email=" + encoded(email) + "&comments=" + encoded(comments) +
                    "&optin1=T&source=xmlfeed",
                reading(tv_provider_answers::requestResult,
                        [success](const Request& request, const std::optional<std::string>& result) {
                            // The result text is passed on uninterpreted, so a 2xx answer reaches
                            // success whatever it says, and the caller must judge it.
                            if (success) success(request, result);
                        },
                        failure),
                failure);
}

}  // namespace ovl
