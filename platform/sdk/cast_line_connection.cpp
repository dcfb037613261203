/*
 * Runs a line-based TCP connection with one reader thread per connection. The thread obtains the
 * socket, splits incoming bytes at line feeds and queues each event to the main queue, while
 * send() and close() act on the same socket from the caller's side. Both sides share a State
 * object that outlives either of them. The reader alone closes the descriptor; close() merely
 * raises a flag and shuts the socket down.
 */
#include "platform/sdk/cast_line_connection.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <mutex>

#include "platform/foundation/main_queue.h"

namespace sdk {

// Shared by the connection object and its reader thread. The mutex guards fd and connected, with
// fd at -1 whenever no socket is usable; closing is atomic so that the reader can test it without
// the lock.
struct CastLineConnection::State {
    std::mutex mutex;
    int fd = -1;
    bool connected = false;
    std::atomic<bool> closing{false};
};

namespace {

// The longest single wait in the reader, and so roughly how long it takes to notice closing.
constexpr int kSliceMs = 50;
// Limits an unfinished line to 1,048,576 bytes, so a peer that sends no line feed cannot grow the
// buffer without end.
constexpr std::size_t kMaximumLine = 1 << 20;

int connectWithTimeout(const std::string& host, int port, double timeoutSeconds, const std::atomic<bool>& closing)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    // Accepts numeric IPv4 addresses only; a host name fails here without a lookup.
    if (inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1) return -1;
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return -1;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return fd;
    if (errno != EINPROGRESS) {
        ::close(fd);
        return -1;
    }
    // The socket is non-blocking, so connect() finishes in the background. Waiting in short slices
    // lets close() interrupt the attempt before the deadline.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (!closing && std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLOUT, 0};
        if (poll(&p, 1, kSliceMs) <= 0) continue;
        // Writability only says that the attempt is over; SO_ERROR tells whether it succeeded.
        int error = 0;
        socklen_t length = sizeof error;
        getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length);
        if (error != 0) break;
        int one = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        return fd;
    }
    ::close(fd);
    return -1;
}

}  // namespace

CastLineConnection::CastLineConnection(Handlers handlers)
    : handlers_(std::move(handlers)), state_(std::make_shared<State>())
{
}

std::shared_ptr<CastLineConnection> CastLineConnection::open(const std::string& host, int port, Handlers handlers,
                                                             double connectTimeoutSeconds)
{
    return start(
        [host, port, connectTimeoutSeconds](const State& state) {
            return connectWithTimeout(host, port, connectTimeoutSeconds, state.closing);
        },
        std::move(handlers));
}

// The connection owns the descriptor from here on, and its reader closes it.
std::shared_ptr<CastLineConnection> CastLineConnection::adopt(int fd, Handlers handlers)
{
    return start([fd](const State&) { return fd; }, std::move(handlers));
}

std::shared_ptr<CastLineConnection> CastLineConnection::start(std::function<int(const State&)> connector, Handlers handlers)
{
    auto connection = std::make_shared<CastLineConnection>(std::move(handlers));
    std::weak_ptr<CastLineConnection> weak = connection;
    auto state = connection->state_;
    // Runs a handler on the main queue unless the connection was closed or released meanwhile.
    auto deliver = [weak, state](std::function<void(CastLineConnection&)> call) {
        foundation::MainQueue::async([weak, state, call = std::move(call)] {
            auto self = weak.lock();
            if (self && !state->closing) call(*self);
        });
    };
    connection->reader_ = std::thread([connector = std::move(connector), state, deliver] {
        const int fd = connector(*state);
        if (fd < 0) {
            deliver([](CastLineConnection& c) {
                if (c.handlers_.closed) c.handlers_.closed(false);
            });
            return;
        }
        {
            std::lock_guard lock(state->mutex);
            state->fd = fd;
            state->connected = true;
        }
        deliver([](CastLineConnection& c) {
            if (c.handlers_.opened) c.handlers_.opened();
        });
        std::string buffer;
        bool peerEnded = false;
        // If close() ran before fd was stored, it had nothing to shut down; this test then ends
        // the reader.
        while (!state->closing) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, kSliceMs) <= 0) continue;
            char chunk[4096];
            const ssize_t n = recv(fd, chunk, sizeof chunk, 0);
            if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
            if (n <= 0) {
                peerEnded = true;
                break;
            }
            buffer.append(chunk, static_cast<std::size_t>(n));
            // One read may hold several lines or part of one: "a\nb\nc" delivers "a" and "b" and
            // keeps "c" for the next read.
            for (auto end = buffer.find('\n'); end != std::string::npos; end = buffer.find('\n')) {
                std::string line = buffer.substr(0, end);
                buffer.erase(0, end + 1);
                deliver([line = std::move(line)](CastLineConnection& c) {
                    if (c.handlers_.received) c.handlers_.received(line);
                });
            }
            if (buffer.size() > kMaximumLine) {
                peerEnded = true;
                break;
            }
        }
        {
            std::lock_guard lock(state->mutex);
            state->connected = false;
            // fd is withdrawn under the lock before the descriptor is closed, so send() and
            // close() cannot touch a number the system has reused.
            state->fd = -1;
        }
        ::close(fd);
        // A close from this side is not reported; only the peer's end, a read error or an
        // oversized line is.
        if (peerEnded)
            deliver([](CastLineConnection& c) {
                if (c.handlers_.closed) c.handlers_.closed(true);
            });
    });
    return connection;
}

CastLineConnection::~CastLineConnection()
{
    close();
    // A joinable std::thread must be joined before it is destroyed, or the program terminates.
    // close() has just told the reader to stop.
    if (reader_.joinable()) reader_.join();
}

bool CastLineConnection::send(const std::string& line)
{
    // Held for the whole send, which keeps the reader from closing the descriptor midway. The
    // caller may block for up to a second per wait.
    std::lock_guard lock(state_->mutex);
    if (!state_->connected || state_->closing) return false;
    const std::string data = line + "\n";
    std::size_t sent = 0;
    while (sent < data.size()) {
        pollfd p{state_->fd, POLLOUT, 0};
        if (poll(&p, 1, 1000) <= 0) return false;
        // May accept only part of the data, hence the loop. MSG_NOSIGNAL turns a broken connection
        // into an error instead of a SIGPIPE.
        const ssize_t n = ::send(state_->fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

void CastLineConnection::close()
{
    state_->closing = true;
    std::lock_guard lock(state_->mutex);
    // Shutting down wakes the reader from poll(), and data already sent still goes out. Repeated
    // calls are harmless.
    if (state_->fd >= 0) shutdown(state_->fd, SHUT_RDWR);
}

}  // namespace sdk
