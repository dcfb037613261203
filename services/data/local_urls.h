#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/error.h"

namespace ovl {

// Where the phone data layer and the playback engine keep their files: feed
// copies, user data and the watch data file in the application-group
// container; rendered interstitial movies in the caches; downloaded default
// interstitials in the application support directory; fallback feeds and
// default interstitials in the application package.
struct OVLLocalURLs {
    // Nothing outside an application group (an empty group identifier).
    static std::optional<std::filesystem::path> ovl_applicationGroupSharedDirectoryURL();
    static std::filesystem::path ovl_includedDataDirectory();
    // Created when missing.
    static std::filesystem::path ovl_applicationSupportDirectory();
    static std::filesystem::path ovl_documentsDirectoryURL();

    // The feed file of a name in the group container; with the fallback, the
    // same file name in the included data when the container has no such file.
    static std::optional<std::filesystem::path> ovl_localFeedURLWithName(std::string_view name,
                                                                         bool fallbackToIncludedData = true);
    // The same for a file name already made (OVLFeedListEntry's own name).
    static std::optional<std::filesystem::path> ovl_localFeedURLWithFileName(const std::string& fileName,
                                                                             bool fallbackToIncludedData);
    static std::optional<std::filesystem::path> ovl_localUserDataURLWithName(std::string_view name);
    // "OVLUserData_<name>.json" (the name unchanged) in a directory of the caller's.
    static std::filesystem::path ovl_localUserDataURLWithName(std::string_view name,
                                                              const std::filesystem::path& directory);
    static std::optional<std::filesystem::path> ovl_watchKitJSONDataURL();

    static std::filesystem::path ovl_interstitialCacheDirectory();
    static std::filesystem::path ovl_cachedInterstitialAssetURLForVideoID(std::int64_t videoID);
    static std::filesystem::path ovl_defaultInterstitialDirectory();
    static std::filesystem::path ovl_includedDefaultInterstitialDirectory();
    static std::filesystem::path ovl_defaultInterstitialURLForCategory(std::string_view category, bool included);

    // A name as file names carry it: every character a URL path does not
    // allow becomes "_", then punctuation other than "_" and "-" is removed,
    // leaving letters, digits, "_", "-", "$", "+", "=" and "~".
    static std::string ovl_sanitizedName(std::string_view name);
    // "OVLFeed_<sanitised name>.json".
    static std::string ovl_feedFileName(std::string_view name);
};

// Moves a file, first removing an item at the target when `replaceExisting`;
// false with the reason in `error` (when given) when the removal or the move
// fails (file errors of file_error.h), leaving the source where it was and
// the target as it was. Works across file systems.
bool ovl_moveItemAtURL(const std::filesystem::path& source, const std::filesystem::path& target, bool replaceExisting,
                       std::optional<foundation::Error>* error);

}  // namespace ovl
