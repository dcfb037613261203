/*
 * Installs a platform built from small callbacks for as long as the object lives, then puts the
 * previous one back.
 */
#include "tests/lmcode/source/test_platform.h"

#include <cstdlib>

namespace lmtest {

TestPlatform::TestPlatform(lm::Window* window, Factory factory) : previous_(lm::getPlatform())
{
    lm::Platform platform;
    platform.resourceDirectory = [] {
        const char* source = std::getenv("OVL_SOURCE_DIR");
        return std::string(source != nullptr ? source : ".") + "/resources";
    };
    platform.applicationWindow = [window] { return window; };
    // The callbacks capture this, so a test can change orientation at any moment and the next
    // query sees it. The object must stay at its address while installed.
    platform.currentOrientation = [this] { return orientation; };
    platform.setSupportedOrientations = [this](int mask) { supportedOrientations = mask; };
    platform.createApplicationObject = std::move(factory);
    platform.showAlert = [this](const lm::AlertRequest& request) { alerts.push_back(request); };
    lm::setPlatform(std::move(platform));
}

TestPlatform::~TestPlatform()
{
    // Nested objects must end in reverse order for the right platform to return.
    lm::setPlatform(std::move(previous_));
}

}  // namespace lmtest
