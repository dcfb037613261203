/*
 * Locates the resource folder and reads the information dictionary from it. The folder is chosen
 * anew on each call, except that the search around the executable runs once and is remembered. The
 * main bundle's dictionary is also read just once, so a different folder must be set before its
 * first use to have an effect on it.
 */
#include "platform/foundation/bundle.h"

#include <cstdlib>
#include <mutex>
#include <system_error>

#include "platform/foundation/file_error.h"
#include "platform/foundation/file_manager.h"
#include "platform/foundation/json.h"
#include "platform/foundation/log.h"

namespace foundation {

namespace {

struct ResourceState {
    std::mutex mutex;
    std::filesystem::path chosen;
};

ResourceState& resources()
{
    static auto* state = new ResourceState;
    return *state;
}

std::filesystem::path searchNextToExecutable()
{
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    // Without the executable's path the answer is relative to the working directory.
    if (error) return "resources";
    const auto folder = executable.parent_path();
    // For /opt/app/bin/tool this tries /opt/app/bin/resources and then /opt/app/resources. The
    // error_code overload makes a failed check count as no match instead of throwing.
    for (const auto& candidate : {folder / "resources", folder.parent_path() / "resources"}) {
        if (std::filesystem::is_directory(candidate, error)) return candidate;
    }
    return folder / "resources";
}

}  // namespace

std::filesystem::path resourceDirectory()
{
    {
        ResourceState& state = resources();
        std::lock_guard lock(state.mutex);
        if (!state.chosen.empty()) return state.chosen;
    }
    // Read on every call, and a variable that is set but empty counts as unset.
    if (const char* overridden = std::getenv("OVL_RESOURCES"); overridden && *overridden) return overridden;
    static const std::filesystem::path found = searchNextToExecutable();
    return found;
}

void setResourceDirectory(std::filesystem::path directory)
{
    ResourceState& state = resources();
    std::lock_guard lock(state.mutex);
    state.chosen = std::move(directory);
}

std::optional<BundleInfo> BundleInfo::read(const std::filesystem::path& file, Error* error)
{
    auto bytes = readFile(file.string(), error);
    if (!bytes) return std::nullopt;
    auto parsed = parseJson(*bytes);
    if (!parsed || !parsed.value->isDictionary()) {
        // A parse failure keeps the parser's message; valid JSON of another kind, such as an
        // array, has none and gets its own.
        std::string why = parsed ? "not a JSON object" : parsed.error;
        fail(error, Error(kFileErrorDomain, kFileReadCorruptFileError,
                          Dictionary{{kLocalizedDescriptionKey, Value("unreadable " + file.string() + ": " + why)},
                                     {kFilePathErrorKey, Value(file.string())}}));
        return std::nullopt;
    }
    return BundleInfo(std::move(parsed.value->asDictionary()));
}

std::string BundleInfo::text(std::string_view key) const
{
    auto found = info_.find(key);
    if (found == info_.end()) return {};
    const std::string* value = found->second.getString();
    return value ? *value : std::string();
}

const BundleInfo& mainBundleInfo()
{
    static const BundleInfo info = [] {
        Error error;
        auto read = BundleInfo::read(resourceDirectory() / "Info.json", &error);
        if (!read) logf("[BundleInfo mainBundleInfo] %s", error.localizedDescription().c_str());
        // A failed read is remembered too: the empty dictionary stays for the life of the process
        // and the failure is logged once.
        return read.value_or(BundleInfo());
    }();
    return info;
}

}  // namespace foundation
