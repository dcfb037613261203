/*
 * Builds and reads errors of kURLErrorDomain and maps libcurl results to their codes. urlError
 * stores the failing URL under the key that failingURLString looks up again.
 */
#include "platform/net/url_error.h"

#include <curl/curl.h>

namespace net {

foundation::Error urlError(URLErrorCode code, std::string message, std::string failingURL)
{
    return foundation::Error(kURLErrorDomain, static_cast<int>(code),
                             foundation::Dictionary{{foundation::kLocalizedDescriptionKey, std::move(message)},
                                                    {kURLErrorFailingURLStringErrorKey, std::move(failingURL)}});
}

bool isURLError(const foundation::Error& error, URLErrorCode code)
{
    // Both must match, as the same number can mean something else in another domain.
    return error.domain() == kURLErrorDomain && error.code() == static_cast<int>(code);
}

std::string failingURLString(const foundation::Error& error)
{
    auto found = error.userInfo().find(kURLErrorFailingURLStringErrorKey);
    // Any error may be passed: one without the key, or with a value that is no string, gives an
    // empty string.
    if (found == error.userInfo().end() || !found->second.isString()) return {};
    return found->second.asString();
}

URLErrorCode urlErrorCodeForCurlCode(int curlCode)
{
    // The header takes a plain int, so its users need no curl include.
    switch (static_cast<CURLcode>(curlCode)) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return URLErrorCode::CannotFindHost;
    case CURLE_COULDNT_CONNECT:
        return URLErrorCode::CannotConnectToHost;
    case CURLE_OPERATION_TIMEDOUT:
        return URLErrorCode::TimedOut;
    // A body cut short, a failed read or send and an empty reply all count as a lost connection.
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
        return URLErrorCode::NetworkConnectionLost;
    case CURLE_TOO_MANY_REDIRECTS:
        return URLErrorCode::HTTPTooManyRedirects;
    case CURLE_URL_MALFORMAT:
        return URLErrorCode::BadURL;
    case CURLE_UNSUPPORTED_PROTOCOL:
        return URLErrorCode::UnsupportedURL;
    case CURLE_PEER_FAILED_VERIFICATION:
        return URLErrorCode::ServerCertificateUntrusted;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
        return URLErrorCode::SecureConnectionFailed;
    // Concerns received data that could not be stored locally, not the connection.
    case CURLE_WRITE_ERROR:
        return URLErrorCode::CannotWriteToFile;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
        return URLErrorCode::BadServerResponse;
    // Every code not listed above, CURLE_OK included, ends here.
    default:
        return URLErrorCode::Unknown;
    }
}

}  // namespace net
