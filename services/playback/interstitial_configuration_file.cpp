/*
 * Loads the interstitial configuration from JSON and keeps one result for the whole process.
 * readCopy turns a failed read, a failed parse or a top level that is not an object into a logged
 * empty result, so ovlReadInterstitialConfiguration only has to choose between copies. The cached
 * accessor feeds it the two standard directories and holds one mutex over both the check and the
 * read.
 */
#include "services/playback/interstitial_configuration_file.h"

#include <mutex>
#include <optional>
#include <string>

#include "platform/foundation/bundle.h"
#include "platform/foundation/error.h"
#include "platform/foundation/file_manager.h"
#include "platform/foundation/json.h"
#include "platform/foundation/log.h"
#include "platform/foundation/standard_directories.h"

namespace ovl {

namespace fs = std::filesystem;

namespace {

// The parsed object of one copy, or nothing with the reason logged.
std::optional<foundation::Dictionary> readCopy(const fs::path& file)
{
    foundation::Error error;
    const auto bytes = foundation::readFile(file.string(), &error);
    if (!bytes) {
        foundation::logf(foundation::LogLevel::Error, "Configuration JSON Data Read Error: %s",
                         error.description().c_str());
        return std::nullopt;
    }
    auto parsed = foundation::parseJson(*bytes);
    if (!parsed) {
        foundation::logf(foundation::LogLevel::Error, "Configuration JSON Error: %s (%s)", parsed.error.c_str(),
                         file.c_str());
        return std::nullopt;
    }
    if (!parsed.value->isDictionary()) {
        foundation::logf(foundation::LogLevel::Error, "Configuration JSON Error: not a JSON object (%s)", file.c_str());
        return std::nullopt;
    }
    return std::move(parsed.value->asDictionary());
}

// `configuration` is null until the first read and is touched only with `mutex` held.
struct CachedConfiguration {
    std::mutex mutex;
    OVLInterstitialConfigurationRef configuration;
};

CachedConfiguration& cached()
{
    // Allocated once and never deleted, so the state stays usable for code that still runs during
    // static destruction.
    static auto* state = new CachedConfiguration;
    return *state;
}

}  // namespace

OVLInterstitialConfigurationRef ovlReadInterstitialConfiguration(const fs::path& documentsDirectory,
                                                                 const fs::path& bundleDirectory)
{
    const fs::path documentsCopy = documentsDirectory / kOVLInterstitialConfigurationFileName;
    const fs::path packageCopy = bundleDirectory / kOVLInterstitialConfigurationFileName;
    // With an error code exists() does not throw; a path that cannot be examined counts as
    // missing, and the package copy is read without the warning below.
    std::error_code ignored;
    std::optional<foundation::Dictionary> json;
    if (fs::exists(documentsCopy, ignored)) {
        json = readCopy(documentsCopy);
        if (!json)
            foundation::logf(foundation::LogLevel::Warning, "The configuration in %s is unusable; reading %s instead",
                             documentsCopy.c_str(), packageCopy.c_str());
    }
    if (!json) json = readCopy(packageCopy);
    auto configuration = OVLInterstitialConfiguration::initWithJSONDictionary(json ? &*json : nullptr);
    // The exporter tests this flag and refuses to build a movie from a configuration without it.
    configuration->loadedFromFile = json.has_value();
    if (!json) foundation::log(foundation::LogLevel::Error, "No usable interstitial configuration: rendered interstitials are off");
    return configuration;
}

const fs::path& ovlInterstitialApplicationDocumentsDirectory()
{
    static const fs::path directory = foundation::standardDirectoryPath(foundation::StandardDirectory::Documents);
    return directory;
}

const fs::path& ovlInterstitialApplicationBundleDirectory()
{
    static const fs::path directory = foundation::resourceDirectory();
    return directory;
}

OVLInterstitialConfigurationRef ovlCachedInterstitialConfiguration()
{
    auto& state = cached();
    std::lock_guard lock(state.mutex);
    // Even an unusable configuration is an object, so a failed read is cached too and files added
    // later go unnoticed until the reset. Holding the lock through the read makes simultaneous
    // first callers wait for one result.
    if (!state.configuration)
        state.configuration = ovlReadInterstitialConfiguration(ovlInterstitialApplicationDocumentsDirectory(),
                                                               ovlInterstitialApplicationBundleDirectory());
    return state.configuration;
}

void ovlResetCachedInterstitialConfigurationForTesting()
{
    auto& state = cached();
    std::lock_guard lock(state.mutex);
    // A drawer that already took the configuration keeps its own reference; only later requests
    // see the new read.
    state.configuration.reset();
}

}  // namespace ovl
