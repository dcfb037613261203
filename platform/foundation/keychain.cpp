/*
 * Keeps passwords by service and account in a map that mirrors a JSON file, where they are stored
 * base64-encoded. Lookups and changes take mutex_ and first let refreshLocked() reread the file if
 * its version differs from version_. Changes also hold the file lock across refresh, edit and
 * save, and work on a copy that replaces items_ only once the file is written.
 */
#include "platform/foundation/keychain.h"

#include <memory>

#include "platform/foundation/base64.h"
#include "platform/foundation/json.h"
#include "platform/foundation/user_defaults_file.h"
#include "platform/foundation/log.h"
#include "platform/foundation/standard_directories.h"

namespace foundation {

namespace {

std::mutex sharedMutex;
std::unique_ptr<Keychain> sharedKeychain;

}  // namespace

Keychain& Keychain::shared()
{
    std::lock_guard lock(sharedMutex);
    // Built on first use. The returned reference is valid only until resetShared() destroys the
    // instance.
    if (!sharedKeychain) sharedKeychain = std::make_unique<Keychain>(
            std::filesystem::path(standardDirectoryPath(StandardDirectory::ApplicationSupport)) / "keychain.json");
    return *sharedKeychain;
}

void Keychain::resetShared()
{
    std::lock_guard lock(sharedMutex);
    sharedKeychain.reset();
}

Keychain::Keychain(std::filesystem::path file) : file_(std::move(file)) { load(); }

// The file: {"items": [{"service": ..., "account": ..., "password": base64}, ...]}.
bool Keychain::read(Items& items) const
{
    std::string error;
    auto document = detail::readSettingsFile(file_.string(), error);
    // No document and no error text means there is no file, which counts as a successful read of
    // zero items.
    if (!document && error.empty()) return true;  // no file yet
    if (!document || !document->isDictionary() || !(*document)["items"].isArray()) return false;
    for (const auto& item : (*document)["items"].asArray()) {
        auto* service = item["service"].getString();
        auto* account = item["account"].getString();
        auto* encoded = item["password"].getString();
        auto secret = encoded ? base64Decode(*encoded) : std::nullopt;
        // One malformed entry rejects the whole file. Callers pass a scratch map, so entries
        // already inserted never reach items_.
        if (!service || !account || !secret) return false;
        // If a pair is listed twice, the later entry wins.
        items.insert_or_assign(std::make_pair(*service, *account), std::string(secret->begin(), secret->end()));
    }
    return true;
}

void Keychain::load()
{
    // Taken before the read: if another process writes in between, the recorded version is the
    // older one and the next refresh reads again.
    version_ = detail::fileVersion(file_.string());
    Items items;
    if (read(items)) {
        items_ = std::move(items);
        return;
    }
    // The reason names the file only: a parse error could quote a secret.
    error_ = "unreadable keychain file " + file_.string();
    log(LogLevel::Error, "Keychain: " + error_);
    // Moving the file away keeps its content from being overwritten by the next save.
    detail::setAsideUnreadableFile(file_.string());
}

// Takes in what another process wrote; a missing or unreadable file keeps
// what is in memory.
void Keychain::refreshLocked() const
{
    auto current = detail::fileVersion(file_.string());
    if (!current || current == version_) return;
    Items items;
    if (!read(items)) return;
    version_ = current;
    items_ = std::move(items);
}

bool Keychain::saveLocked(const Items& items)
{
    Array list;
    for (const auto& [key, secret] : items)
        list.push_back(Value::dictionary({{"service", Value(key.first)},
                                          {"account", Value(key.second)},
                                          {"password", Value(base64Encode(secret))}}));
    // Assigned on success too, so a good save clears an earlier error.
    error_ = detail::writeSettingsFile(file_.string(),
                                       writeJson(Value::dictionary({{"items", Value(std::move(list))}}), true), 0600);
    if (!error_.empty()) {
        log(LogLevel::Error, "Keychain: " + error_);
        return false;
    }
    // Records this write as known, so the next refresh does not reread it.
    version_ = detail::fileVersion(file_.string());
    return true;
}

bool Keychain::setPassword(std::string_view service, std::string_view account, std::string_view password)
{
    std::lock_guard lock(mutex_);
    // Taken before the refresh, so the edit starts from the latest file and no other process
    // holding the lock can write until the save is done.
    detail::SettingsFileLock fileLock(file_.string());
    refreshLocked();
    Items next = items_;
    next.insert_or_assign(std::make_pair(std::string(service), std::string(account)), std::string(password));
    if (!saveLocked(next)) return false;
    items_ = std::move(next);
    return true;
}

std::optional<std::string> Keychain::password(std::string_view service, std::string_view account) const
{
    std::lock_guard lock(mutex_);
    refreshLocked();
    auto found = items_.find(std::make_pair(std::string(service), std::string(account)));
    if (found == items_.end()) return std::nullopt;
    return found->second;
}

bool Keychain::deletePassword(std::string_view service, std::string_view account)
{
    std::lock_guard lock(mutex_);
    detail::SettingsFileLock fileLock(file_.string());
    refreshLocked();
    Items next = items_;
    // A missing item returns false without rewriting the file.
    if (next.erase(std::make_pair(std::string(service), std::string(account))) == 0) return false;
    if (!saveLocked(next)) return false;
    items_ = std::move(next);
    return true;
}

std::string Keychain::lastError() const
{
    std::lock_guard lock(mutex_);
    return error_;
}

}  // namespace foundation
