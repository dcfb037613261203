#include "platform/foundation/user_defaults_location.h"

#include <cstdlib>
#include <string>

namespace foundation::detail {

namespace {

std::filesystem::path fromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value ? std::filesystem::path(value) : std::filesystem::path();
}

std::filesystem::path userDirectory(const char* xdgVariable, const char* homeRelative, const char* ovlFolder)
{
    if (auto home = fromEnvironment("OVL_HOME"); !home.empty()) return home / ovlFolder;
    if (auto xdg = fromEnvironment(xdgVariable); !xdg.empty()) return xdg / "orvandelyte";
    auto home = fromEnvironment("HOME");
    if (home.empty()) home = std::filesystem::temp_directory_path();
    return home / homeRelative / "orvandelyte";
}

}  // namespace

std::filesystem::path settingsConfigurationDirectory()
{
    return userDirectory("XDG_CONFIG_HOME", ".config", "config");
}

std::filesystem::path settingsDataDirectory() { return userDirectory("XDG_DATA_HOME", ".local/share", "data"); }

}  // namespace foundation::detail
