#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace ovl_fuzz {

// A temporary folder of this process for the target's files
// ("ovl-fuzz-<name>-<pid>"), made on first use and removed at exit.
inline const std::filesystem::path& scratchDirectory(const std::string& name)
{
    static std::map<std::string, std::filesystem::path> made;
    auto [entry, fresh] = made.try_emplace(name);
    if (fresh) {
        entry->second = std::filesystem::temp_directory_path() / ("ovl-fuzz-" + name + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(entry->second);
        if (made.size() == 1)
            std::atexit([] {
                for (const auto& [unused, path] : made) std::filesystem::remove_all(path);
            });
    }
    return entry->second;
}

}  // namespace ovl_fuzz
