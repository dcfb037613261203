// The settings files as the application finds them on disk: the user
// defaults and the keychain read a file of any content. A file that does not
// read as JSON is reported with an error; the defaults and the keychain
// built over it answer, and what they write afterwards reads back.
#include <fstream>

#include "fuzz/fuzz_input.h"
#include "fuzz/scratch_directory.h"
#include "platform/foundation/keychain.h"
#include "platform/foundation/user_defaults.h"
#include "platform/foundation/user_defaults_file.h"

using ovl_fuzz::require;

namespace {

const std::filesystem::path& folder() { return ovl_fuzz::scratchDirectory("settings"); }

void place(const std::filesystem::path& file, std::string_view contents)
{
    std::filesystem::remove_all(folder());
    std::filesystem::create_directories(folder());
    std::ofstream(file, std::ios::binary).write(contents.data(), static_cast<std::streamsize>(contents.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto contents = ovl_fuzz::text(data, size);
    const auto file = folder() / "settings.json";
    place(file, contents);
    std::string error;
    const auto document = foundation::detail::readSettingsFile(file.string(), error);
    require(document.has_value() == error.empty());

    {
        foundation::UserDefaults defaults(file);
        for (const auto& [key, value] : defaults.dictionaryRepresentation()) {
            (void)defaults.stringForKey(key);
            (void)defaults.boolForKey(key);
            (void)defaults.integerForKey(key);
            (void)defaults.doubleForKey(key);
            (void)defaults.URLForKey(key);
        }
        defaults.setString("lastWatchedShow", "Harbour Lights");
        defaults.synchronize();
        foundation::UserDefaults reread(file);
        require(reread.stringForKey("lastWatchedShow") == std::optional<std::string>("Harbour Lights"));
    }

    place(file, contents);
    {
        foundation::Keychain keychain(file);
        (void)keychain.password("ovl.feeds", "viewer");
        require(keychain.setPassword("ovl.cloud", "viewer", "tide-table-7"));
        require(foundation::Keychain(file).password("ovl.cloud", "viewer") == std::optional<std::string>("tide-table-7"));
    }
    return 0;
}
