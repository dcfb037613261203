#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/net/http_header.h"

namespace net {

// The last HTTP response of a task, after any redirects it followed.
struct URLResponse {
    std::string url;
    long statusCode = 0;
    HeaderFields headers;
    // From Content-Length; -1 when the response named none.
    std::int64_t expectedContentLength = -1;

    std::optional<std::string> valueForHeaderField(std::string_view name) const { return headerValue(headers, name); }
};

}  // namespace net
