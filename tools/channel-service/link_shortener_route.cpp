#include "tools/channel-service/link_shortener_route.h"

#include <regex>

#include <httplib.h>

#include "platform/foundation/json.h"
#include "platform/foundation/md5.h"

namespace channel_service {

namespace {

void answer(httplib::Response& response, long code, const std::string& text, foundation::Value data)
{
    response.status = 200;
    response.set_content(
        foundation::writeJson(foundation::Value::dictionary({{"status_code", code}, {"status_txt", text}, {"data", data}})),
        "application/json");
}

}  // namespace

void answerShortenRequest(const httplib::Request& request, httplib::Response& response)
{
    static const std::regex keyForm("[A-Za-z]_[0-9a-f]{32}");
    static const std::regex urlForm("https?://[^\\s]+");
    const std::string login = request.get_param_value("login");
    const std::string key = request.get_param_value("apiKey");
    const std::string longURL = request.get_param_value("longUrl");
    if (login.empty()) return answer(response, 500, "MISSING_ARG_LOGIN", foundation::Value());
    if (!std::regex_match(key, keyForm)) return answer(response, 500, "INVALID_APIKEY", foundation::Value());
    if (!std::regex_match(longURL, urlForm)) return answer(response, 500, "INVALID_URI", foundation::Value());
    const std::string shortURL = std::string(kShortLinkHost) + foundation::md5Hex(longURL).substr(0, 7);
    answer(response, 200, "OK", foundation::Value::dictionary({{"url", shortURL}, {"long_url", longURL}}));
}

}  // namespace channel_service
