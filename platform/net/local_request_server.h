#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/foundation/error.h"
#include "platform/foundation/value.h"

namespace net {

inline constexpr const char* kLocalRequestErrorDomain = "net.LocalRequest";

// Requests from another process of the same user through a Unix domain
// socket: the client writes one JSON object on one line, the server hands it
// to its handler on the main queue and writes the handler's reply as one
// JSON line, then closes the connection. Connections are read side by side:
// a peer that is slow to send its line holds up nobody else; it is dropped
// when its time runs out, and when maximumPendingConnections lines are
// still coming in, the longest-waiting peer makes room for a new one. The socket lies in a directory only
// its owner may enter (created 0700, refused when it belongs to someone else
// or others can enter it); the socket itself is 0600, and a peer of another
// user is turned away.
class LocalRequestServer {
public:
    // Sends the reply; only the first call of a request counts, later ones
    // are dropped. Callable from any thread.
    using Reply = std::function<void(const foundation::Value& reply)>;
    using Handler = std::function<void(const foundation::Value& request, Reply reply)>;

    // Largest request line accepted; a longer one closes the connection.
    static constexpr std::size_t maximumRequestBytes = 1 << 20;
    // Most connections whose request line is still coming in.
    static constexpr std::size_t maximumPendingConnections = 32;

    // Listens at the path; null with *error when the directory or the socket
    // cannot be set up. A peer has requestSeconds to send its line.
    static std::unique_ptr<LocalRequestServer> listen(const std::string& socketPath, Handler handler,
                                                      foundation::Error* error, double requestSeconds = 5.0);
    // Stops listening, drops open connections and removes the socket file.
    ~LocalRequestServer();
    LocalRequestServer(const LocalRequestServer&) = delete;
    LocalRequestServer& operator=(const LocalRequestServer&) = delete;

    const std::string& socketPath() const { return path_; }

    // Creates the directory 0700 when missing and checks that the current
    // user owns it and nobody else may enter it.
    static bool preparePrivateDirectory(const std::string& directory, foundation::Error* error);

private:
    struct State;
    LocalRequestServer(std::string path, int listener, Handler handler, double requestSeconds);
    static void acceptLoop(std::shared_ptr<State> state);

    std::string path_;
    std::shared_ptr<State> state_;
    std::thread thread_;
};

// The client side: sends the request and waits at most `timeout` seconds for
// the reply. Nothing, with *error, when there is no server, the peer is not
// ours, or the reply does not come or is no JSON object.
std::optional<foundation::Value> sendLocalRequest(const std::string& socketPath, const foundation::Value& request,
                                                  double timeout, foundation::Error* error);

}  // namespace net
