/*
 * Gives a drawing test its own window, camera and platform over the GL view, and compares the
 * pixels read back. SetUp installs the virtual clock as the shared one, so TearDown has to take it
 * out again and reset the screen scale and viewport, which are global too. Time moves only in
 * frame(), which frameOnceLoaded repeats while textures load.
 */
#include "tests/lmcode/source/draw_fixture.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "lmcode/source/gl_state.h"
#include "lmcode/source/matrix_stacks.h"

namespace lmtest {

void DrawTest::SetUp()
{
    glView();
    foundation::setSharedClock(clock);
    // The window is sized in points, pixels over scale: at scale 2, 200 pixels make 100 points.
    window = std::make_unique<lm::Window>("window", 0, 0, 0, float(kViewWidth) / screenScale,
                                          float(kViewHeight) / screenScale, screenScale);
    camera = std::make_unique<lm::Camera2D>(kBackground);
    platform = std::make_unique<TestPlatform>(window.get(), [this](std::uint32_t) {
        ++rootsMade;
        rootObject = std::make_unique<lm::Object>("root");
        rootObject->addModifier(camera.get());
        return rootObject.get();
    });
}

void DrawTest::TearDown()
{
    // The root goes first because it was given a raw pointer to camera, which lives until the
    // fixture's members are destroyed.
    rootObject.reset();
    platform.reset();
    window.reset();
    foundation::setSharedClock(nullptr);
    lm::matrixStacks().setScreenScale(1.0f);
    lm::OpenGLState::get().setViewport(0, 0, float(kViewWidth), float(kViewHeight));
}

glview::PixelImage DrawTest::frame()
{
    glView();
    clock->advance(1.0 / 60.0);
    window->update();
    window->draw();
    return glView().readPixels();
}

glview::PixelImage DrawTest::frameOnceLoaded(const std::vector<const lm::Texture*>& textures)
{
    const auto loading = [&] {
        return std::any_of(textures.begin(), textures.end(), [](const lm::Texture* t) { return t->isLoading(); });
    };
    // The limit runs on real time, since the virtual clock moves only in frame(). When it passes,
    // the last frame is returned without a failure.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    glview::PixelImage pixels = frame();
    while (loading() && std::chrono::steady_clock::now() < limit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        pixels = frame();
    }
    return pixels;
}

::testing::AssertionResult pixelNear(const glview::Pixel& actual, const glview::Pixel& expected, int tolerance)
{
    // The bound is inclusive: at tolerance 2, 253 matches 255 and 252 does not.
    const auto near = [tolerance](int a, int b) { return std::abs(a - b) <= tolerance; };
    if (near(actual.r, expected.r) && near(actual.g, expected.g) && near(actual.b, expected.b) &&
        near(actual.a, expected.a)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "pixel (" << int(actual.r) << ", " << int(actual.g) << ", "
                                         << int(actual.b) << ", " << int(actual.a) << "), expected ("
                                         << int(expected.r) << ", " << int(expected.g) << ", " << int(expected.b)
                                         << ", " << int(expected.a) << ")";
}

glview::Pixel pixelOf(const lm::Color& color)
{
    // Adding 0.5 before the cast rounds to nearest, so 0.5 gives 128. Nothing is clamped: channels
    // have to lie in 0 to 1.
    const auto channel = [](float v) { return std::uint8_t(v * 255.0f + 0.5f); };
    return {channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
}

}  // namespace lmtest
