// The link-shortening service's answer: a short URL is given only with
// status 200 and is never empty; a failure keeps the answer's integer
// status code (the HTTP status when there is none, or no JSON object); the
// answer read again from its own JSON text says the same; and the answer a
// service would write for the short URL (or for the failure) reads back as it.
#include "fuzz/fuzz_input.h"
#include "platform/foundation/json.h"
#include "platform/social/shortener_answer.h"

using ovl_fuzz::require;
using foundation::Value;
using social::ShortenerAnswer;

namespace {

bool same(const ShortenerAnswer& a, const ShortenerAnswer& b)
{
    return a.shortURL == b.shortURL && a.statusCode == b.statusCode && a.statusText == b.statusText;
}

}  // namespace

// Byte 0 picks the HTTP status; the rest is the body.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    constexpr long statuses[] = {200, 0, 404, 500};
    const long httpStatus = statuses[data[0] % 4];
    const auto body = ovl_fuzz::text(data + 1, size - 1);
    const auto answer = ShortenerAnswer::read(body, httpStatus);
    const auto parsed = foundation::parseJson(body);
    const bool object = parsed && parsed.value->isDictionary();
    if (answer.shortURL) require(object && !answer.shortURL->empty() && answer.statusCode == 200);
    if (!object) require(!answer.shortURL && answer.statusCode == httpStatus);
    if (object) {
        const auto& code = (*parsed.value)["status_code"];
        require(answer.statusCode == (code.isInteger() ? code.asInteger() : httpStatus));
        require(same(ShortenerAnswer::read(foundation::writeJson(*parsed.value), httpStatus), answer));
    }
    const Value written = answer.shortURL
                              ? Value::dictionary({{"status_code", 200},
                                                   {"status_txt", answer.statusText},
                                                   {"data", Value::dictionary({{"url", *answer.shortURL}})}})
                              : Value::dictionary({{"status_code", static_cast<long long>(answer.statusCode)},
                                                   {"status_txt", answer.statusText}});
    const auto again = ShortenerAnswer::read(foundation::writeJson(written), 0);
    require(again.shortURL == answer.shortURL && again.statusText == answer.statusText &&
            again.statusCode == answer.statusCode);
    return 0;
}
