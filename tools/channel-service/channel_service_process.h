#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/foundation/value.h"

namespace channel_service {

// Test support: runs the channel-service executable as a child process on a
// free loopback port and stops it, by its own process id, when destroyed.
// The executable is found through OVL_BIN_DIR, which every test gets from
// ovl_test. Tests that use this class build the executable with
// `add_dependencies(<tests> channel-service)`.
class ChannelServiceProcess {
public:
    // `flags` are extra switches, as in {"--user", "u", "--password", "p"}.
    // Throws std::runtime_error when the service does not start within 30 s.
    explicit ChannelServiceProcess(const std::vector<std::string>& flags = {});
    ~ChannelServiceProcess();
    ChannelServiceProcess(const ChannelServiceProcess&) = delete;
    ChannelServiceProcess& operator=(const ChannelServiceProcess&) = delete;

    pid_t pid() const { return pid_; }
    int port() const { return port_; }
    const std::string& address() const { return address_; }
    // "http://127.0.0.1:PORT"
    std::string baseURL() const;
    // The phone feed dictionary's URL (the tablet idiom's number with `tabletIdiom`).
    std::string dictionaryURL(bool tabletIdiom = false) const;

    // Sends control commands (an object or an array of them, see
    // docs/architecture.md); throws std::runtime_error unless the service
    // answers 200.
    void control(const foundation::Value& commands) const;
    // GET of a control path such as "/_control/requests", parsed.
    foundation::Value controlQuery(const std::string& path) const;

    // The executable: $OVL_BIN_DIR/channel-service.
    static std::string executablePath();

private:
    pid_t pid_ = -1;
    int port_ = 0;
    std::string address_;
};

}  // namespace channel_service
