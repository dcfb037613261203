/*
 * Resolves the resources folder: a directory that was set wins, otherwise one search around the
 * executable runs at the first need and its answer is kept for the process.
 */
#include "platform/ui/resource_directory.h"

#include <system_error>

namespace ui {
namespace {

std::filesystem::path& chosenDirectory()
{
    static std::filesystem::path directory;
    return directory;
}

std::filesystem::path searchNextToExecutable()
{
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return "resources";
    const auto folder = executable.parent_path();
    // For /opt/app/bin/tool this tries /opt/app/bin/resources, then /opt/app/resources.
    for (const auto& candidate : {folder / "resources", folder.parent_path() / "resources"}) {
        if (std::filesystem::is_directory(candidate, error)) return candidate;
    }
    return folder / "resources";
}

}  // namespace

std::filesystem::path resourceDirectory()
{
    // Setting an empty path therefore brings the search result back.
    if (!chosenDirectory().empty()) return chosenDirectory();
    static const std::filesystem::path found = searchNextToExecutable();
    return found;
}

void setResourceDirectory(std::filesystem::path directory) { chosenDirectory() = std::move(directory); }

}  // namespace ui
