/*
 * Exercises a request server on a Unix socket, mainly with peers that misbehave: silent, slow,
 * oversized, or owned by another user. Well-formed requests go through ask, which sends from a
 * second thread while the main loop runs the handler; bad peers use raw sockets and watch for the
 * server closing them. The handled_ counter shows whether a line ever reached the handler. A last
 * test checks which directories the server refuses to listen in.
 */
#include "platform/net/local_request_server.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <future>
#include <vector>

#include "platform/foundation/run_loop.h"

namespace net {
namespace {

namespace fs = std::filesystem;

// A server in a private directory of its own whose handler echoes the
// request's "say" member and counts what it was given.
class LocalRequestServerTest : public ::testing::Test {
protected:
    LocalRequestServerTest()
    {
        // mkdtemp writes the chosen name over the X characters, so it needs a writable buffer; it
        // creates the directory for the owner alone.
        std::string pattern = (fs::temp_directory_path() / "ovl-local-request-XXXXXX").string();
        root_ = ::mkdtemp(pattern.data());
    }
    ~LocalRequestServerTest() override
    {
        // The server goes before the directory that holds its socket.
        server_.reset();
        fs::remove_all(root_);
    }

    void start(double requestSeconds = 5.0)
    {
        foundation::Error error;
        server_ = LocalRequestServer::listen(
            socketPath(),
            [this](const foundation::Value& request, LocalRequestServer::Reply reply) {
                ++handled_;
                reply(foundation::Dictionary{{"said", request["say"]}});
            },
            &error, requestSeconds);
        ASSERT_TRUE(server_) << error.description();
    }
    // The fixture never creates the "private" directory, so a successful start shows that listen
    // made it.
    std::string socketPath() const { return (root_ / "private" / "s.sock").string(); }

    int connectRaw() const
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The struct is zeroed and at most size − 1 bytes are copied, so the path stays
        // terminated.
        std::strncpy(address.sun_path, socketPath().c_str(), sizeof address.sun_path - 1);
        EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << std::strerror(errno);
        return fd;
    }
    // Whether the server closes the connection within the seconds (the main
    // loop runs meanwhile, for handlers).
    static bool closedWithin(int fd, double seconds)
    {
        return foundation::RunLoop::main().runUntil(
            [fd] {
                pollfd poller{fd, POLLIN, 0};
                char byte;
                // Readable with recv returning 0 means the peer closed in order. Pending data
                // returns 1 and is consumed, and a reset returns −1; neither counts as closed.
                return ::poll(&poller, 1, 0) == 1 && ::recv(fd, &byte, 1, MSG_DONTWAIT) == 0;
            },
            seconds);
    }
    // A request from another thread, answered while the main loop runs.
    std::optional<foundation::Value> ask(const std::string& word, double timeout)
    {
        // The call waits for its answer, and the handler needs the main loop; made on this thread,
        // the two would block each other.
        auto answer = std::async(std::launch::async, [this, word, timeout] {
            foundation::Error error;
            return sendLocalRequest(socketPath(), foundation::Dictionary{{"say", word}}, timeout, &error);
        });
        foundation::RunLoop::main().runUntil(
            [&] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, timeout + 5);
        return answer.get();
    }

