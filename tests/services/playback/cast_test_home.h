#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/foundation/run_loop.h"
#include "platform/foundation/user_defaults.h"

namespace ovl::test {

// A temporary OVL_HOME for one test: user defaults and the receivers'
// discovery folder live there, and receivers started by the test inherit it.
class CastTestHome {
public:
    CastTestHome()
    {
        static int serial = 0;
        home_ = std::filesystem::temp_directory_path() /
                ("ovl-cast-test-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
        std::filesystem::remove_all(home_);
        ::setenv("OVL_HOME", home_.c_str(), 1);
        foundation::UserDefaults::resetStandard();
    }
    ~CastTestHome()
    {
        foundation::RunLoop::main().reset();
        ::unsetenv("OVL_HOME");
        foundation::UserDefaults::resetStandard();
        std::filesystem::remove_all(home_);
    }
    CastTestHome(const CastTestHome&) = delete;
    CastTestHome& operator=(const CastTestHome&) = delete;

    const std::filesystem::path& path() const { return home_; }

private:
    std::filesystem::path home_;
};

}  // namespace ovl::test
