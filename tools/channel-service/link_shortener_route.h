#pragma once

#include <string>

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace channel_service {

inline constexpr const char* kLinkShortenerPath = "/shortener/v3/shorten";
inline constexpr const char* kShortLinkHost = "https://ovl.to/";

// The demo link-shortening service: "?login=&apiKey=&longUrl=&format=json"
// answers {"status_code": 200, "status_txt": "OK", "data": {"url", "long_url"}}
// with a short link made from the long one; a missing login, a key not of
// the form letter, "_", 32 lower-case hexadecimal digits, or a long URL that
// is no http or https address answers status code 500 with the reason.
void answerShortenRequest(const httplib::Request& request, httplib::Response& response);

}  // namespace channel_service
