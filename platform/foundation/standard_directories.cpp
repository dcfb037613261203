#include "platform/foundation/standard_directories.h"

#include <cstdlib>
#include <unistd.h>

namespace foundation {

namespace {

constexpr const char* kApplicationFolder = "orvandelyte";

// An environment variable's value, or empty when it is unset or empty. XDG
// says relative paths in these variables are invalid and must be ignored.
std::string absoluteEnvironmentPath(const char* name)
{
    const char* value = std::getenv(name);
    if (!value || value[0] != '/') return {};
    return value;
}

std::string homeDirectory()
{
    std::string home = absoluteEnvironmentPath("HOME");
    return home.empty() ? "/tmp" : home;
}

std::string xdgBase(const char* variable, const char* fallbackBelowHome)
{
    std::string base = absoluteEnvironmentPath(variable);
    return base.empty() ? homeDirectory() + "/" + fallbackBelowHome : base;
}

std::string runtimeBase()
{
    std::string base = absoluteEnvironmentPath("XDG_RUNTIME_DIR");
    if (!base.empty()) return base + "/" + kApplicationFolder;
    return "/tmp/" + std::string(kApplicationFolder) + "-" + std::to_string(::getuid());
}

const char* folderBelowOvlHome(StandardDirectory which)
{
    switch (which) {
    case StandardDirectory::Documents: return "documents";
    case StandardDirectory::ApplicationGroup: return "group";
    case StandardDirectory::ApplicationSupport: return "support";
    case StandardDirectory::Caches: return "caches";
    case StandardDirectory::Configuration: return "config";
    case StandardDirectory::Runtime: return "run";
    }
    return "";
}

}  // namespace

std::string standardDirectoryPath(StandardDirectory which)
{
    std::string ovlHome = absoluteEnvironmentPath("OVL_HOME");
    if (!ovlHome.empty()) return ovlHome + "/" + folderBelowOvlHome(which);

    std::string data = xdgBase("XDG_DATA_HOME", ".local/share") + "/" + kApplicationFolder;
    switch (which) {
    case StandardDirectory::Documents: return data + "/documents";
    case StandardDirectory::ApplicationGroup: return data + "/group";
    case StandardDirectory::ApplicationSupport: return data + "/support";
    case StandardDirectory::Caches: return xdgBase("XDG_CACHE_HOME", ".cache") + "/" + kApplicationFolder;
    case StandardDirectory::Configuration: return xdgBase("XDG_CONFIG_HOME", ".config") + "/" + kApplicationFolder;
    case StandardDirectory::Runtime: return runtimeBase();
    }
    return data;
}

}  // namespace foundation
