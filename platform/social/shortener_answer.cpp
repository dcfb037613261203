/*
 * Reads the shortening service's JSON reply into a short URL or a failure, starting from the HTTP
 * status and letting the reply's own fields replace it.
 */
#include "platform/social/shortener_answer.h"

#include "platform/foundation/json.h"

namespace social {

ShortenerAnswer ShortenerAnswer::read(std::string_view body, long httpStatus)
{
    ShortenerAnswer answer;
    answer.statusCode = httpStatus;
    const auto parsed = foundation::parseJson(body);
    if (!parsed || !parsed.value->isDictionary()) {
        answer.statusText = "the answer is not JSON";
        return answer;
    }
    const auto& fields = *parsed.value;
    if (const auto& code = fields["status_code"]; code.isInteger()) answer.statusCode = static_cast<long>(code.asInteger());
    if (const auto* text = fields["status_txt"].getString()) answer.statusText = *text;
    const auto* url = fields["data"]["url"].getString();
    // The 200 may come from either source: a URL without a status code succeeds over HTTP 200,
    // while a status code of 500 in the body rejects it.
    if (answer.statusCode == 200 && url && !url->empty()) answer.shortURL = *url;
    return answer;
}

}  // namespace social
