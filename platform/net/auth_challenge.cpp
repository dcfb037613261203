/*
 * Turns a 401 response into a challenge the caller can answer, and tells whether a host name means
 * this machine. challengeForResponse checks status, header and scheme first, then takes host, port
 * and protocol from the response's URL through libcurl's URL parser and the realm from the header
 * text. Nothing here keeps state, and a step that fails gives an empty optional rather than a
 * half-filled challenge.
 */
#include "platform/net/auth_challenge.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace net {

namespace {

std::string lowercase(std::string_view text)
{
    std::string out(text);
    std::ranges::transform(out, out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The quoted or bare value of `realm=` in a challenge's parameters.
std::string realmOf(std::string_view parameters)
{
    // The search runs on a lowercased copy of equal length, so the offset also fits the original,
    // whose realm keeps its case.
    const std::string lower = lowercase(parameters);
    auto at = lower.find("realm=");
    if (at == std::string::npos) return {};
    std::string_view rest = parameters.substr(at + 6);
    if (!rest.empty() && rest.front() == '"') {
        rest.remove_prefix(1);
        // Without a closing quote, find gives npos and the whole rest becomes the realm.
        return std::string(rest.substr(0, rest.find('"')));
    }
    return std::string(rest.substr(0, rest.find_first_of(", ")));
}

struct UrlParts {
    std::string scheme;
    std::string host;
    int port = 0;
};

std::optional<UrlParts> partsOf(const std::string& url)
{
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> handle(curl_url(), &curl_url_cleanup);
    if (!handle || curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return std::nullopt;
    UrlParts parts;
    auto read = [&](CURLUPart part, unsigned flags) {
        char* value = nullptr;
        std::string out;
        if (curl_url_get(handle.get(), part, &value, flags) == CURLUE_OK && value) out = value;
        curl_free(value);
        return out;
    };
    parts.scheme = lowercase(read(CURLUPART_SCHEME, 0));
    parts.host = read(CURLUPART_HOST, 0);
    // The flag fills in the scheme's default, so an https URL that names no port gives 443.
    const std::string port = read(CURLUPART_PORT, CURLU_DEFAULT_PORT);
    parts.port = port.empty() ? 0 : std::stoi(port);
    return parts;
}

}  // namespace

std::optional<AuthChallenge> challengeForResponse(const URLResponse& response, int previousFailureCount)
{
    if (response.statusCode != 401) return std::nullopt;
    const auto header = response.valueForHeaderField("WWW-Authenticate");
    if (!header) return std::nullopt;
    const std::string lower = lowercase(*header);
    std::string method;
    if (lower.starts_with("basic")) method = "Basic";
    else if (lower.starts_with("digest")) method = "Digest";
    else return std::nullopt;
    const auto parts = partsOf(response.url);
    if (!parts) return std::nullopt;

    AuthChallenge challenge;
    challenge.protectionSpace.host = parts->host;
    challenge.protectionSpace.port = parts->port;
    challenge.protectionSpace.protocol = parts->scheme;
    challenge.protectionSpace.realm = realmOf(std::string_view(*header).substr(method.size()));
    challenge.protectionSpace.authenticationMethod = method;
    challenge.previousFailureCount = previousFailureCount;
    challenge.failureResponse = response;
    return challenge;
}

bool isLoopbackHost(std::string_view host)
{
    std::string name = lowercase(host);
    // A URL's host part writes IPv6 in brackets: [::1] becomes ::1.
    if (name.size() >= 2 && name.front() == '[' && name.back() == ']') name = name.substr(1, name.size() - 2);
    if (name == "localhost" || name == "::1") return true;
    // 127.x.y.z written as a dotted quad.
    if (!name.starts_with("127.")) return false;
    int dots = 0;
    // A letter rejects the name, so 127.0.0.1.example is not loopback despite its start; 127.1
    // gets through the loop but has one dot and fails the count.
    for (char c : name) {
        if (c == '.') ++dots;
        else if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return dots == 3;
}

}  // namespace net
