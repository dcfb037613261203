#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace social {

// What the link-shortening service answered: {"status_code", "status_txt",
// "data": {"url"}}. The short URL when the status code is 200 and the URL a
// text that is not empty; otherwise the failure's code (the answer's status
// code when it is an integer, else the HTTP status) and text.
struct ShortenerAnswer {
    std::optional<std::string> shortURL;
    long statusCode = 0;
    std::string statusText;

    static ShortenerAnswer read(std::string_view body, long httpStatus);
};

}  // namespace social
