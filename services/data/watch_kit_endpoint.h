#pragma once

#include <memory>
#include <string>

#include "services/data/watch_kit_utilities.h"
#include "platform/net/local_request_server.h"

namespace ovl {

// Where the watch extension's requests come in on this system: a local
// socket, "watch-extension.sock" in the runtime directory (owner-only). Each
// request dictionary goes to OVLWatchKitUtilities on the main thread and its
// reply back to the extension (tools/watch-client speaks for it).
struct OVLWatchKitEndpoint {
    static constexpr const char* kSocketName = "watch-extension.sock";

    static std::string socketPath();
    // Listening until the server is destroyed; null with *error when the
    // socket cannot be set up.
    static std::unique_ptr<net::LocalRequestServer> listen(OVLWatchKitApplication application,
                                                           foundation::Error* error);
};

}  // namespace ovl
