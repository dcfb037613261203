#include "services/data/local_urls.h"

#include <cctype>
#include <cstring>
#include <system_error>

#include "services/data/data_settings.h"
#include "platform/foundation/file_error.h"
#include "platform/foundation/file_manager.h"
#include "platform/foundation/log.h"
#include "platform/foundation/standard_directories.h"
#include "platform/ui/resource_directory.h"

namespace ovl {

namespace {

namespace fs = std::filesystem;

// Creates a directory that the system expects to exist; a failure is only
// logged, and later writes into it report their own errors.
fs::path ensuredDirectory(const fs::path& directory)
{
    foundation::Error error;
    if (!foundation::createDirectory(directory.string(), &error))
        foundation::logf("directoryCreationError: %s", error.description().c_str());
    return directory;
}

std::optional<fs::path> inGroupContainer(const std::string& fileName)
{
    auto container = OVLLocalURLs::ovl_applicationGroupSharedDirectoryURL();
    if (!container) return std::nullopt;
    return *container / fileName;
}

// Keeps ASCII letters, digits and the characters of `kept`, drops those of
// `removed` and writes "_" for any other character (one or more UTF-8 bytes).
std::string mappedCharacters(std::string_view name, const char* kept, const char* removed)
{
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (c >= 0x80) {
            while (i + 1 < name.size() && (static_cast<unsigned char>(name[i + 1]) & 0xC0) == 0x80) ++i;
            out += '_';
        } else if (std::isalnum(c) || (c != 0 && std::strchr(kept, c))) {
            out += static_cast<char>(c);
        } else if (c == 0 || !std::strchr(removed, c)) {
            out += '_';
        }
    }
    return out;
}

foundation::Error errorFor(const std::error_code& code, const fs::path& path)
{
    return foundation::fileError(code, foundation::FileAccess::Write, path.string());
}

}  // namespace

std::optional<fs::path> OVLLocalURLs::ovl_applicationGroupSharedDirectoryURL()
{
    if (OVLDataSettings::shared().applicationGroupIdentifier.empty()) return std::nullopt;
    // The platform provides the container: it exists whenever it is asked for.
    return ensuredDirectory(foundation::standardDirectoryPath(foundation::StandardDirectory::ApplicationGroup));
}

fs::path OVLLocalURLs::ovl_includedDataDirectory() { return ui::resourceDirectory() / "IncludedData"; }

fs::path OVLLocalURLs::ovl_applicationSupportDirectory()
{
    return ensuredDirectory(foundation::standardDirectoryPath(foundation::StandardDirectory::ApplicationSupport));
}

fs::path OVLLocalURLs::ovl_documentsDirectoryURL()
{
    return foundation::standardDirectoryPath(foundation::StandardDirectory::Documents);
}

std::string OVLLocalURLs::ovl_sanitizedName(std::string_view name)
{
    // Of what a URL path allows unescaped, the punctuation goes and the
    // symbols stay.
    return mappedCharacters(name, "$+=~_-", "!&'()*,./:@");
}

std::string OVLLocalURLs::ovl_feedFileName(std::string_view name) { return "OVLFeed_" + ovl_sanitizedName(name) + ".json"; }

std::optional<fs::path> OVLLocalURLs::ovl_localFeedURLWithFileName(const std::string& fileName,
                                                                   bool fallbackToIncludedData)
{
    auto candidate = inGroupContainer(fileName);
    if (!candidate) return std::nullopt;
    std::error_code ignored;
    if (fallbackToIncludedData && !fs::exists(*candidate, ignored)) return ovl_includedDataDirectory() / fileName;
    return candidate;
}

std::optional<fs::path> OVLLocalURLs::ovl_localFeedURLWithName(std::string_view name, bool fallbackToIncludedData)
{
    return ovl_localFeedURLWithFileName(ovl_feedFileName(name), fallbackToIncludedData);
}

std::optional<fs::path> OVLLocalURLs::ovl_localUserDataURLWithName(std::string_view name)
{
    auto container = ovl_applicationGroupSharedDirectoryURL();
    if (!container) return std::nullopt;
    return ovl_localUserDataURLWithName(name, *container);
}

fs::path OVLLocalURLs::ovl_localUserDataURLWithName(std::string_view name, const fs::path& directory)
{
    return directory / ("OVLUserData_" + std::string(name) + ".json");
}

std::optional<fs::path> OVLLocalURLs::ovl_watchKitJSONDataURL() { return inGroupContainer("OVLWatchKitData.json"); }

fs::path OVLLocalURLs::ovl_interstitialCacheDirectory()
{
    return ensuredDirectory(fs::path(foundation::standardDirectoryPath(foundation::StandardDirectory::Caches)) /
                            "OVL_Interstitials");
}

fs::path OVLLocalURLs::ovl_cachedInterstitialAssetURLForVideoID(std::int64_t videoID)
{
    return ovl_interstitialCacheDirectory() / (std::to_string(videoID) + ".mp4");
}

fs::path OVLLocalURLs::ovl_defaultInterstitialDirectory()
{
    return ensuredDirectory(ovl_applicationSupportDirectory() / "Default_Interstitials");
}

fs::path OVLLocalURLs::ovl_includedDefaultInterstitialDirectory()
{
    return ui::resourceDirectory() / "OVL_Included_Default_Interstitials";
}

fs::path OVLLocalURLs::ovl_defaultInterstitialURLForCategory(std::string_view category, bool included)
{
    // The characters a URL path does not allow are replaced, and so is "/":
    // a category from a feed never leads out of the directory.
    const std::string stem = mappedCharacters(category, "!$&'()*+,-.:=@_~", "");
    const fs::path directory = included ? ovl_includedDefaultInterstitialDirectory() : ovl_defaultInterstitialDirectory();
    return directory / (stem + ".mp4");
}

bool ovl_moveItemAtURL(const fs::path& source, const fs::path& target, bool replaceExisting,
                       std::optional<foundation::Error>* error)
{
    auto fail = [&](const std::error_code& code, const fs::path& path) {
        if (error) *error = errorFor(code, path);
        return false;
    };
    std::error_code code;
    // A missing source fails before anything at the target is touched.
    if (!fs::exists(fs::symlink_status(source, code))) return fail(std::make_error_code(std::errc::no_such_file_or_directory), source);
    const auto targetStatus = fs::symlink_status(target, code);
    if (fs::exists(targetStatus)) {
        if (!replaceExisting) return fail(std::make_error_code(std::errc::file_exists), target);
        // rename() replaces a file in one step, so the old file stays until
        // the new one is in place; only a directory must go first.
        if (fs::is_directory(targetStatus)) {
            fs::remove_all(target, code);
            if (code) return fail(code, target);
        }
    }
    fs::rename(source, target, code);
    if (code == std::errc::cross_device_link) {
        // Another file system: copy next to the target, then rename over it.
        const fs::path staging = target.string() + ".moving";
        code.clear();
        fs::copy_file(source, staging, fs::copy_options::overwrite_existing, code);
        if (!code) fs::rename(staging, target, code);
        if (code) {
            std::error_code ignored;
            fs::remove(staging, ignored);
            return fail(code, target);
        }
        fs::remove(source, code);
        code.clear();
    }
    if (code) return fail(code, source);
    return true;
}

}  // namespace ovl
