#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/http_header.h"

namespace net {

// How a transfer authenticates when the session answered a challenge.
struct TransferCredential {
    enum class Scheme { Basic, Digest };
    std::string user;
    std::string password;
    Scheme scheme = Scheme::Basic;
};

// One HTTP exchange as the curl worker runs it: redirects followed (http and
// https only), TLS peers always verified.
struct TransferSpec {
    std::string url;
    std::string method = "GET";
    HeaderFields headers;
    std::optional<TransferCredential> credential;
    // Longest time without any received byte (also the connect limit), and
    // longest time for the whole transfer; 0 or less means no limit.
    double idleTimeoutSeconds = 60;
    double totalTimeoutSeconds = 0;
    // Empty: the body is kept in memory. Otherwise the body is written to this
    // file, which the transfer creates.
    std::filesystem::path bodyFile;
};

struct TransferProgress {
    std::int64_t received = 0;
    std::int64_t expected = -1;  // -1: the response named no length
};

struct TransferResult {
    enum class Outcome { Completed, Cancelled, TimedOut, Failed };
    Outcome outcome = Outcome::Failed;
    int curlCode = 0;              // the libcurl result code when the transfer failed
    std::string message;           // libcurl's explanation of a failure
    long statusCode = 0;           // of the last response; 0 when none arrived
    std::string effectiveUrl;      // where the last response came from, after redirects
    HeaderFields responseHeaders;  // of the last response
    std::vector<std::uint8_t> body;  // in-memory transfers only
    TransferProgress progress;
};

using ProgressHandler = std::function<void(const TransferProgress&)>;
using CompletionHandler = std::function<void(TransferResult)>;

}  // namespace net
