#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "lmcode/source/window.h"
#include "tests/lmcode/source/test_platform.h"

namespace lmtest {

// Writes a PNG of width × height pixels of one colour (RGB, or RGBA when
// alpha is not 255); false when it could not be written.
bool writeSolidPng(const std::string& path, unsigned width, unsigned height, std::uint8_t r, std::uint8_t g,
                   std::uint8_t b, std::uint8_t a = 255);

// While it lives, a framework window of the given screen scale is the
// application window (lm::getScale answers its scale).
class ScreenScale {
public:
    explicit ScreenScale(float scale);
    ~ScreenScale();
    ScreenScale(const ScreenScale&) = delete;
    ScreenScale& operator=(const ScreenScale&) = delete;

private:
    std::unique_ptr<lm::Window> window;
    std::unique_ptr<TestPlatform> platform;
};

}  // namespace lmtest
