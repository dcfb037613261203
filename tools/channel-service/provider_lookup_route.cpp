/*
 * Answers a small XML lookup from fixed tables of providers grouped by ZIP code. A path under the
 * template directory is matched by file name: one template gives out the service identifier, and
 * the other three must send it back as "kpiid" before they list a ZIP code's providers, describe
 * one provider or acknowledge a request form. The last two find their provider by client ID across
 * the ZIP codes. A separate function rewrites the form's query for the request log. The tables are
 * constant and nothing is kept between requests.
 */
#include "tools/channel-service/provider_lookup_route.h"

#include <httplib.h>

#include <iostream>
#include <span>
#include <sstream>

namespace channel_service {

namespace {

struct DemoProvider {
    int clientID;
    // May be empty: the message then says "This provider" and the log "(unnamed provider)", while
    // the list sends an empty name element.
    const char* name;
    const char* phone;
    const char* channel;  // empty: the provider does not carry the channel
};

struct DemoZipCode {
    const char* zip;
    // Views one of the static arrays below, so a provider pointer taken from it stays valid for
    // the life of the program.
    std::span<const DemoProvider> providers;
};

constexpr DemoProvider kNewYork[] = {
    {1101, "Hudson Valley Fiber", "1-800-555-0110", "214"},
    {1102, "Empire Cable & Internet", "1-800-555-0120", ""},
    {1103, "Liberty Satellite TV", "1-800-555-0130", "389"},
};
constexpr DemoProvider kAtlanta[] = {{1201, "Peachtree Cable", "1-800-555-0140", "112"}};
constexpr DemoProvider kChicago[] = {{1301, "Lakeshore Broadband", "1-800-555-0150", ""}};
constexpr DemoProvider kSanFrancisco[] = {
    {1401, "Golden Gate Fiber", "1-800-555-0160", ""},
    {1402, "Bayview Cable", "1-800-555-0170", "57"},
};
constexpr DemoProvider kDenver[] = {
    {1501, "Front Range Cable", "1-800-555-0180", "143"},
    {1502, "", "1-800-555-0190", "143"},
};

constexpr DemoZipCode kZipCodes[] = {
    {"10001", kNewYork}, {"30301", kAtlanta}, {"60601", kChicago}, {"94105", kSanFrancisco}, {"80202", kDenver},
};

// Query keys whose values the log withholds; a new personal field of the form must be added here
// or its value is logged.
constexpr const char* kPersonalFields[] = {"fname", "lname", "email", "comments"};

// Works through the original text once, so the ampersands it adds are not escaped again.
std::string escaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// Compares as text, so an empty, padded or non-numeric ID finds nothing instead of failing. The
// first match wins, which is why client IDs must be unique across the ZIP codes.
const DemoProvider* providerWithClientID(const std::string& clientID)
{
    for (const auto& zip : kZipCodes)
        for (const auto& provider : zip.providers)
            if (std::to_string(provider.clientID) == clientID) return &provider;
    return nullptr;
}

void answerXML(httplib::Response& response, int status, const std::string& body)
{
    response.status = status;
    response.set_content("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + body, "text/xml");
}

// A ZIP code outside the table gives an empty zipinfo element, not an error.
std::string providerList(const std::string& zip)
{
    std::string body = "<zipinfo>";
    for (const auto& entry : kZipCodes) {
        if (zip != entry.zip) continue;
        for (const auto& provider : entry.providers)
            body += "<provider><clientid>" + std::to_string(provider.clientID) + "</clientid><name>" +
                    escaped(provider.name) + "</name></provider>";
    }
    return body + "</zipinfo>";
}

std::string providerMessage(const DemoProvider& provider)
{
    const std::string name = *provider.name ? provider.name : "This provider";
    // An empty channel changes the message and the heading, and sd_channel is then sent empty.
    const bool carries = *provider.channel != '\0';
    const std::string message =
        carries ? "Great news! " + name + " carries the Orvandelyte Channel."
                : name + " does not carry the Orvandelyte Channel yet. Ask them to add it with the form below.";
    // The sd_netid is derived from the client ID: 1101 gives 6101.
    return "<providermessage><clientinfo><clientid>" + std::to_string(provider.clientID) +
           "</clientid><provider_phone>" + provider.phone + "</provider_phone><sd_netid>" +
           std::to_string(5000 + provider.clientID) + "</sd_netid><sd_affiliate>Orvandelyte Channel</sd_affiliate>" +
           "<sd_channel>" + provider.channel + "</sd_channel><sd_heading>" +
           (carries ? "Available" : "Not yet available") + "</sd_heading><sd_message>" + escaped(message) +
           "</sd_message></clientinfo></providermessage>";
}

}  // namespace

// True means the response is filled in, refusals included; false leaves it untouched, so the
// caller can try other routes.
bool answerProviderLookupRequest(const httplib::Request& request, httplib::Response& response)
{
    const std::string& path = request.path;
    if (path.rfind(kProviderTemplateDirectory, 0) != 0) return false;
    const std::string name = path.substr(std::string(kProviderTemplateDirectory).size());
    // Answered before the kpiid check, because this is where a client learns the identifier.
    if (name == "Orvandelyte_GetID.xml") {
        answerXML(response, 200, std::string("<kpi><kpiid>") + kDemoProviderServiceIdentifier + "</kpiid></kpi>");
        return true;
    }
    const bool known = name == "Orvandelyte_zip.xml" || name == "Orvandelyte_ProviderMessage.xml" ||
                       name == "Orvandelyte_Request.xml";
    if (!known) return false;
    // A missing parameter reads as an empty string and is refused in the same way.
    if (request.get_param_value("kpiid") != kDemoProviderServiceIdentifier) {
        answerXML(response, 403, "<error>unknown kpiid</error>");
        return true;
    }
    if (name == "Orvandelyte_zip.xml") {
        answerXML(response, 200, providerList(request.get_param_value("zip")));
        return true;
    }
    const auto* provider = providerWithClientID(request.get_param_value("clientid"));
    if (name == "Orvandelyte_ProviderMessage.xml") {
        // An unknown client ID still gets status 200, with an empty element.
        answerXML(response, 200, provider ? providerMessage(*provider) : "<providermessage/>");
        return true;
    }
    if (!provider) {
        answerXML(response, 200, "<xml><request><result>Unknown provider</result></request></xml>");
        return true;
    }
    // Of the comments only the length is logged, not the text. The form is not stored or passed on
    // before Success is answered.
    std::cerr << "provider request form for " << (*provider->name ? provider->name : "(unnamed provider)")
              << " (clientid " << provider->clientID << "), comments of "
              << request.get_param_value("comments").size() << " bytes" << std::endl;
    answerXML(response, 200, "<xml><request><result>Success</result></request></xml>");
    return true;
}

std::string providerQueryForLog(const std::string& path, const std::string& query)
{
    if (path != std::string(kProviderTemplateDirectory) + "Orvandelyte_Request.xml") return query;
    std::string kept;
    std::istringstream items(query);
    // Rebuilds the query item by item, in order: "fname=Ann&zip=10001" becomes
    // "fname=(withheld)&zip=10001". An item without "=" is its own key.
    for (std::string item; std::getline(items, item, '&');) {
        const std::string key = item.substr(0, item.find('='));
        bool personal = false;
        for (const char* field : kPersonalFields) personal = personal || key == field;
        if (!kept.empty()) kept += '&';
        kept += personal ? key + "=(withheld)" : item;
    }
    return kept;
}

}  // namespace channel_service
