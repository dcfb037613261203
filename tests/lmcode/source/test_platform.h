#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lmcode/source/platform.h"
#include "lmcode/source/window.h"

namespace lmtest {

// The framework's platform for its own tests: while it lives, the given
// window is the application window and the factory makes root objects;
// resources come from the source tree.
class TestPlatform {
public:
    using Factory = std::function<lm::Object*(std::uint32_t)>;

    TestPlatform(lm::Window* window, Factory factory);
    ~TestPlatform();
    TestPlatform(const TestPlatform&) = delete;
    TestPlatform& operator=(const TestPlatform&) = delete;

    int orientation = lm::LM_ORIENTATION_LANDSCAPE_RIGHT;
    int supportedOrientations = 0;
    // Every alert shown, in order; a test answers one through its `clicked`.
    std::vector<lm::AlertRequest> alerts;

private:
    lm::Platform previous_;
};

}  // namespace lmtest
