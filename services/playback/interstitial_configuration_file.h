#pragma once

#include <filesystem>

#include "services/playback/interstitial_configuration.h"

namespace ovl {

inline constexpr const char* kOVLInterstitialConfigurationFileName = "interstitial_configuration.json";

// Reads the configuration: the copy in `documentsDirectory` when there is
// one, otherwise the package's copy in `bundleDirectory`. A documents copy
// that cannot be read or is not a JSON object is logged and the package copy
// is read instead; when no copy is good the configuration is empty
// (`loadedFromFile` false: nothing can be rendered from it).
OVLInterstitialConfigurationRef ovlReadInterstitialConfiguration(const std::filesystem::path& documentsDirectory,
                                                                 const std::filesystem::path& bundleDirectory);

// The application's documents directory and the package's resource directory,
// each worked out on its first call and kept.
const std::filesystem::path& ovlInterstitialApplicationDocumentsDirectory();
const std::filesystem::path& ovlInterstitialApplicationBundleDirectory();

// The process-wide configuration, read from the two directories above on the
// first call and returned by every later one.
OVLInterstitialConfigurationRef ovlCachedInterstitialConfiguration();
// Tests: the next ovlCachedInterstitialConfiguration() reads again.
void ovlResetCachedInterstitialConfigurationForTesting();

}  // namespace ovl
