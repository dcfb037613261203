/*
 * Stores user-data items as JSON files, reads them back and sweeps up what interrupted saves left
 * behind. A save checks the representation, then the directory, then creates the directory and
 * writes the file; the first step to fail logs its reason, fills the optional error and ends the
 * save. Saving and loading build the path from the item's name with the same helper, so one name
 * leads to the same file both ways.
 */
#include "services/data/user_data_file.h"

#include <chrono>
#include <filesystem>

#include "services/data/local_urls.h"
#include "platform/foundation/atomic_write.h"
#include "platform/foundation/file_manager.h"
#include "platform/foundation/json.h"
#include "platform/foundation/log.h"

namespace ovl {

bool saveUserDataItem(const OVLUserDataProtocol& item, const std::string& directory, foundation::Error* error)
{
    // Taken once, so the value that passes the check is the value that gets written; a bad one is
    // refused before the directory is touched.
    foundation::Value representation = item.dictionaryRepresentation();
    if (!representation.isDictionary() || !foundation::isValidJsonObject(representation)) {
        foundation::Error invalid = foundation::Error::withDescription(
            kOVLUserDataErrorDomain, kOVLUserDataInvalidRepresentationError,
            "The user data \"" + item.name() + "\" is not a JSON object");
        foundation::logf("JSON Data Error: %s", invalid.description().c_str());
        if (error) *error = invalid;
        return false;
    }
    foundation::Error failure;
    if (directory.empty()) {
        failure = foundation::Error::withDescription(kOVLUserDataErrorDomain, kOVLUserDataNoDirectoryError,
                                                     "There is no application group container for user data");
        foundation::logf("JSON Data write error: %s", failure.description().c_str());
        if (error) *error = failure;
        return false;
    }
    const std::string path = OVLLocalURLs::ovl_localUserDataURLWithName(item.name(), directory).string();
    // The && keeps the order: when the directory cannot be created no write is tried, and failure
    // holds the directory's error.
    bool written = foundation::createDirectory(directory, &failure) &&
                   foundation::writeFileAtomically(path, foundation::writeJson(representation, true), &failure);
    if (!written) {
        foundation::logf("JSON Data write error: %s", failure.description().c_str());
        if (error) *error = failure;
    }
    return written;
}

std::optional<foundation::Value> loadUserDataFile(const std::string& name, const std::string& directory)
{
    if (directory.empty()) return std::nullopt;
    const std::string path = OVLLocalURLs::ovl_localUserDataURLWithName(name, directory).string();
    // No file is the normal state before the first save, so this gives nothing without a log line.
    if (!foundation::fileExists(path)) return std::nullopt;
    auto bytes = foundation::readFile(path);
    if (!bytes) return std::nullopt;
    auto parsed = foundation::parseJson(*bytes);
    if (!parsed) {
        foundation::logf("JSON Error: %s", parsed.error.c_str());
        return std::nullopt;
    }
    if (auto* object = parsed.value->getDictionary()) {
        foundation::Dictionary named = *object;
        named["name"] = foundation::Value(name);
        return foundation::Value(std::move(named));
    }
    return parsed.value;
}

void removeAbandonedUserDataTemporaries(const std::string& directory)
{
    namespace fs = std::filesystem;
    if (directory.empty()) return;
    std::error_code ec;
    const auto abandoned = fs::file_time_type::clock::now() - std::chrono::minutes(1);
    for (fs::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // For ".OVLUserData_Notes.json.a1B2c3" the length is 30 and json is 18, which leaves the
        // 12 characters of ".json.XXXXXX". Searching from the end keeps a ".json." within the
        // item's own name from being taken for the suffix.
        const auto json = name.rfind(".json.");
        const bool temporary = name.starts_with(".OVLUserData_") && json != std::string::npos &&
                               name.size() - json == std::string_view(".json.XXXXXX").size();
        if (!temporary || !it->is_regular_file(ec)) continue;
        // Kept apart from ec, which ends the loop, so a file that cannot be dated or removed does
        // not stop the sweep.
        std::error_code timeError;
        if (auto written = fs::last_write_time(it->path(), timeError); !timeError && written < abandoned)
            fs::remove(it->path(), timeError);
    }
}

}  // namespace ovl
