#pragma once

#include <string>

#include "platform/net/http_header.h"

namespace net {

struct URLRequest {
    std::string url;
    std::string method = "GET";
    HeaderFields headers;
    // Longest wait for the next byte; 0 takes the session's value.
    double timeoutInterval = 0;

    URLRequest() = default;
    explicit URLRequest(std::string u) : url(std::move(u)) {}
    void setValue(std::string value, std::string field) { headers.emplace_back(std::move(field), std::move(value)); }
};

}  // namespace net