    fs::path root_;
    std::unique_ptr<LocalRequestServer> server_;
    std::atomic<int> handled_{0};
};

TEST_F(LocalRequestServerTest, IdlePeersBeyondTheBoundHoldUpNoRequest)
{
    start();
    std::vector<int> idle;
    // Eight more than the bound, so the server has to give up some silent peers before the real
    // request arrives.
    for (std::size_t i = 0; i < LocalRequestServer::maximumPendingConnections + 8; ++i) idle.push_back(connectRaw());
    auto answer = ask("harbour", 2.0);
    ASSERT_TRUE(answer) << "a request waited behind silent peers";
    EXPECT_EQ((*answer)["said"], foundation::Value("harbour"));
    // The longest-waiting peers made room and were closed.
    EXPECT_TRUE(closedWithin(idle.front(), 1.0));
    for (int fd : idle) ::close(fd);
    EXPECT_EQ(handled_.load(), 1);
}

TEST_F(LocalRequestServerTest, APeerThatSendsNoLineInTimeIsDropped)
{
    start(0.2);
    const int silent = connectRaw();
    const int halfLine = connectRaw();
    // Seven bytes without a newline: having sent something must not exempt a peer from the time
    // limit.
    ASSERT_EQ(::send(halfLine, "{\"say\":", 7, MSG_NOSIGNAL), 7);
    EXPECT_TRUE(closedWithin(silent, 3.0));
    EXPECT_TRUE(closedWithin(halfLine, 3.0));
    ::close(silent);
    ::close(halfLine);
    EXPECT_EQ(handled_.load(), 0);
    // Dropping the peers must leave the server able to answer.
    EXPECT_TRUE(ask("still here", 2.0));
}

TEST_F(LocalRequestServerTest, ALineBeyondTheSizeLimitIsDroppedUnread)
{
    start();
    const int fd = connectRaw();
    const std::string chunk(64 * 1024, 'x');
    std::size_t sent = 0;
    // No chunk holds a newline, so the line just grows. The server may close before everything is
    // sent; send then fails, with MSG_NOSIGNAL preventing a fatal SIGPIPE, and the loop ends
    // early.
    while (sent <= LocalRequestServer::maximumRequestBytes) {
        const ssize_t n = ::send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += std::size_t(n);
    }
    EXPECT_TRUE(closedWithin(fd, 3.0));
    ::close(fd);
    EXPECT_EQ(handled_.load(), 0);
}

TEST_F(LocalRequestServerTest, APeerOfAnotherUserIsTurnedAway)
{
    if (::getuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    start();
    // Open the way for the other user: only the peer check is left to refuse it.
    fs::permissions(root_, fs::perms(0755));
    // Others may pass through the directory but not list it; connecting also needs write
    // permission on the socket, granted next.
    fs::permissions(root_ / "private", fs::perms(0711));
    fs::permissions(socketPath(), fs::perms(0666));
    int status = -1;
    const pid_t child = ::fork();
    if (child == 0) {
        // The group must change first, because without root the process may no longer change it.
        // The child leaves through _exit, which skips the parent's test clean-up, and its code
        // tells which step failed: 3 identity, 4 connect, 5 an answer received.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socketPath().c_str(), sizeof address.sun_path - 1);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) ::_exit(4);
        const char line[] = "{\"say\":\"intruder\"}\n";
        (void)!::send(fd, line, sizeof line - 1, MSG_NOSIGNAL);
        char reply[64];
        // Closed unanswered: the end of the stream, or a reset for the unread line.
        ::_exit(::recv(fd, reply, sizeof reply, 0) <= 0 ? 0 : 5);
    }
    ASSERT_GT(child, 0);
    // Polled without blocking so that the main loop keeps running and would deliver the request if
    // the server accepted it. If the child never ends, status stays −1, which WIFEXITED rejects.
    foundation::RunLoop::main().runUntil([&] { return ::waitpid(child, &status, WNOHANG) == child; }, 5);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the other user's peer was not simply closed";
    EXPECT_EQ(handled_.load(), 0);
}

TEST_F(LocalRequestServerTest, AForeignDirectoryIsRefused)
{
    foundation::Error error;
    const fs::path elsewhere = root_ / "elsewhere";
    fs::create_directories(elsewhere);
    fs::permissions(elsewhere, fs::perms(0700));
    // The target is an ordinary private directory of the same user, so the link itself is the only
    // ground for refusal.
    fs::create_directory_symlink(elsewhere, root_ / "linked");
    EXPECT_FALSE(LocalRequestServer::listen((root_ / "linked" / "s.sock").string(), {}, &error));
    EXPECT_NE(error.localizedDescription().find("is not a directory"), std::string::npos) << error.description();

    // Only root can give a directory to another user, so this half is left out otherwise.
    if (::getuid() == 0) {
        const fs::path theirs = root_ / "theirs";
        fs::create_directories(theirs);
        fs::permissions(theirs, fs::perms(0700));
        ASSERT_EQ(::chown(theirs.c_str(), 65534, 65534), 0);
        EXPECT_FALSE(LocalRequestServer::listen((theirs / "s.sock").string(), {}, &error));
        EXPECT_NE(error.localizedDescription().find("belongs to another user"), std::string::npos);
        // The refusal must come before a socket is created there.
        EXPECT_FALSE(fs::exists(theirs / "s.sock"));
    }
}

}  // namespace
}  // namespace net
