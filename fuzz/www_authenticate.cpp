// The WWW-Authenticate parser: a 401 from any URL with any challenge header
// (the fields are the URL and the header). A challenge names Basic or
// Digest, the answering host and a port within 0..65535; a response that is
// no 401 or names no such scheme gives none.
#include "fuzz/fuzz_input.h"
#include "platform/net/auth_challenge.h"

using ovl_fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto parts = ovl_fuzz::fields(ovl_fuzz::text(data, size));
    net::URLResponse response;
    response.url = parts[0];
    response.statusCode = 401;
    if (parts.size() > 1) response.headers.push_back({"WWW-Authenticate", parts[1]});
    const auto challenge = net::challengeForResponse(response, 0);
    if (challenge) {
        const auto& space = challenge->protectionSpace;
        require(space.authenticationMethod == "Basic" || space.authenticationMethod == "Digest");
        require(space.port >= 0 && space.port <= 65535);
        require(parts.size() > 1);
    }
    response.statusCode = 200;
    require(!net::challengeForResponse(response, 0));
    return 0;
}
