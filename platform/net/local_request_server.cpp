/*
 * Exchanges single-line JSON requests and replies over a Unix domain socket, with processes of the
 * same user only. listen() prepares the directory and the socket, and the constructor starts one
 * thread that accepts peers and collects their lines. A complete request goes to the handler on
 * the main queue, and its reply callback writes the answer and closes the connection. The thread,
 * the server and the pending replies meet in State, whose mutex guards the set of connections
 * awaiting an answer. sendLocalRequest() is the blocking client side of the same exchange.
 */
#include "platform/net/local_request_server.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <set>
#include <vector>

#include "platform/foundation/file_manager.h"
#include "platform/foundation/json.h"
#include "platform/foundation/main_queue.h"
#include "platform/net/request_line.h"

namespace net {
namespace {

// Returns false so that a bool function can report and leave in one statement; functions that
// return a pointer or an optional ignore the result.
bool fail(foundation::Error* error, int code, const std::string& message)
{
    if (error) *error = foundation::Error::withDescription(kLocalRequestErrorDomain, code, message);
    return false;
}

// Reads errno, so it has to run before any cleanup, such as close(), that could overwrite it.
std::string systemMessage(const std::string& what) { return what + ": " + std::strerror(errno); }

bool socketAddress(const std::string& path, sockaddr_un& address, foundation::Error* error)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // One byte stays free for the terminating zero that memset has put there. With Linux's
    // 108-byte sun_path, a path of 107 characters fits and one of 108 is refused.
    if (path.size() >= sizeof address.sun_path) return fail(error, 1, "Socket path too long: " + path);
    std::memcpy(address.sun_path, path.c_str(), path.size());
    return true;
}

// The kernel supplies these credentials, so the peer cannot choose them. A failed query counts as
// another user.
bool peerIsCurrentUser(int fd)
{
    ucred peer{};
    socklen_t length = sizeof peer;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == getuid();
}

bool writeAll(int fd, const std::string& text)
{
    std::size_t written = 0;
    while (written < text.size()) {
        // send() may take only part of the text, hence the loop. MSG_NOSIGNAL turns a vanished
        // peer into an error return; without it SIGPIPE could end the process.
        const ssize_t n = ::send(fd, text.data() + written, text.size() - written, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

// Reads up to the first newline; false at the end of input, on a failure,
// past the size limit or when the deadline passes.
bool readLine(int fd, RequestLine& line, std::chrono::steady_clock::time_point deadline)
{
    char buffer[4096];
    while (line.state() == RequestLine::State::More) {
        // Worked out afresh each round, so a peer that trickles bytes cannot stretch the deadline.
        // Less than a whole millisecond left rounds down to 0 and counts as expired.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd poller{fd, POLLIN, 0};
        const int ready = left.count() <= 0 ? 0 : ::poll(&poller, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        line.append({buffer, static_cast<std::size_t>(n)});
    }
    return line.state() == RequestLine::State::Complete;
}

// One request's connection: closed after the first reply, or when the server goes.
struct Connection {
    // Takes ownership of the descriptor. From then on fd is -1 once closed, and the mutex lets a
    // reply and the server's shutdown race without closing the same number twice.
    explicit Connection(int descriptor) : fd(descriptor) {}
    ~Connection() { close(); }
    void reply(const foundation::Value& value)
    {
        std::lock_guard lock(mutex);
        // A second reply, or one that comes after the server has gone, does nothing.
        if (fd < 0) return;
        writeAll(fd, foundation::writeJson(value) + "\n");
        ::close(fd);
        fd = -1;
    }
    void close()
    {
        std::lock_guard lock(mutex);
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    std::mutex mutex;
    int fd;
};

}  // namespace

// Held by shared pointer because the accept thread uses it as well as the server. The mutex covers
// only the open set; the other fields are set before the thread starts.
struct LocalRequestServer::State {
    std::chrono::steady_clock::duration requestTime;
    int listener = -1;
    int wakeRead = -1, wakeWrite = -1;
    Handler handler;
    std::mutex mutex;
    std::set<std::shared_ptr<Connection>> open;
};

bool LocalRequestServer::preparePrivateDirectory(const std::string& directory, foundation::Error* error)
{
    // An existing directory is accepted here and judged by the checks below. Any other failure may
    // mean a missing parent, so that is created before a second try.
    if (::mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST) {
        const auto parent = directory.substr(0, directory.find_last_of('/'));
        if (parent.empty() || !foundation::createDirectory(parent, error)) return false;
        if (::mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST)
            return fail(error, 2, systemMessage("Cannot create " + directory));
    }
    struct stat info {};
    // lstat does not follow a symbolic link, so a link is refused as not being a directory, even
    // when it points to one.
    if (::lstat(directory.c_str(), &info) != 0) return fail(error, 2, systemMessage("Cannot read " + directory));
    if (!S_ISDIR(info.st_mode)) return fail(error, 3, directory + " is not a directory");
    if (info.st_uid != getuid()) return fail(error, 3, directory + " belongs to another user");
    // The mask picks the group and other bits: 0700 leaves 0 and passes, while 0750 leaves 050 and
    // is refused.
    if ((info.st_mode & 077) != 0) return fail(error, 3, directory + " is open to other users");
    return true;
}

std::unique_ptr<LocalRequestServer> LocalRequestServer::listen(const std::string& socketPath, Handler handler,
                                                               foundation::Error* error, double requestSeconds)
{
    sockaddr_un address{};
    if (!socketAddress(socketPath, address, error)) return nullptr;
    const auto slash = socketPath.find_last_of('/');
    if (slash == std::string::npos || !preparePrivateDirectory(socketPath.substr(0, slash), error)) return nullptr;
    // A socket left by an earlier run is replaced; anything else at the path stays.
    struct stat existing {};
    // bind() fails on a path that already exists, so an old socket has to be removed first.
    if (::lstat(socketPath.c_str(), &existing) == 0) {
        if (!S_ISSOCK(existing.st_mode)) {
            fail(error, 4, socketPath + " exists and is not a socket");
            return nullptr;
        }
        ::unlink(socketPath.c_str());
    }
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0) {
        fail(error, 5, systemMessage("socket"));
        return nullptr;
    }
    // bind() creates the socket file with permissions cut by the umask, so 077 keeps group and
    // others out from the first moment. The umask belongs to the whole process and is put back
    // straight after.
    const mode_t previous = ::umask(077);
    const bool bound = ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::umask(previous);
    if (!bound || ::listen(listener, 16) != 0) {
        fail(error, 5, systemMessage("Cannot listen at " + socketPath));
        ::close(listener);
        return nullptr;
    }
    // The server owns the listener from here on and closes it in its destructor.
    return std::unique_ptr<LocalRequestServer>(
        new LocalRequestServer(socketPath, listener, std::move(handler), requestSeconds));
}

LocalRequestServer::LocalRequestServer(std::string path, int listener, Handler handler, double requestSeconds)
    : path_(std::move(path)), state_(std::make_shared<State>())
{
    state_->requestTime = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(requestSeconds));
    state_->listener = listener;
    state_->handler = std::move(handler);
    // The pipe lets the destructor interrupt a poll() that may otherwise wait without end.
    int wake[2];
    if (::pipe2(wake, O_CLOEXEC) == 0) {
        state_->wakeRead = wake[0];
        state_->wakeWrite = wake[1];
    }
    thread_ = std::thread(acceptLoop, state_);
}

LocalRequestServer::~LocalRequestServer()
{
    // The thread is woken and joined before any descriptor is closed; otherwise it could still
    // poll a number that the system had handed out again.
    if (state_->wakeWrite >= 0) (void)!::write(state_->wakeWrite, "x", 1);
    if (thread_.joinable()) thread_.join();
    ::close(state_->listener);
    ::close(state_->wakeRead);
    ::close(state_->wakeWrite);
    ::unlink(path_.c_str());
    // A reply on another thread may be erasing from the set. Taking a connection's mutex under
    // this one cannot deadlock, because a reply releases the connection's mutex before it asks for
    // this one.
    std::lock_guard lock(state_->mutex);
    for (const auto& connection : state_->open) connection->close();
    state_->open.clear();
}

namespace {

// A connection whose request line is still coming in.
struct PendingRequest {
    std::shared_ptr<Connection> connection;
    RequestLine line{LocalRequestServer::maximumRequestBytes};
    // Set when the peer is accepted and not moved by bytes that arrive later.
    std::chrono::steady_clock::time_point deadline;
};

enum class ReadResult { More, Complete, Closed };

// Takes what the peer has sent so far, without waiting; a line past the
// size limit closes the connection like a peer that goes.
ReadResult readAvailable(PendingRequest& pending)
{
    char buffer[4096];
    for (;;) {
        // Reading goes on until the socket is empty or the line ends. A return of 0 is the peer's
        // end of input, so a line cut off before its newline is dropped as Closed.
        const ssize_t n = ::recv(pending.connection->fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return ReadResult::More;
        if (n <= 0) return ReadResult::Closed;
        switch (pending.line.append({buffer, static_cast<std::size_t>(n)})) {
        case RequestLine::State::More: break;
        case RequestLine::State::Complete: return ReadResult::Complete;
        case RequestLine::State::TooLong: return ReadResult::Closed;
        }
    }
}

}  // namespace

// One thread serves every connection: it accepts, reads the request lines
// that have arrived (from any number of peers at once) and drops a peer that
// is too slow, too large or not ours, so no peer holds up another.
void LocalRequestServer::acceptLoop(std::shared_ptr<State> state)
{
    using Clock = std::chrono::steady_clock;
    // A complete line goes to the handler on the main queue; anything but a
    // JSON object is answered at once.
    auto dispatch = [&state](const std::shared_ptr<Connection>& connection, const std::string& line) {
        auto parsed = foundation::parseJson(line);
        if (!parsed || !parsed.value->isDictionary()) {
            connection->reply(foundation::Dictionary{{"error", "The request is not a JSON object"}});
            return;
        }
        {
            std::lock_guard lock(state->mutex);
            // Inserted before the handler is queued, so the reply's erase cannot come first and
            // leave the connection in the set. Membership is also what lets the destructor close
            // unanswered connections.
            state->open.insert(connection);
        }
        // A handler may hold its reply for long; the weak pointer keeps that from extending the
        // life of State.
        std::weak_ptr<State> weakState = state;
        Reply reply = [connection, weakState](const foundation::Value& value) {
            connection->reply(value);
            if (auto owner = weakState.lock()) {
                std::lock_guard lock(owner->mutex);
                owner->open.erase(connection);
            }
        };
        // The block has its own copies of the handler and the request, so it can still run after
        // the server is destroyed; its reply then finds the connection closed.
        foundation::MainQueue::async(
            [handler = state->handler, request = *parsed.value, reply] { handler(request, reply); });
    };
    std::vector<PendingRequest> pending;
    std::vector<pollfd> pollers;
    for (;;) {
        const auto now = Clock::now();
        // Dropping an entry releases its connection, which closes the descriptor. It also leaves
        // only deadlines later than now for the wait computed next.
        pending.erase(std::remove_if(pending.begin(), pending.end(),
                                     [&](const PendingRequest& p) { return p.deadline <= now; }),
                      pending.end());
        // -1 waits without limit when nobody is pending; otherwise the nearest deadline decides,
        // so 800 ms and 250 ms give 250. Rounding up turns 0.3 ms into 1, where 0 would make the
        // loop spin.
        int waitMilliseconds = -1;
        for (const auto& p : pending) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(p.deadline - now).count();
            waitMilliseconds = waitMilliseconds < 0 ? int(left) : std::min(waitMilliseconds, int(left));
        }
        // Slots 0 and 1 are fixed, so pending[i] is polled in slot i + 2. The pending list must
        // not change until the results have been read.
        pollers.assign({{state->wakeRead, POLLIN, 0}, {state->listener, POLLIN, 0}});
        for (const auto& p : pending) pollers.push_back({p.connection->fd, POLLIN, 0});
        if (::poll(pollers.data(), pollers.size(), waitMilliseconds) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // Whatever happens on the wake pipe ends the thread, and the pending connections close
        // with the local list.
        if (pollers[0].revents) return;
        // Requests that arrived; a finished or failed one leaves the list
        // (its connection closes unless it went on to the handler).
        std::vector<PendingRequest> waiting;
        for (std::size_t i = 0; i < pending.size(); ++i) {
            // A hangup or an error sets revents too, and readAvailable() then finds out that the
            // peer has gone.
            if (!pollers[i + 2].revents) {
                waiting.push_back(std::move(pending[i]));
                continue;
            }
            switch (readAvailable(pending[i])) {
            case ReadResult::More: waiting.push_back(std::move(pending[i])); break;
            case ReadResult::Complete: dispatch(pending[i].connection, pending[i].line.line()); break;
            case ReadResult::Closed: break;
            }
        }
        pending = std::move(waiting);
        // Accepting comes last because a new entry has no slot in this round's pollers. One peer
        // is taken per round; poll() reports any others again at once.
        if (pollers[1].revents & POLLIN) {
            const int fd = ::accept4(state->listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            // Wrapped before the user check so that the descriptor closes by itself when the peer
            // is turned away.
            auto connection = std::make_shared<Connection>(fd);
            if (!peerIsCurrentUser(fd)) continue;
            // At the bound the longest-waiting peer makes room.
            if (pending.size() >= maximumPendingConnections) pending.erase(pending.begin());
            // Appending keeps the list in order of arrival, which is why the front is the peer
            // that has waited longest.
            pending.push_back({connection, RequestLine(maximumRequestBytes), Clock::now() + state->requestTime});
        }
    }
}

std::optional<foundation::Value> sendLocalRequest(const std::string& socketPath, const foundation::Value& request,
                                                  double timeout, foundation::Error* error)
{
    sockaddr_un address{};
    if (!socketAddress(socketPath, address, error)) return std::nullopt;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        fail(error, 5, systemMessage("socket"));
        return std::nullopt;
    }
    // Closes the socket on every return below, after the error message has read errno.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        fail(error, 6, systemMessage("Cannot connect to " + socketPath));
        return std::nullopt;
    }
    // The client checks its side too, before it sends anything, so a request does not reach a
    // socket served by another user.
    if (!peerIsCurrentUser(fd)) {
        fail(error, 7, socketPath + " is served by another user");
        return std::nullopt;
    }
    if (!writeAll(fd, foundation::writeJson(request) + "\n")) {
        fail(error, 8, systemMessage("Cannot send the request"));
        return std::nullopt;
    }
    // The reply is held to the same size limit as a request; a longer one ends as "No reply".
    RequestLine line(LocalRequestServer::maximumRequestBytes);
    // The clock starts once the request is sent, so the timeout covers only the wait for the
    // reply: 1.5 becomes 1500 ms.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<long long>(timeout * 1000));
    if (!readLine(fd, line, deadline)) {
        fail(error, 9, "No reply from " + socketPath);
        return std::nullopt;
    }
    auto parsed = foundation::parseJson(line.line());
    if (!parsed || !parsed.value->isDictionary()) {
        fail(error, 10, "The reply is not a JSON object");
        return std::nullopt;
    }
    return *parsed.value;
}

}  // namespace net
