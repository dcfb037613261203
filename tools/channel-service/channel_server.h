#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tools/channel-service/catalogue.h"
#include "tools/channel-service/fault_rules.h"

namespace channel_service {

struct ServerOptions {
    std::string bindAddress = "127.0.0.1";  // a loopback address (127.0.0.0/8) only
    int port = 0;                           // 0: any free port
    // HTTP Basic credentials required for the feeds and endpoints; off when the user is empty.
    std::string user;
    std::string password;
    std::string minimumVersion = "1.0";
    std::vector<FaultRule> faults;
    CatalogueOptions catalogue;
    bool verbose = false;  // one line on standard error per request
    // Folder of the demo movies (see VideoLibrary); empty: the default folder.
    std::string videoDirectory;
};

// The demo channel web service over cpp-httplib: the feed dictionary and
// feeds, the airings and gallery endpoints, the pictures and the control
// endpoint. The endpoints and the control API are listed in docs/architecture.md.
class ChannelServer {
public:
    explicit ChannelServer(ServerOptions options);
    ~ChannelServer();
    ChannelServer(const ChannelServer&) = delete;
    ChannelServer& operator=(const ChannelServer&) = delete;

    // Binds the listening socket and builds the catalogue for the address;
    // answers the port. Throws std::runtime_error when the address is not
    // loopback or cannot be bound.
    int bind();
    const std::string& baseURL() const;
    // Serves until stop() is called (from any thread).
    void run();
    void stop();

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace channel_service
