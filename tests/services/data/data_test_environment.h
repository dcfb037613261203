/*
 * Gives a data test a home directory of its own and resets the process-wide settings, defaults,
 * keychain and HTTP client around it. A test builds the environment first, then overrides settings
 * or creates stores, since construction replaces the shared settings. Asynchronous work then runs
 * on the main run loop through runUntil or runFor, while the file helpers place and read content
 * below the temporary home.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "services/data/data_api_client.h"
#include "services/data/data_settings.h"
#include "platform/foundation/keychain.h"
#include "platform/foundation/run_loop.h"
#include "platform/foundation/user_defaults.h"
#include "platform/ui/resource_directory.h"
#include "tests/platform/foundation/bounded_wait.h"
#include "tests/platform/foundation/skip_ahead.h"

namespace ovl::test {

// A whole installation in a temporary directory: OVL_HOME, the package's
// resources, fresh user defaults, keychain and HTTP client, default settings.
class DataTestEnvironment {
public:
    DataTestEnvironment()
    {
        static int serial = 0;
        // The process ID separates test processes running in parallel, the serial separates
        // environments within one. Process 812 gets ovl-data-test-812-1, then ovl-data-test-812-2.
        home_ = std::filesystem::temp_directory_path() /
                ("ovl-data-test-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
        // Process IDs are reused, so a run that ended early may have left files under the same
        // name.
        std::filesystem::remove_all(home_);
        std::filesystem::create_directories(home_ / "resources" / "IncludedData");
        ::setenv("OVL_HOME", home_.c_str(), 1);
        ui::setResourceDirectory(home_ / "resources");
        foundation::UserDefaults::resetStandard();
        foundation::Keychain::resetShared();
        OVLDataAPIClient::resetSharedAPIClient();
        OVLDataSettings::shared() = OVLDataSettings();
    }
    ~DataTestEnvironment()
    {
        OVLDataAPIClient::resetSharedAPIClient();
        foundation::RunLoop::main().reset();
        ui::setResourceDirectory({});
        ::unsetenv("OVL_HOME");
        foundation::UserDefaults::resetStandard();
        foundation::Keychain::resetShared();
        // The directory goes last, after the shared objects set up while it existed have been
        // reset.
        std::filesystem::remove_all(home_);
    }
    // A copy would share the path, and the first of the two destroyed would delete the directory
    // under the other.
    DataTestEnvironment(const DataTestEnvironment&) = delete;
    DataTestEnvironment& operator=(const DataTestEnvironment&) = delete;

    const std::filesystem::path& home() const { return home_; }
    std::filesystem::path includedData() const { return home_ / "resources" / "IncludedData"; }

private:
    std::filesystem::path home_;
};

inline bool runUntil(const std::function<bool()>& predicate) { return bounded::runMainLoopUntil(predicate); }

// Lets the main loop run for a while (for things that must not happen).
inline void runFor(double seconds)
{
    // The predicate never holds, so only the time limit ends the wait.
    foundation::RunLoop::main().runUntil([] { return false; }, seconds);
}

using bounded::skipAhead;

inline std::string readFile(const std::filesystem::path& file)
{
    // Binary mode keeps the bytes unchanged. A missing file reads as an empty string, just like an
    // empty one.
    std::ifstream in(file, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

inline void writeFile(const std::filesystem::path& file, const std::string& content)
{
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of the statement, so the content is on file before
    // the function returns. An existing file is replaced.
    std::ofstream(file, std::ios::binary) << content;
}

}  // namespace ovl::test
