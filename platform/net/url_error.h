#pragma once

#include <string>

namespace net {

// Transport failures of URL tasks. HTTP statuses are no errors: a task that
// got any response completes normally and the caller checks the status.
enum class URLErrorCode : int {
    Unknown = -1,
    Cancelled = -999,
    BadURL = -1000,
    TimedOut = -1001,
    UnsupportedURL = -1002,
    CannotFindHost = -1003,
    CannotConnectToHost = -1004,
    NetworkConnectionLost = -1005,
    HTTPTooManyRedirects = -1007,
    BadServerResponse = -1011,
    SecureConnectionFailed = -1200,
    ServerCertificateUntrusted = -1202,
    CannotWriteToFile = -3003,
};

inline constexpr const char* kURLErrorDomain = "NSURLErrorDomain";

struct URLError {
    URLErrorCode code = URLErrorCode::Unknown;
    std::string message;     // what went wrong, for logs and alerts
    std::string failingURL;  // the task's original URL

    int codeValue() const { return static_cast<int>(code); }
};

// The error code of a libcurl result code.
URLErrorCode urlErrorCodeForCurlCode(int curlCode);

}  // namespace net
