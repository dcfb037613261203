#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "lmcode/source/file_path.h"

namespace lm {

// One HTTP request: address, header lines, login and time-out. Each download
// is one blocking transfer on the calling thread (workers may run several at
// once). Only http and https addresses are fetched, also when a caller's
// option follows redirects; redirects are not followed otherwise.
class URL {
public:
    URL() = default;
    URL(const std::string& url) : url_(url) {}

    void setUrl(const std::string& url) { url_ = url; }
    const std::string& getUrl() const { return url_; }
    // A complete header line, "Name: value".
    void addHeader(const std::string& line) { headers_.push_back(line); }
    // An extra libcurl option (its number) and value, applied after the
    // fixed options.
    void addOption(int option, long value) { options_.emplace_back(option, value); }
    // The login goes only to the server host (setServerHost); a request to
    // any other host is sent without it.
    void setUser(const std::string& user) { user_ = user; }
    void setPassword(const std::string& password) { password_ = password; }
    // Seconds allowed to connect, seconds the transfer may go without
    // receiving a byte, and seconds the whole transfer may take before it is
    // abandoned. 30 by default.
    void setTimeout(float seconds) { timeout_ = seconds; }
    float getTimeout() const { return timeout_; }

    // Downloads into savePath and returns it. The body goes to a temporary
    // file that replaces savePath only when the whole transfer succeeded
    // with the whole resource: a 200 with a body, or a 206 whose range is all
    // of it. Anything else (no connection, time-out, another status, a 204 or
    // an empty 200, part of the resource) logs one line and leaves any
    // previous file at savePath as it was.
    FilePath getFile(const FilePath& savePath) const;
    // The body as bytes; the empty text after a failure (logged as above).
    std::string getFileAsString() const;

    // The host (as in the address, case-insensitive) that may receive logins.
    // Until one is set, no login is sent anywhere.
    static void setServerHost(const std::string& host);
    static std::string getServerHost();

private:
    using Writer = std::size_t (*)(char*, std::size_t, std::size_t, void*);
    bool transfer(void* sink, Writer write) const;

    std::string url_;
    std::vector<std::string> headers_;
    std::vector<std::pair<int, long>> options_;
    std::string user_;
    std::string password_;
    float timeout_ = 30.0f;
};

}  // namespace lm
