#pragma once

#include <map>
#include <mutex>
#include <string>

#include "lmcode/source/dictionary.h"
#include "tests/platform/net/loopback_server.h"

// Feeds served on a loopback port from texts the test sets (and may change
// between refreshes). An unknown path answers 404.
class FeedFixture {
public:
    FeedFixture()
    {
        server_.server().Get(R"(/feeds/(.*))", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(mutex_);
            auto found = answers_.find(request.matches[1]);
            if (found == answers_.end()) {
                response.status = 404;
                return;
            }
            response.status = found->second.status;
            response.set_content(found->second.body, found->second.contentType);
        });
        server_.start();
    }

    void serve(const std::string& name, const std::string& body, int status = 200,
               const std::string& contentType = "application/json")
    {
        std::lock_guard lock(mutex_);
        answers_[name] = {status, body, contentType};
    }
    std::string url(const std::string& name) const { return server_.url("/feeds/" + name); }
    // A feed map naming every served feed and the extra names given.
    lm::Dictionary feedMap(const std::map<std::string, std::string>& names) const
    {
        lm::Dictionary map;
        for (const auto& [feed, path] : names) map.set(feed, url(path));
        return map;
    }

private:
    struct Answer {
        int status = 200;
        std::string body;
        std::string contentType;
    };
    net::testing::LoopbackServer server_;
    std::mutex mutex_;
    std::map<std::string, Answer> answers_;
};
