/*
 * Reads fault rules from command-line text or JSON and keeps the ones in force. Both readers
 * return a complete rule, or nothing with a message in `error`. The table stores one rule per
 * path, and a request gets its own copy from take(), which it can then pass to waitWhileHeld(). A
 * single mutex guards the table's state; held requests sleep on a condition variable and watch
 * release counters, so they can be let go even after their rule has been replaced or removed.
 */
#include "tools/channel-service/fault_rules.h"

#include <charconv>

namespace channel_service {

namespace {

std::optional<int> parseNumber(const std::string& text)
{
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole text: "5x", an empty value and a number too large for int all
    // give nothing.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

bool validStatus(int status) { return status >= 300 && status <= 599; }

bool validRedirect(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

}  // namespace

std::optional<FaultRule> parseFaultSpec(const std::string& spec, std::string& error)
{
    FaultRule rule;
    std::string rest = spec;
    if (!spec.empty() && (spec[0] == '/' || spec[0] == '*')) {
        const auto colon = spec.find(':');
        if (colon == std::string::npos) {
            error = "fault \"" + spec + "\" names a path but no fault";
            return std::nullopt;
        }
        rule.path = spec.substr(0, colon);
        rest = spec.substr(colon + 1);
    }
    std::size_t start = 0;
    // The bound includes the end of the text, so an empty list or a trailing comma yields one
    // empty item, which no key matches and which is reported as an error.
    while (start <= rest.size()) {
        const auto comma = rest.find(',', start);
        const std::string item = rest.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // After the last item the position moves past the end, which stops the loop.
        start = comma == std::string::npos ? rest.size() + 1 : comma + 1;
        const auto equals = item.find('=');
        const std::string key = item.substr(0, equals);
        const std::string value = equals == std::string::npos ? std::string() : item.substr(equals + 1);
        std::optional<int> number = parseNumber(value);
        // A key without "=" has an empty value. The flag keys insist on that, so "hold=1" is
        // refused rather than read as a plain hold.
        if (key == "hold" && value.empty()) {
            rule.hold = true;
        } else if (key == "delay" && number && *number >= 0) {
            rule.delayMilliseconds = *number;
        } else if (key == "status" && number && validStatus(*number)) {
            // A number outside the accepted range falls through to the error at the end of the
            // chain: "status=200" is refused because only 300 to 599 count as faults.
            rule.status = *number;
        } else if (key == "times" && number && *number > 0) {
            rule.times = *number;
        } else if (key == "truncate" && value.empty()) {
            rule.body = FaultRule::Body::Truncate;
        } else if (key == "cut" && value.empty()) {
            rule.body = FaultRule::Body::Cut;
        } else if (key == "drop" && value.empty()) {
            rule.drop = true;
        } else if (key == "wrong-checksum" && value.empty()) {
            rule.wrongChecksum = true;
        } else if (key == "redirect" && validRedirect(value)) {
            rule.redirectTo = value;
        } else {
            error = "fault \"" + spec + "\": cannot read \"" + item + "\"";
            return std::nullopt;
        }
    }
    return rule;
}

std::optional<FaultRule> faultRuleFromJson(const foundation::Value& object, std::string& error)
{
    if (!object.isDictionary()) {
        error = "a fault is a JSON object";
        return std::nullopt;
    }
    FaultRule rule;
    if (const auto* path = object["path"].getString()) rule.path = *path;
    // A missing path leaves the default "*" in place; an empty one is refused before its first
    // character is looked at.
    if (rule.path.empty() || (rule.path[0] != '/' && rule.path != "*")) {
        error = "a fault's path is \"*\" or begins with \"/\"";
        return std::nullopt;
    }
    // Reads one optional whole number within inclusive bounds. An absent member keeps the rule's
    // default, so a rule without "times" stays at -1 and never runs out.
    auto integer = [&](const char* key, int low, int high, int& target) {
        const auto& v = object[key];
        if (v.isNull()) return true;
        const auto n = v.isInteger() ? std::optional<std::int64_t>(v.asInteger()) : std::nullopt;
        if (!n || *n < low || *n > high) {
            error = std::string("fault member \"") + key + "\" is out of range";
            return false;
        }
        target = static_cast<int>(*n);
        return true;
    };
    if (!integer("delayMs", 0, 600000, rule.delayMilliseconds) || !integer("times", 1, 1000000, rule.times) ||
        !integer("status", 300, 599, rule.status))
        return std::nullopt;
    if (const auto* body = object["body"].getString()) {
        if (*body == "truncate")
            rule.body = FaultRule::Body::Truncate;
        else if (*body == "cut")
            rule.body = FaultRule::Body::Cut;
        else if (*body != "intact") {
            error = "fault member \"body\" is \"truncate\", \"cut\" or \"intact\"";
            return std::nullopt;
        }
    }
    rule.hold = object["hold"].getBool().value_or(false);
    rule.drop = object["drop"].getBool().value_or(false);
    rule.wrongChecksum = object["wrongChecksum"].getBool().value_or(false);
    if (const auto* redirect = object["redirect"].getString()) {
        if (!validRedirect(*redirect)) {
            error = "fault member \"redirect\" is an http or https base URL";
            return std::nullopt;
        }
        rule.redirectTo = *redirect;
    }
    return rule;
}

foundation::Value faultRuleToJson(const FaultRule& rule)
{
    // The names stand in the order of FaultRule::Body, whose value is the index; a new enumerator
    // needs its name at the same position.
    static const char* bodies[] = {"intact", "truncate", "cut"};
    return foundation::Value::dictionary({{"path", rule.path},
                                          {"hold", rule.hold},
                                          {"delayMs", rule.delayMilliseconds},
                                          {"status", rule.status},
                                          {"body", bodies[static_cast<int>(rule.body)]},
                                          {"drop", rule.drop},
                                          {"wrongChecksum", rule.wrongChecksum},
                                          {"redirect", rule.redirectTo},
                                          {"times", rule.times}});
}

void FaultTable::set(FaultRule rule)
{
    std::lock_guard lock(mutex_);
    // Replaces an earlier rule of the same path as a whole, including its remaining count.
    rules_[rule.path] = std::move(rule);
}

void FaultTable::clear(const std::optional<std::string>& path)
{
    {
        std::lock_guard lock(mutex_);
        // Removing a rule does not wake the requests it holds, since they wait on the release
        // counters; those must be raised as well.
        releaseLocked(path);
        if (path)
            rules_.erase(*path);
        else
            rules_.clear();
    }
    released_.notify_all();
}

std::optional<FaultRule> FaultTable::take(const std::string& path)
{
    std::lock_guard lock(mutex_);
    auto it = rules_.find(path);
    // The "*" rule is one entry shared by the paths without a rule of their own, so their requests
    // use up its count together.
    if (it == rules_.end()) it = rules_.find("*");
    if (it == rules_.end()) return std::nullopt;
    // Copied before the count goes down, so the request that uses up the rule still gets it. With
    // times=2 the first request leaves 1, the second erases the rule, and the third finds none; -1
    // is not counted down.
    FaultRule rule = it->second;
    if (it->second.times > 0 && --it->second.times == 0) rules_.erase(it);
    return rule;
}

std::vector<std::string> FaultTable::wrongChecksumPaths() const
{
    std::lock_guard lock(mutex_);
    std::vector<std::string> paths;
    for (const auto& [path, rule] : rules_)
        if (rule.wrongChecksum) paths.push_back(path);
    return paths;
}

std::vector<FaultRule> FaultTable::rules() const
{
    std::lock_guard lock(mutex_);
    std::vector<FaultRule> list;
    for (const auto& [path, rule] : rules_) list.push_back(rule);
    return list;
}

void FaultTable::waitWhileHeld(const FaultRule& rule)
{
    if (!rule.hold) return;
    std::unique_lock lock(mutex_);
    // The counters are noted under the lock, and the wait ends when one of them differs. Counting,
    // unlike a flag, needs no reset and lets any number of waiters notice the same release.
    const std::uint64_t releases = releases_[rule.path];
    const std::uint64_t releasesOfAll = releasesOfAll_;
    ++held_[rule.path];
    // Waiting gives up the mutex, so other requests and release() can go on. The condition is
    // checked before the first sleep too, so a closed table does not hold the request at all.
    released_.wait(lock, [&] {
        return closed_ || releases_[rule.path] != releases || releasesOfAll_ != releasesOfAll;
    });
    // Entries that reach zero are removed, so held() lists only paths with requests waiting.
    if (--held_[rule.path] == 0) held_.erase(rule.path);
}

void FaultTable::release(const std::optional<std::string>& path)
{
    {
        std::lock_guard lock(mutex_);
        releaseLocked(path);
    }
    released_.notify_all();
}

// The caller must hold the mutex and notify the waiters afterwards; this only changes the state
// they check.
void FaultTable::releaseLocked(const std::optional<std::string>& path)
{
    if (path) {
        ++releases_[*path];
        // Only the hold ends. The rule's other faults, such as a status or a delay, still apply to
        // the requests that follow.
        if (auto it = rules_.find(*path); it != rules_.end()) it->second.hold = false;
        return;
    }
    ++releasesOfAll_;
    for (auto& [rulePath, rule] : rules_) rule.hold = false;
}

std::map<std::string, int> FaultTable::held() const
{
    std::lock_guard lock(mutex_);
    return held_;
}

void FaultTable::close()
{
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
    }
    released_.notify_all();
}

}  // namespace channel_service
