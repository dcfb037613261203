/*
 * Checks where each standard directory lies under three layers of settings. OVL_HOME wins over
 * everything, then the XDG variables apply, and without a usable one the path falls back to a
 * default. Every case runs through the three layers in turn by changing the environment between
 * calls, so the lookup has to read the variables afresh each time.
 */
#include "platform/foundation/standard_directories.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/platform/foundation/scoped_environment.h"

namespace {

using foundation::StandardDirectory;
using foundation::standardDirectoryPath;

struct DirectoryCase {
    StandardDirectory which;
    std::string underOvlHome;
    std::string underXdg;
    std::string underHomeDefaults;
};

TEST(StandardDirectories, FollowXdgAndOvlHomeOverridesAll)
{
    // Documents, group and support lie below the data directory in every column. Runtime has no
    // default below HOME and uses a folder in /tmp that carries the user id.
    const DirectoryCase cases[] = {
        {StandardDirectory::ApplicationData, "/o/data", "/xd/orvandelyte", "/h/.local/share/orvandelyte"},
        {StandardDirectory::Documents, "/o/data/documents", "/xd/orvandelyte/documents", "/h/.local/share/orvandelyte/documents"},
        {StandardDirectory::ApplicationGroup, "/o/data/group", "/xd/orvandelyte/group", "/h/.local/share/orvandelyte/group"},
        {StandardDirectory::ApplicationSupport, "/o/data/support", "/xd/orvandelyte/support", "/h/.local/share/orvandelyte/support"},
        {StandardDirectory::Caches, "/o/caches", "/xc/orvandelyte", "/h/.cache/orvandelyte"},
        {StandardDirectory::Configuration, "/o/config", "/xg/orvandelyte", "/h/.config/orvandelyte"},
        {StandardDirectory::Runtime, "/o/run", "/xr/orvandelyte", "/tmp/orvandelyte-" + std::to_string(::getuid())},
    };
    for (const auto& c : cases) {
        // Made anew for each case, so the real environment is back before the next one starts.
        ScopedEnvironment env;
        env.set("HOME", "/h").set("XDG_DATA_HOME", "/xd").set("XDG_CACHE_HOME", "/xc");
        env.set("XDG_CONFIG_HOME", "/xg").set("XDG_RUNTIME_DIR", "/xr").set("OVL_HOME", "/o");
        EXPECT_EQ(standardDirectoryPath(c.which), c.underOvlHome);
        env.set("OVL_HOME", std::nullopt);
        EXPECT_EQ(standardDirectoryPath(c.which), c.underXdg);
        // Unset and relative XDG paths both fall back to the defaults below HOME.
        env.set("XDG_DATA_HOME", "relative").set("XDG_CACHE_HOME", std::nullopt);
        // An empty value counts as unset too, so configuration goes to /h/.config.
        env.set("XDG_CONFIG_HOME", "").set("XDG_RUNTIME_DIR", std::nullopt);
        EXPECT_EQ(standardDirectoryPath(c.which), c.underHomeDefaults);
    }
}

}  // namespace
