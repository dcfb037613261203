#include "platform/foundation/standard_directories.h"

#include <cstdlib>
#include <unistd.h>

namespace foundation {

namespace {

constexpr const char* kApplicationFolder = "/orvandelyte";

// An environment variable's value, or empty when it is unset or empty. XDG
// says relative paths in these variables are invalid and must be ignored.
std::string absoluteEnvironmentPath(const char* name)
{
    const char* value = std::getenv(name);
    if (!value || value[0] != '/') return {};
    return value;
}

// The application's folder in an XDG base directory, or below OVL_HOME.
std::string baseDirectory(const char* variable, const char* defaultBelowHome, const char* folderBelowOvlHome)
{
    std::string ovlHome = absoluteEnvironmentPath("OVL_HOME");
    if (!ovlHome.empty()) return ovlHome + "/" + folderBelowOvlHome;
    std::string base = absoluteEnvironmentPath(variable);
    if (!base.empty()) return base + kApplicationFolder;
    std::string home = absoluteEnvironmentPath("HOME");
    return (home.empty() ? "/tmp" : home) + "/" + defaultBelowHome + kApplicationFolder;
}

std::string runtimeDirectory()
{
    std::string ovlHome = absoluteEnvironmentPath("OVL_HOME");
    if (!ovlHome.empty()) return ovlHome + "/run";
    std::string base = absoluteEnvironmentPath("XDG_RUNTIME_DIR");
    if (!base.empty()) return base + kApplicationFolder;
    return "/tmp" + std::string(kApplicationFolder) + "-" + std::to_string(::getuid());
}

}  // namespace

std::string standardDirectoryPath(StandardDirectory which)
{
    std::string data = baseDirectory("XDG_DATA_HOME", ".local/share", "data");
    switch (which) {
    case StandardDirectory::ApplicationData: return data;
    case StandardDirectory::Documents: return data + "/documents";
    case StandardDirectory::ApplicationGroup: return data + "/group";
    case StandardDirectory::ApplicationSupport: return data + "/support";
    case StandardDirectory::Caches: return baseDirectory("XDG_CACHE_HOME", ".cache", "caches");
    case StandardDirectory::Configuration: return baseDirectory("XDG_CONFIG_HOME", ".config", "config");
    case StandardDirectory::Runtime: return runtimeDirectory();
    }
    return data;
}

}  // namespace foundation
