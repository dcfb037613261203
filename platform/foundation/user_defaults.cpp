/*
 * Keeps settings in a JSON file that several processes may share, above a layer of registered
 * defaults that stays in memory. Reads check the file's version first and take in what another
 * process wrote. Writes do the same under a file lock, change a copy of the stored values and
 * adopt it once it is saved. Change notifications go out after the locks are released, so an
 * observer can read settings again.
 */
#include "platform/foundation/user_defaults.h"

#include <sstream>

#include "platform/foundation/base64.h"
#include "platform/foundation/json.h"
#include "platform/foundation/user_defaults_file.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/standard_directories.h"
#include "platform/foundation/user_defaults_text_values.h"

namespace foundation {

namespace {

// JSON has no dates or bytes: in the file they are one-member objects
// {"$date": seconds since 1970} and {"$data": base64}.
constexpr std::string_view dateTag = "$date";
constexpr std::string_view dataTag = "$data";

// Gives nothing when an Object sits at any depth, because one failing element fails every
// container around it.
std::optional<Value> encode(const Value& v)
{
    switch (v.kind()) {
    case Value::Kind::Object: return std::nullopt;
    case Value::Kind::Date: return Value::dictionary({{std::string(dateTag), Value(v.asDate().timeIntervalSince1970())}});
    case Value::Kind::Data: return Value::dictionary({{std::string(dataTag), Value(base64Encode(v.asData()))}});
    case Value::Kind::Array: {
        Array out;
        for (const auto& e : v.asArray()) {
            auto c = encode(e);
            if (!c) return std::nullopt;
            out.push_back(std::move(*c));
        }
        return Value(std::move(out));
    }
    case Value::Kind::Dictionary: {
        Dictionary out;
        for (const auto& [k, e] : v.asDictionary()) {
            auto c = encode(e);
            if (!c) return std::nullopt;
            out.emplace(k, std::move(*c));
        }
        return Value(std::move(out));
    }
    default: return v;
    }
}

// Reverses encode(). A tag counts when it is the sole member and its value has the right kind, so
// {"$date": "x"} stays a dictionary, as does a "$data" text that is not valid base64.
Value decode(const Value& v)
{
    if (auto* a = v.getArray()) {
        Array out;
        for (const auto& e : *a) out.push_back(decode(e));
        return Value(std::move(out));
    }
    auto* d = v.getDictionary();
    if (!d) return v;
    if (d->size() == 1) {
        const auto& [key, member] = *d->begin();
        if (key == dateTag && member.isNumber()) return Value(Date(*member.getDouble()));
        if (key == dataTag && member.isString())
            if (auto bytes = base64Decode(member.asString())) return Value(std::move(*bytes));
    }
    Dictionary out;
    for (const auto& [k, e] : *d) out.emplace(k, decode(e));
    return Value(std::move(out));
}

std::string plainNumberText(const Value& v)
{
    if (v.isBool()) return v.asBool() ? "1" : "0";
    if (v.isInteger()) return std::to_string(v.asInteger());
    std::ostringstream out;
    // Fifteen digits print 0.1 as "0.1"; seventeen would show its binary rounding error.
    out.precision(15);
    out << v.asDouble();
    return out.str();
}

std::mutex standardMutex;
std::unique_ptr<UserDefaults> standardDefaults;

void postDidChange() { NotificationCenter::defaultCenter().post(NSUserDefaultsDidChangeNotification); }

}  // namespace

UserDefaults::UserDefaults(std::filesystem::path file) : file_(std::move(file)) { load(); }

void UserDefaults::load()
{
    // The version is taken before the content. If another process writes in between, the recorded
    // version is the older one and the next access reads the file again.
    version_ = detail::fileVersion(file_.string());
    auto document = detail::readSettingsFile(file_.string(), error_);
    if (document && document->isDictionary()) {
        domain_ = decode(*document).asDictionary();
        return;
    }
    if (!document && error_.empty()) return;  // no file yet: nothing stored
    if (error_.empty()) error_ = "unreadable settings file " + file_.string() + ": not a dictionary";
    log(LogLevel::Error, "User defaults: " + error_);
    // error_ stays set after this, so synchronize() reports false until a save succeeds.
    detail::setAsideUnreadableFile(file_.string());
}

UserDefaults& UserDefaults::standard()
{
    std::lock_guard lock(standardMutex);
    if (!standardDefaults) standardDefaults = std::make_unique<UserDefaults>(
            std::filesystem::path(standardDirectoryPath(StandardDirectory::Configuration)) / "user-defaults.json");
    return *standardDefaults;
}

void UserDefaults::resetStandard()
{
    std::lock_guard lock(standardMutex);
    // This destroys the shared instance, so references from earlier standard() calls must no
    // longer be used. The next call loads the file afresh.
    standardDefaults.reset();
}

// Takes in what another process wrote since this one last read or wrote the
// file; true when that changed the domain. A missing or unreadable file keeps
// what is in memory: the next write replaces it.
bool UserDefaults::refreshLocked() const
{
    auto current = detail::fileVersion(file_.string());
    if (current == version_) return false;
    std::string error;
    auto document = detail::readSettingsFile(file_.string(), error);
    // version_ is left alone here, so the next access tries the file again.
    if (!document || !document->isDictionary()) return false;
    version_ = current;
    Dictionary fresh = decode(*document).asDictionary();
    // A rewrite with equal content moves the version forward but is not reported as a change.
    if (fresh == domain_) return false;
    domain_ = std::move(fresh);
    return true;
}

Value UserDefaults::lookup(std::string_view key) const
{
    Value found;
    bool changed = false;
    {
        std::lock_guard lock(mutex_);
        changed = refreshLocked();
        if (auto stored = domain_.find(key); stored != domain_.end()) found = stored->second;
        else if (auto registered = registered_.find(key); registered != registered_.end()) found = registered->second;
    }
    // Posted outside the lock because an observer that reads a setting takes mutex_ again.
    if (changed) postDidChange();
    return found;
}

bool UserDefaults::modify(const std::function<void(Dictionary&)>& change)
{
    bool saved = false;
    bool changed = false;
    {
        std::lock_guard lock(mutex_);
        // Held from the refresh to the end of the save. Otherwise another process using the same
        // lock could write in between, and its change would be overwritten.
        detail::SettingsFileLock fileLock(file_.string());
        changed = refreshLocked();
        // The change works on a copy, so a failed write leaves memory as it was. It runs with
        // mutex_ held and must not call back into this object.
        Dictionary next = domain_;
        change(next);
        saved = saveLocked(next);
        if (saved) domain_ = std::move(next);
    }
    // Even when the save failed, the refresh may have brought in another process's values, and
    // observers need to hear of those.
    if (saved || changed) postDidChange();
    return saved;
}

Value UserDefaults::objectForKey(std::string_view key) const { return lookup(key); }

std::optional<std::string> UserDefaults::stringForKey(std::string_view key) const
{
    Value v = lookup(key);
    if (auto* s = v.getString()) return *s;
    if (v.isNumber()) return plainNumberText(v);
    return std::nullopt;
}

std::int64_t UserDefaults::integerForKey(std::string_view key) const
{
    Value v = lookup(key);
    // Settings stored as text are parsed on reading, here and in the other numeric getters; a
    // missing key or a value of another kind gives 0.
    if (auto* s = v.getString()) return integerValue(*s);
    return v.getInteger().value_or(0);
}

float UserDefaults::floatForKey(std::string_view key) const
{
    Value v = lookup(key);
    if (auto* s = v.getString()) return floatValue(*s);
    return static_cast<float>(v.getDouble().value_or(0));
}

double UserDefaults::doubleForKey(std::string_view key) const
{
    Value v = lookup(key);
    if (auto* s = v.getString()) return doubleValue(*s);
    return v.getDouble().value_or(0);
}

bool UserDefaults::boolForKey(std::string_view key) const
{
    Value v = lookup(key);
    if (auto* s = v.getString()) return boolValue(*s);
    // A double is compared directly, so a fraction such as 0.5 counts as true.
    if (v.isDouble()) return v.asDouble() != 0;
    return v.getInteger().value_or(0) != 0;
}

std::optional<std::string> UserDefaults::URLForKey(std::string_view key) const
{
    Value v = lookup(key);
    auto* s = v.getString();
    if (!s) return std::nullopt;
    if (!s->empty() && s->front() == '/') return "file://" + *s;
    return *s;
}

std::optional<Date> UserDefaults::dateForKey(std::string_view key) const
{
    Value v = lookup(key);
    if (v.isDate()) return v.asDate();
    return std::nullopt;
}

bool UserDefaults::setObject(std::string_view key, const Value& value)
{
    // Values that cannot be written are refused before anything changes, which saveLocked()
    // depends on. Null removes the key, and a registered default for it then shows through again.
    if (!value.isNull() && !encode(value)) return false;
    return modify([&](Dictionary& domain) {
        if (value.isNull()) domain.erase(std::string(key));
        else domain.insert_or_assign(std::string(key), value);
    });
}

void UserDefaults::registerDefaults(const Dictionary& defaults)
{
    std::lock_guard lock(mutex_);
    // A later registration of the same key replaces the earlier one. Nothing is saved and no
    // notification is posted.
    for (const auto& [k, v] : defaults) registered_.insert_or_assign(k, v);
}

bool UserDefaults::resetApplicationDomain()
{
    // Registered defaults survive this, so lookups fall back to them.
    return modify([](Dictionary& domain) { domain.clear(); });
}

Dictionary UserDefaults::dictionaryRepresentation() const
{
    Dictionary all;
    bool changed = false;
    {
        std::lock_guard lock(mutex_);
        changed = refreshLocked();
        // Registered values go in first so that stored ones replace them, the same precedence as
        // in lookup().
        all = registered_;
        for (const auto& [k, v] : domain_) all.insert_or_assign(k, v);
    }
    if (changed) postDidChange();
    return all;
}

bool UserDefaults::saveLocked(const Dictionary& domain)
{
    auto encoded = encode(Value(domain));
    // Dereferencing encoded relies on setObject() having turned away values that cannot be
    // encoded. Assigning error_ on each save also clears an earlier failure, including one from
    // load().
    error_ = detail::writeSettingsFile(file_.string(), writeJson(*encoded, true));
    if (!error_.empty()) {
        log(LogLevel::Error, "User defaults: " + error_);
        return false;
    }
    // Recording the version of this write keeps the next refresh from taking it for another
    // process's change. The caller must still hold the file lock, or a foreign write could be
    // recorded as this one.
    version_ = detail::fileVersion(file_.string());
    return true;
}

bool UserDefaults::synchronize() const
{
    std::lock_guard lock(mutex_);
    // Changes are written as they are made, so nothing is flushed here; the answer is whether the
    // latest load or save went well.
    return error_.empty();
}

std::string UserDefaults::lastError() const
{
    std::lock_guard lock(mutex_);
    return error_;
}

}  // namespace foundation
