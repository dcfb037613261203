#pragma once

#include <httplib.h>

#include <algorithm>
#include <string>
#include <utility>

namespace channel_service {

// An httplib::Server whose library-wide tables (the request methods it
// accepts, the pattern of a Range header: function-local statics of Debian's
// compiled cpp-httplib) are built on the constructing thread, before any pool
// thread of any server exists. Left to the first requests, two pool threads
// parsing theirs at once build and read them with only the static's guard
// between them, inside the uninstrumented library where ThreadSanitizer does
// not see it, and the thread build reports the library's own hand-over as a
// race. Header-only, for the service and the tests' own servers alike.
class HttpServer : public httplib::Server {
public:
    HttpServer()
    {
        // A request the server answers 416 by itself, before any route or
        // handler: it passes the request-line and Range-header parsers.
        RequestInMemory warmUp("GET / HTTP/1.1\r\nRange: bytes=unparsable\r\n\r\n");
        bool closed = false;
        process_request(warmUp, true, closed, nullptr);
    }

private:
    // A request read from a string; the answer is written into another.
    class RequestInMemory : public httplib::Stream {
    public:
        explicit RequestInMemory(std::string request) : request_(std::move(request)) {}
        bool is_readable() const override { return true; }
        bool is_writable() const override { return true; }
        ssize_t read(char* into, size_t size) override
        {
            const size_t count = std::min(size, request_.size() - position_);
            request_.copy(into, count, position_);
            position_ += count;
            return static_cast<ssize_t>(count);
        }
        ssize_t write(const char* bytes, size_t size) override
        {
            answer_.append(bytes, size);
            return static_cast<ssize_t>(size);
        }
        void get_remote_ip_and_port(std::string& ip, int& port) const override
        {
            ip = "127.0.0.1";
            port = 0;
        }
        void get_local_ip_and_port(std::string& ip, int& port) const override
        {
            ip = "127.0.0.1";
            port = 0;
        }
        socket_t socket() const override { return INVALID_SOCKET; }

    private:
        std::string request_;
        size_t position_ = 0;
        std::string answer_;
    };
};

}  // namespace channel_service
