#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/value.h"

namespace channel_service {

// How the service misbehaves for one path (or for every path: "*").
struct FaultRule {
    enum class Body { Intact, Truncate, Cut };

    std::string path = "*";
    bool hold = false;        // keep each request waiting until the path is released (FaultTable::release)
    int delayMilliseconds = 0;
    int status = 0;           // answer with this status instead of the content (401 carries a challenge)
    Body body = Body::Intact; // Truncate: promise the full length, send half, close; Cut: send half as the whole body
    bool drop = false;        // close the connection without answering
    bool wrongChecksum = false;  // the dictionary lists a checksum that does not match the feed
    std::string redirectTo;   // answer 302 to this base URL followed by the same path and query
    int times = -1;           // how many requests the rule still applies to; -1 for ever

    bool operator==(const FaultRule&) const = default;
};

// Parses the command-line form "[PATH:]KEY[=VALUE],..." with the keys hold, delay=MS,
// status=CODE, truncate, cut, drop, wrong-checksum, redirect=BASE_URL and
// times=N, as in "/feeds/ov/mobile/feeds/videos.json:status=500,times=1".
std::optional<FaultRule> parseFaultSpec(const std::string& spec, std::string& error);

// Reads the control form {"path": ..., "hold": ..., "delayMs": ..., "status": ..., "body":
// "truncate"|"cut", "drop": ..., "wrongChecksum": ..., "redirect": ..., "times": ...}.
std::optional<FaultRule> faultRuleFromJson(const foundation::Value& object, std::string& error);
foundation::Value faultRuleToJson(const FaultRule& rule);

// The rules in force. A rule for the exact path wins over the "*" rule.
class FaultTable {
public:
    void set(FaultRule rule);
    // Ends the rules of the path (every rule without one) and releases their held requests.
    void clear(const std::optional<std::string>& path);
    // The rule that applies to a request of the path, counting it against the
    // rule's remaining times.
    std::optional<FaultRule> take(const std::string& path);
    // Paths whose dictionary checksum must be wrong ("*" for all).
    std::vector<std::string> wrongChecksumPaths() const;
    std::vector<FaultRule> rules() const;

    // Keeps the calling request waiting while the rule it took holds it: until
    // release() names the rule's path (or every path) or the table closes.
    void waitWhileHeld(const FaultRule& rule);
    // Lets the requests held under the rule path (every path without one) go
    // on; the requests that follow are not held any more.
    void release(const std::optional<std::string>& path);
    // The number of requests waiting now, by rule path.
    std::map<std::string, int> held() const;
    // Releases every held request and holds none from now on (the server stops).
    void close();

private:
    void releaseLocked(const std::optional<std::string>& path);

    mutable std::mutex mutex_;
    std::map<std::string, FaultRule> rules_;
    std::condition_variable released_;
    std::map<std::string, std::uint64_t> releases_;  // releases so far, by rule path
    std::uint64_t releasesOfAll_ = 0;
    std::map<std::string, int> held_;
    bool closed_ = false;
};

}  // namespace channel_service
