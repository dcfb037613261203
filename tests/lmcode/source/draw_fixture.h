#pragma once

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "lmcode/source/camera.h"
#include "lmcode/source/color.h"
#include "lmcode/source/object.h"
#include "lmcode/source/texture.h"
#include "lmcode/source/window.h"
#include "platform/foundation/clock.h"
#include "platform/glview/pixel_image.h"
#include "tests/lmcode/source/gl_context.h"
#include "tests/lmcode/source/test_platform.h"

namespace lmtest {

// A framework window over the test GL view whose root object carries a 2D
// camera clearing to `background`; frame() runs one update and one draw and
// reads the pixels back.
class DrawTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // One update and draw pass; returns the drawn pixels (top row first).
    glview::PixelImage frame();
    // Frames until no texture of these is loading its file any more (at
    // most 60 s of real time); the last frame's pixels.
    glview::PixelImage frameOnceLoaded(const std::vector<const lm::Texture*>& textures);
    // Adds a node under the root (which owns it).
    template <typename T>
    T* add(T* object)
    {
        root()->addChild(object);
        return object;
    }
    lm::Object* root() { return window->getRootObject(); }

    static inline const lm::Color kBackground{0, 0, 0, 1};
    // The screen scale of the window, set before SetUp; the view keeps its
    // pixel size, so a scale-2 window is half as many points wide and high.
    float screenScale = 1.0f;

    std::shared_ptr<foundation::VirtualClock> clock = std::make_shared<foundation::VirtualClock>();
    std::unique_ptr<lm::Window> window;
    std::unique_ptr<TestPlatform> platform;
    std::unique_ptr<lm::Object> rootObject;
    std::unique_ptr<lm::Camera2D> camera;
    int rootsMade = 0;
};

// Whether two pixels match within a tolerance per channel (blending rounds).
::testing::AssertionResult pixelNear(const glview::Pixel& actual, const glview::Pixel& expected, int tolerance = 2);

glview::Pixel pixelOf(const lm::Color& color);

// The framebuffer pixels of the colours the drawing tests paint with.
inline const glview::Pixel kBlack = pixelOf(lm::Color(0, 0, 0, 1));
inline const glview::Pixel kRed = pixelOf(lm::Color(1, 0, 0, 1));
inline const glview::Pixel kGreen = pixelOf(lm::Color(0, 1, 0, 1));
inline const glview::Pixel kBlue = pixelOf(lm::Color(0, 0, 1, 1));
inline const glview::Pixel kWhite = pixelOf(lm::Color(1, 1, 1, 1));

}  // namespace lmtest
