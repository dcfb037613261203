#pragma once

#include <string>

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace channel_service {

inline constexpr const char* kProviderTemplateDirectory = "/xml/template/";
// The identifier the demo provider service issues; any other "kpiid" is refused.
inline constexpr const char* kDemoProviderServiceIdentifier = "4242";

// The demo provider lookup service's XML answers: the service identifier,
// the providers of a ZIP code, a provider's message for the channel and the
// viewer's request form, with invented providers. Returns false for a path
// that is not one of its four templates.
bool answerProviderLookupRequest(const httplib::Request& request, httplib::Response& response);

// The request's query as the request log keeps it: the request form's name,
// address and comments are replaced by "(withheld)".
std::string providerQueryForLog(const std::string& path, const std::string& query);

}  // namespace channel_service
