#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/user_defaults_file.h"
#include "platform/foundation/value.h"

namespace foundation {

// Posted on the default center, with no sender, after this process changed a
// setting and when a read or write finds what another process wrote.
inline constexpr std::string_view NSUserDefaultsDidChangeNotification = "NSUserDefaultsDidChangeNotification";

// Settings of the application: an application domain, kept in a JSON file
// and written atomically after every change, over registered defaults that
// live only in memory. Reads look in the application domain first, then in
// the registered defaults. Safe to use from any thread.
//
// Several processes may share one file: a write takes an advisory lock on
// the file, reads what is there, changes that one key and writes it back, so
// no process loses another's keys; every read first takes in a newer file.
//
// Typed reads convert as the platform does: numbers and booleans convert to
// each other, and text converts with integerValue / doubleValue / floatValue
// / boolValue (user_defaults_text_values.h); anything else reads as 0, false
// or nothing. Object references cannot be stored.
class UserDefaults {
public:
    // The application's defaults, in "user-defaults.json" under the
    // configuration directory; resetStandard() makes the next call read the
    // file again (tests that change OVL_HOME).
    static UserDefaults& standard();
    static void resetStandard();

    // Reads the file now. A file that cannot be read as settings is moved
    // aside (".unreadable" is appended to its name) and the domain starts empty.
    explicit UserDefaults(std::filesystem::path file);

    Value objectForKey(std::string_view key) const;
    // Text as stored, or the plain decimal form of a number; nothing otherwise.
    std::optional<std::string> stringForKey(std::string_view key) const;
    std::int64_t integerForKey(std::string_view key) const;
    float floatForKey(std::string_view key) const;
    double doubleForKey(std::string_view key) const;
    bool boolForKey(std::string_view key) const;
    // A URL is stored as its text; a text beginning with "/" reads as a file URL.
    std::optional<std::string> URLForKey(std::string_view key) const;
    std::optional<Date> dateForKey(std::string_view key) const;

    // A null value removes the key. False when the value cannot be stored
    // (it holds an object reference) or the file could not be written; the
    // value is then not kept either.
    bool setObject(std::string_view key, const Value& value);
    bool setString(std::string_view key, std::string value) { return setObject(key, Value(std::move(value))); }
    bool setInteger(std::string_view key, std::int64_t value) { return setObject(key, Value(static_cast<long long>(value))); }
    bool setFloat(std::string_view key, float value) { return setObject(key, Value(value)); }
    bool setDouble(std::string_view key, double value) { return setObject(key, Value(value)); }
    bool setBool(std::string_view key, bool value) { return setObject(key, Value(value)); }
    bool setURL(std::string_view key, std::string url) { return setObject(key, Value(std::move(url))); }
    bool setDate(std::string_view key, Date value) { return setObject(key, Value(value)); }
    bool removeObjectForKey(std::string_view key) { return setObject(key, Value()); }

    // Adds to the registered defaults (a key registered again takes the new value).
    void registerDefaults(const Dictionary& defaults);
    // Removes everything the application stored; registered defaults stay.
    bool resetApplicationDomain();
    // The registered defaults overlaid with the application domain.
    Dictionary dictionaryRepresentation() const;

    // Every change is already written; true when the last write succeeded.
    bool synchronize() const;
    // Why the file could not be read or written, empty when all went well.
    std::string lastError() const;
    const std::filesystem::path& file() const { return file_; }

private:
    Value lookup(std::string_view key) const;
    bool saveLocked(const Dictionary& domain);
    void load();
    bool refreshLocked() const;
    // Applies `change` to the newest domain under the file lock and writes it.
    bool modify(const std::function<void(Dictionary&)>& change);

    std::filesystem::path file_;
    mutable std::mutex mutex_;
    // A copy of the file, brought up to date whenever the file has changed.
    mutable Dictionary domain_;
    mutable std::optional<detail::FileVersion> version_;
    Dictionary registered_;
    std::string error_;
};

}  // namespace foundation
