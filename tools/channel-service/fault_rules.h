#pragma once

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
    int delayMilliseconds = 0;
    int status = 0;           // answer with this status instead of the content (401 carries a challenge)
    Body body = Body::Intact; // Truncate: promise the full length, send half, close; Cut: send half as the whole body
    bool drop = false;        // close the connection without answering
    bool hold = false;        // keep the answer back until the "releaseHeld" control command
    bool wrongChecksum = false;  // the dictionary lists a checksum that does not match the feed
    std::string redirectTo;   // answer 302 to this base URL followed by the same path and query
    int times = -1;           // how many requests the rule still applies to; -1 for ever

    bool operator==(const FaultRule&) const = default;
};

// Parses the command-line form "[PATH:]KEY[=VALUE],..." with the keys delay=MS,
// status=CODE, truncate, cut, drop, hold, wrong-checksum, redirect=BASE_URL and
// times=N, as in "/feeds/ov/mobile/feeds/videos.json:status=500,times=1".
std::optional<FaultRule> parseFaultSpec(const std::string& spec, std::string& error);

// Reads the control form {"path": ..., "delayMs": ..., "status": ..., "body":
// "truncate"|"cut", "drop": ..., "hold": ..., "wrongChecksum": ..., "redirect": ..., "times": ...}.
std::optional<FaultRule> faultRuleFromJson(const foundation::Value& object, std::string& error);
foundation::Value faultRuleToJson(const FaultRule& rule);

// The rules in force. A rule for the exact path wins over the "*" rule.
class FaultTable {
public:
    void set(FaultRule rule);
    void clear(const std::optional<std::string>& path);
    // The rule that applies to a request of the path, counting it against the
    // rule's remaining times.
    std::optional<FaultRule> take(const std::string& path);
    // Paths whose dictionary checksum must be wrong ("*" for all).
    std::vector<std::string> wrongChecksumPaths() const;
    std::vector<FaultRule> rules() const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, FaultRule> rules_;
};

}  // namespace channel_service
