#pragma once

#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace sdk {

// A TCP connection that carries one JSON text per line. A thread of its own
// connects and reads; every event reaches its handler on the main queue, and
// none after close() or once the connection is gone. Use it on the main thread.
class CastLineConnection : public std::enable_shared_from_this<CastLineConnection> {
public:
    struct Handlers {
        std::function<void()> opened;
        std::function<void(const std::string& line)> received;
        // The connection could not be made (connected false) or the peer ended it.
        std::function<void(bool wasConnected)> closed;
    };

    static std::shared_ptr<CastLineConnection> open(const std::string& host, int port, Handlers handlers,
                                                    double connectTimeoutSeconds = 5.0);
    // Takes over a socket that is already connected (the receiver's side).
    static std::shared_ptr<CastLineConnection> adopt(int fd, Handlers handlers);
    ~CastLineConnection();
    CastLineConnection(const CastLineConnection&) = delete;
    CastLineConnection& operator=(const CastLineConnection&) = delete;

    // Sends the line (a line feed is added); false when not connected.
    bool send(const std::string& line);
    void close();

    struct State;
    CastLineConnection(Handlers handlers);

private:
    static std::shared_ptr<CastLineConnection> start(std::function<int(const State&)> connector, Handlers handlers);

    Handlers handlers_;
    std::shared_ptr<State> state_;
    std::thread reader_;
};

}  // namespace sdk
