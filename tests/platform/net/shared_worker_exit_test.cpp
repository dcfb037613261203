#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/net/url_session.h"

namespace {

// A loopback port that takes connections into its backlog and never answers.
std::string silentLoopbackURL()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(fd, 4) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        std::abort();
    return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/never";
}

// Made before the first transfer starts the shared worker, so it is destroyed
// after the worker at exit, with its transfer still running.
struct SessionOutlivingTheWorker {
    std::shared_ptr<net::URLSession> session;
    std::shared_ptr<net::URLSessionTask> task;
};

[[noreturn]] void exitWhileATransferRuns()
{
    static SessionOutlivingTheWorker late;
    late.session = net::URLSession::create(net::URLSessionConfiguration{}, net::URLSessionDelegate{});
    late.task = late.session->dataTask(net::URLRequest(silentLoopbackURL()), [](const auto&, const auto&, const auto&) {});
    late.task->resume();
    std::exit(0);
}

TEST(SharedWorkerExitTest, ASessionDestroyedAfterTheSharedWorkerAtExitEndsCleanly)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(exitWhileATransferRuns(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
