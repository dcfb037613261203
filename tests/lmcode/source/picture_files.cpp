#include "tests/lmcode/source/picture_files.h"

#include <FreeImage.h>

#include "lmcode/source/matrix_stacks.h"

namespace lmtest {

bool writeSolidPng(const std::string& path, unsigned width, unsigned height, std::uint8_t r, std::uint8_t g,
                   std::uint8_t b, std::uint8_t a)
{
    const int bits = a == 255 ? 24 : 32;
    FIBITMAP* bitmap = FreeImage_Allocate(int(width), int(height), bits);
    if (bitmap == nullptr) {
        return false;
    }
    RGBQUAD colour{};
    colour.rgbRed = r;
    colour.rgbGreen = g;
    colour.rgbBlue = b;
    colour.rgbReserved = a;
    FreeImage_FillBackground(bitmap, &colour, 0);
    const bool written = FreeImage_Save(FIF_PNG, bitmap, path.c_str(), 0) != 0;
    FreeImage_Unload(bitmap);
    return written;
}

ScreenScale::ScreenScale(float scale)
    : window(std::make_unique<lm::Window>("scaled", 0, 0, 0, 1024, 768, scale)),
      platform(std::make_unique<TestPlatform>(window.get(), [](std::uint32_t) { return nullptr; }))
{
}

ScreenScale::~ScreenScale()
{
    platform.reset();
    window.reset();
    lm::matrixStacks().setScreenScale(1.0f);
}

}  // namespace lmtest
