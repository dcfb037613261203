/*
 * Runs cast-receiver as a child process and sends it control commands over loopback TCP. The
 * constructor keeps the child's process id and port; each command then opens its own connection,
 * writes one line of JSON and waits for one line back. A command that cannot connect, be sent
 * whole or get its confirmation throws std::runtime_error.
 */
#include "tools/cast-receiver/cast_receiver_process.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

#include "platform/foundation/json.h"
#include "tools/channel-service/listening_child_process.h"

namespace cast_receiver {

namespace {

// Reads the answer line from the descriptor, waiting at most the timeout.
std::string readLine(int fd, std::chrono::milliseconds timeout)
{
    // A fixed deadline keeps slowly arriving bytes from stretching the wait: 4 s into a 10 s
    // timeout, the next poll gets about 6000 ms.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::string line;
    while (line.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) throw std::runtime_error("cast-receiver did not answer in time");
        pollfd p{fd, POLLIN, 0};
        // A timeout or an interrupted poll goes back to the deadline check, which decides whether
        // to give up.
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        char c;
        const ssize_t n = read(fd, &c, 1);
        if (n <= 0) throw std::runtime_error("cast-receiver ended the conversation");
        line.push_back(c);
    }
    line.pop_back();
    return line;
}

}  // namespace

CastReceiverProcess::CastReceiverProcess(const std::vector<std::string>& flags)
{
    // Port 0 asks for a free port; the caller's flags come after it, and the parser lets a later
    // --port win.
    std::vector<std::string> arguments{"--port", "0"};
    arguments.insert(arguments.end(), flags.begin(), flags.end());
    const auto child = channel_service::startListeningChild("cast-receiver", arguments);
    pid_ = child.pid;
    port_ = child.port;
}

CastReceiverProcess::~CastReceiverProcess() { stop(); }

void CastReceiverProcess::stop()
{
    if (pid_ <= 0) return;
    channel_service::stopChildProcess(pid_);
    pid_ = -1;
}

void CastReceiverProcess::control(const foundation::Value& command) const
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port_));
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        if (fd >= 0) close(fd);
        throw std::runtime_error("cannot reach cast-receiver");
    }
    foundation::Value message = command;
    message.asDictionary()["type"] = "control";
    const std::string line = foundation::writeJson(message) + "\n";
    // MSG_NOSIGNAL turns a closed peer into a failed send instead of a SIGPIPE that could end the
    // caller.
    const bool sent = send(fd, line.data(), line.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(line.size());
    std::string answer;
    try {
        if (sent) answer = readLine(fd, std::chrono::seconds(10));
    } catch (...) {
        close(fd);
        throw;
    }
    close(fd);
    if (!sent || answer.find("controlDone") == std::string::npos)
        throw std::runtime_error("cast-receiver did not take the control command");
}

}  // namespace cast_receiver
