#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/ui/resource_directory.h"

namespace ovl_fuzz {

// An installation of its own in a temporary directory (OVL_HOME), reading the
// package's resources from the source tree (OVL_SOURCE_DIR, or the current
// directory): the store's files never touch the viewer's.
inline const std::filesystem::path& installation()
{
    static const std::filesystem::path home = [] {
        const auto path = std::filesystem::temp_directory_path() / ("ovl-fuzz-" + std::to_string(::getpid()));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
        ::setenv("OVL_HOME", path.c_str(), 1);
        const char* source = std::getenv("OVL_SOURCE_DIR");
        ui::setResourceDirectory(std::filesystem::path(source ? source : ".") / "resources");
        std::atexit([] { std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                                                     ("ovl-fuzz-" + std::to_string(::getpid()))); });
        return path;
    }();
    return home;
}

}  // namespace ovl_fuzz
