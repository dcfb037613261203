#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/error.h"
#include "platform/foundation/value.h"

namespace foundation {

// The application package's resources/ folder: the one set with
// setResourceDirectory(), else $OVL_RESOURCES, else the first resources/
// found next to the running executable or one level above it (the build tree
// links build/resources to the source tree's resources/).
std::filesystem::path resourceDirectory();
// Points the process at another resources/ folder; an empty path returns to
// $OVL_RESOURCES and the search next to the executable.
void setResourceDirectory(std::filesystem::path directory);

// The package's information dictionary, resources/Info.json, with the
// platform's keys ("CFBundleIdentifier", "CFBundleShortVersionString",
// "CFBundleVersion", "CFBundleDisplayName").
class BundleInfo {
public:
    // Nothing, with *error filled, when the file is missing or is not a JSON object.
    static std::optional<BundleInfo> read(const std::filesystem::path& file, Error* error = nullptr);
    explicit BundleInfo(Dictionary info = {}) : info_(std::move(info)) {}

    const Dictionary& infoDictionary() const { return info_; }
    // The text under the key; "" when it is missing or not text.
    std::string text(std::string_view key) const;

    std::string identifier() const { return text("CFBundleIdentifier"); }
    std::string shortVersion() const { return text("CFBundleShortVersionString"); }
    std::string build() const { return text("CFBundleVersion"); }
    std::string displayName() const { return text("CFBundleDisplayName"); }

private:
    Dictionary info_;
};

// The running application's information, read from resourceDirectory() on
// first use (empty, with the failure logged, when it cannot be read).
const BundleInfo& mainBundleInfo();

}  // namespace foundation
