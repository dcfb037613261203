/*
 * Answers a shortening request from its query parameters alone: three checks run in order, the
 * first that fails names the reason, and a request that passes gets a link computed from its long
 * URL. No link is stored.
 */
#include "tools/channel-service/link_shortener_route.h"

#include <algorithm>
#include <cctype>

#include <httplib.h>

#include "platform/foundation/json.h"
#include "platform/foundation/md5.h"

namespace channel_service {

namespace {

// The HTTP status stays 200 even for a refusal; the caller finds the outcome in "status_code" of
// the JSON body.
void answer(httplib::Response& response, long code, const std::string& text, foundation::Value data)
{
    response.status = 200;
    response.set_content(
        foundation::writeJson(foundation::Value::dictionary({{"status_code", code}, {"status_txt", text}, {"data", data}})),
        "application/json");
}

// A letter, "_" and 32 lower-case hexadecimal digits.
bool isKey(const std::string& key)
{
    return key.size() == 34 && std::isalpha(static_cast<unsigned char>(key[0])) && key[1] == '_' &&
           std::all_of(key.begin() + 2, key.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f'); });
}

bool isWebAddress(const std::string& url)
{
    const std::size_t start = url.rfind("https://", 0) == 0 ? 8 : url.rfind("http://", 0) == 0 ? 7 : 0;
    return start > 0 && url.size() > start &&
           std::none_of(url.begin(), url.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

}  // namespace

void answerShortenRequest(const httplib::Request& request, httplib::Response& response)
{
    const std::string login = request.get_param_value("login");
    const std::string key = request.get_param_value("apiKey");
    const std::string longURL = request.get_param_value("longUrl");
    if (login.empty()) return answer(response, 500, "MISSING_ARG_LOGIN", foundation::Value());
    if (!isKey(key)) return answer(response, 500, "INVALID_APIKEY", foundation::Value());
    if (!isWebAddress(longURL)) return answer(response, 500, "INVALID_URI", foundation::Value());
    // Hashing makes the link repeatable: the same long URL gives the same seven hexadecimal digits
    // on every call.
    const std::string shortURL = std::string(kShortLinkHost) + foundation::md5Hex(longURL).substr(0, 7);
    answer(response, 200, "OK", foundation::Value::dictionary({{"url", shortURL}, {"long_url", longURL}}));
}

}  // namespace channel_service
