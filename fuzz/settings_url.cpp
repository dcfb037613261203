// The settings-URL handler: no URL writes or removes a protected key, and a
// URL does nothing while developer mode is off.
#include <unistd.h>

#include <filesystem>
#include <utility>

#include "fuzz/fuzz_input.h"
#include "services/data/settings_url.h"

using ovl_fuzz::require;

namespace {

// Protected keys and the values they hold before every URL.
const std::pair<const char*, const char*> kProtected[] = {
    {"OVLFeedSettingsFeedDictionaryURL", "https://feeds.orvandelyte.example/dictionary.json"},
    {"CloudDatabaseAddress", "postgresql://127.0.0.1:5432/ovl"},
    {"PushNotificationToken", "4f2a9c"},
};

// Both stores are function statics, built on the first call and shared by every later input in the
// process, so what one URL leaves behind is still there for the next. The process id in the folder
// name keeps fuzzers running side by side out of each other's files.
foundation::UserDefaults& defaults(bool developerMode)
{
    static const auto directory = std::filesystem::temp_directory_path() /
                                  ("ovl-fuzz-settings-" + std::to_string(::getpid()));
    // The comma operator creates the folder before this store is constructed; the store below
    // relies on that, so their order matters.
    static foundation::UserDefaults on((std::filesystem::create_directories(directory), directory / "on.json"));
    static foundation::UserDefaults off(directory / "off.json");
    return developerMode ? on : off;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto url = foundation::Url::parse(ovl_fuzz::text(data, size));
    if (!url) return 0;
    for (bool developerMode : {true, false}) {
        auto& settings = defaults(developerMode);
        settings.setBool(ovl::kOVLDeveloperModeEnabledKey, developerMode);
        for (const auto& [key, value] : kProtected) settings.setString(key, value);
        // Taken after the mode and the protected keys are set, so a later difference can only come
        // from the handler.
        const auto before = settings.dictionaryRepresentation();
        ovl::gvn_handleUserDefaultsURL(settings, *url);
        require(settings.boolForKey(ovl::kOVLDeveloperModeEnabledKey) == developerMode);
        for (const auto& [key, value] : kProtected) require(settings.stringForKey(key) == value);
        // With the mode on, a URL may change other keys, so the whole store is compared only with
        // it off.
        if (!developerMode) require(settings.dictionaryRepresentation() == before);
    }
    return 0;
}
