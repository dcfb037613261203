#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "lmcode/source/window.h"
#include "tests/lmcode/source/test_platform.h"

namespace lmtest {

// Writes a PNG of width × height pixels of one colour (RGB, or RGBA when
// alpha is not 255); false when it could not be written.
bool writeSolidPng(const std::string& path, unsigned width, unsigned height, std::uint8_t r, std::uint8_t g,
                   std::uint8_t b, std::uint8_t a = 255);

// Writes a small PNG file whose header declares width × height RGB pixels
// but that holds only a few bytes of them: its size reads from the header,
// its pixels never decode. False when it could not be written.
bool writeDeclaredPng(const std::string& path, unsigned width, unsigned height);

// One picture of every kind a PNG file can hold, filled with one colour.
struct PngKind {
    const char* name;
    // The colour every pixel should read as, 8 bits per channel.
    std::uint8_t r, g, b, a;
    // Whether it reads with an alpha channel.
    bool hasAlpha;
};
const std::vector<PngKind>& pngKinds();
// Writes a 6 × 4 PNG of that kind; false when it could not be written.
bool writePngOfKind(const std::string& path, const PngKind& kind);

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
