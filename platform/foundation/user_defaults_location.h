#pragma once

#include <filesystem>

namespace foundation::detail {

// Where the user defaults and the keychain keep their files: the standard
// configuration and application data directories (standard_directories.h).
std::filesystem::path settingsConfigurationDirectory();
std::filesystem::path settingsDataDirectory();

}  // namespace foundation::detail
