#pragma once

#include <string>

#include "platform/foundation/error.h"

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
    CannotDecodeContentData = -1016,
    SecureConnectionFailed = -1200,
    ServerCertificateUntrusted = -1202,
    CannotWriteToFile = -3003,
};

inline constexpr const char* kURLErrorDomain = "NSURLErrorDomain";
// User-info key of the URL a failed task was made for.
inline constexpr const char* kURLErrorFailingURLStringErrorKey = "NSErrorFailingURLStringKey";

// A transport failure as an error of kURLErrorDomain.
foundation::Error urlError(URLErrorCode code, std::string message, std::string failingURL);
bool isURLError(const foundation::Error& error, URLErrorCode code);
std::string failingURLString(const foundation::Error& error);

// The error code of a libcurl result code.
URLErrorCode urlErrorCodeForCurlCode(int curlCode);

}  // namespace net
