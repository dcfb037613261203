#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tools/channel-service/http_server.h"

namespace net::testing {

// An HTTP server on a free loopback port, run by the test on a thread of its
// own. Register handlers on server(), then start(). Handlers that must hang
// call waitForRelease(), which the destructor ends before stopping.
class LoopbackServer {
public:
    explicit LoopbackServer(std::string address = "127.0.0.1") : address_(std::move(address))
    {
        // One request per connection, so that stopping never waits for an
        // idle keep-alive connection to time out.
        server_.set_keep_alive_max_count(1);
    }
    ~LoopbackServer() { stop(); }

    httplib::Server& server() { return server_; }

    void start()
    {
        port_ = server_.bind_to_any_port(address_);
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    void stop()
    {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        release_.notify_all();
        if (thread_.joinable()) {
            server_.stop();
            thread_.join();
        }
    }

    // Blocks a handler until the server stops or `seconds` pass.
    void waitForRelease(double seconds)
    {
        std::unique_lock lock(mutex_);
        release_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return released_; });
    }

    int port() const { return port_; }
    const std::string& address() const { return address_; }
    std::string url(const std::string& path) const { return "http://" + address_ + ":" + std::to_string(port_) + path; }

private:
    std::string address_;
    channel_service::HttpServer server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable release_;
    bool released_ = false;
};

}  // namespace net::testing
