/*
 * Asks for the standard directory on each call and keeps no path here, so a later answer may
 * differ.
 */
#include "platform/foundation/user_defaults_location.h"

#include "platform/foundation/standard_directories.h"

namespace foundation::detail {

std::filesystem::path settingsConfigurationDirectory()
{
    return standardDirectoryPath(StandardDirectory::Configuration);
}

std::filesystem::path settingsDataDirectory() { return standardDirectoryPath(StandardDirectory::ApplicationData); }

}  // namespace foundation::detail
