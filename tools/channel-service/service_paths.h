/*
 * URL paths shared by the demo service's code; the directory paths end in a slash because ids and
 * file names are appended directly.
 */
#pragma once

namespace channel_service {

// The URL paths of the demo channel service.
inline constexpr const char* kPhoneDictionaryPath = "/feeds/ov/mobile/3268/dictionary.json";
inline constexpr const char* kTabletIdiomDictionaryPath = "/feeds/ov/mobile/3267/dictionary.json";
inline constexpr const char* kFeedDirectoryPath = "/feeds/ov/mobile/feeds/";
inline constexpr const char* kAiringsPath = "/ov/api/schedulefeed/airings";
inline constexpr const char* kGalleryPath = "/ov/api/assets/images";
inline constexpr const char* kImageDirectoryPath = "/images/";
inline constexpr const char* kVideoDirectoryPath = "/videos/";
inline constexpr const char* kControlPath = "/_control";
// Has a scheme and no trailing slash, since the path appended to it begins with one.
inline constexpr const char* kSharingHost = "https://www.orvandelyte.example";

}  // namespace channel_service
