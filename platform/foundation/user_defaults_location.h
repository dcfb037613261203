#pragma once

#include <filesystem>

namespace foundation::detail {

// Where the user defaults and the keychain keep their files: with OVL_HOME
// set, its "config" and "data" folders; otherwise "orvandelyte" under
// $XDG_CONFIG_HOME (~/.config) and $XDG_DATA_HOME (~/.local/share).
std::filesystem::path settingsConfigurationDirectory();
std::filesystem::path settingsDataDirectory();

}  // namespace foundation::detail
