#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/net/url_response.h"

namespace net {

// Where a challenge came from: the host that answered 401, its scheme and
// port, the realm and the authentication method it named.
struct ProtectionSpace {
    std::string host;
    int port = 0;
    std::string protocol;              // "http" or "https"
    std::string realm;
    std::string authenticationMethod;  // "Basic" or "Digest"

    bool receivesCredentialSecurely() const { return protocol == "https"; }
};

struct URLCredential {
    std::string user;
    std::string password;
};

// An HTTP 401 answered with a WWW-Authenticate challenge. The failure count
// tells how many credentials this task already offered that were refused.
struct AuthChallenge {
    ProtectionSpace protectionSpace;
    int previousFailureCount = 0;
    URLResponse failureResponse;
};

enum class AuthChallengeDisposition {
    UseCredential,           // retry with the credential
    PerformDefaultHandling,  // no credential: the 401 completes the task like any response
    CancelAuthenticationChallenge,  // the task ends with a cancellation error
};

// Answers a challenge; call it once, now or later, on the main thread.
using AuthChallengeReply = std::function<void(AuthChallengeDisposition, std::optional<URLCredential>)>;

// The challenge a 401 response carries, or nothing when it names no Basic or
// Digest scheme.
std::optional<AuthChallenge> challengeForResponse(const URLResponse& response, int previousFailureCount);

// True for "localhost" and the loopback addresses (127.0.0.0/8, ::1).
bool isLoopbackHost(std::string_view host);

}  // namespace net
