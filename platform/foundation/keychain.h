#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/foundation/user_defaults_file.h"

namespace foundation {

// Generic password items, one per service and account, kept in a file that
// only its owner may read or write (mode 0600), rewritten atomically on every
// change. Processes sharing the file lock it around each read-modify-write
// and take in each other's changes before every read. Passwords never go to the user defaults or to logs; errors name the
// file and the item, never the secret. Safe to use from any thread.
class Keychain {
public:
    // "keychain.json" under the data directory; resetShared() makes the next
    // call read the file again (tests that change OVL_HOME).
    static Keychain& shared();
    static void resetShared();

    // Reads the file now. A file that cannot be read as a keychain is moved
    // aside (".unreadable" is appended to its name) and the keychain starts empty.
    explicit Keychain(std::filesystem::path file);

    // Adds the item or replaces its password. False when the file could not
    // be written; the item is then unchanged.
    bool setPassword(std::string_view service, std::string_view account, std::string_view password);
    std::optional<std::string> password(std::string_view service, std::string_view account) const;
    // True when there was such an item and it is gone.
    bool deletePassword(std::string_view service, std::string_view account);

    std::string lastError() const;
    const std::filesystem::path& file() const { return file_; }

private:
    using Items = std::map<std::pair<std::string, std::string>, std::string, std::less<>>;
    bool saveLocked(const Items& items);
    void load();
    // Reads the file into `items`; false (with error_ set) when it cannot be read as a keychain.
    bool read(Items& items) const;
    void refreshLocked() const;

    std::filesystem::path file_;
    mutable std::mutex mutex_;
    // A copy of the file, brought up to date whenever the file has changed.
    mutable Items items_;
    mutable std::optional<detail::FileVersion> version_;
    std::string error_;
};

}  // namespace foundation
