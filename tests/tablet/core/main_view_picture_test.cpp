/*
 * Draws the main view through a framework window and judges the frames by the brightness of chosen
 * spots and rectangles. The fixture replaces two platform callbacks, so the window it has made
 * gets a stage holding a camera and the main view as its root. Each call of draw moves the test
 * clock, updates and draws the window and reads the pixels back, so animations advance only by the
 * seconds a test passes. A first frame at 0 s has to come before a test uses the view pointer,
 * which is null until the stage is made.
 */
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "lmcode/source/camera.h"
#include "lmcode/source/window.h"
#include "tests/tablet/core/main_view_fixture.h"
#include "platform/glview/pixel_image.h"
#include "tablet/core/back_button.h"

namespace {

// In bytes this is about 64, 82 and 115, a mean brightness of 87, against which the pictures are
// compared.
const lm::Color kStage{0.25f, 0.32f, 0.45f, 1.0f};

int brightness(const glview::Pixel& pixel)
{
    // Alpha is left out, and the integer division rounds down.
    return (pixel.r + pixel.g + pixel.b) / 3;
}

// The brightest pixel of a rectangle.
int brightest(const glview::PixelImage& image, int x0, int y0, int x1, int y1)
{
    // The right and bottom edges are excluded, and an empty rectangle gives 0. Coordinates are not
    // clipped, so callers must stay within the image.
    int found = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) found = std::max(found, brightness(image.at(x, y)));
    }
    return found;
}

// Frames of a framework window over the test GL view (1024 × 768 points at
// scale 1) whose root holds a main view with its named scenes. With
// OVL_PICTURE_DIR set, each frame looked at is also written there as PNG.
class MainViewPicture : public TabletSceneTest {
protected:
    void SetUp() override
    {
        TabletSceneTest::SetUp();
        OVL::MainView::setGLController(&testGLController());
        window = std::make_unique<lm::Window>("tablet", 0, 0, 0, 1024.0f, 768.0f, 1.0f);
        lm::Platform platform = lm::getPlatform();
        // The callbacks capture the fixture, which keeps ownership of both the window and the
        // stage and returns plain pointers.
        platform.applicationWindow = [this] { return window.get(); };
        platform.createApplicationObject = [this](std::uint32_t) {
            stage = std::make_unique<lm::Object>("stage");
            stage->addModifier(&camera);
            view = stage->addChild(new OVL::MainView());
            view->setup();
            return stage.get();
        };
        lm::setPlatform(platform);
    }
    void TearDown() override
    {
        // The stage goes first, while the window and the GL controller still exist. The view
        // pointer leads into the stage and must not be used after this.
        stage.reset();
        window.reset();
        OVL::MainView::setGLController(nullptr);
        TabletSceneTest::TearDown();
    }
    glview::PixelImage draw(double seconds, const std::string& name)
    {
        testGLController();
        // The clock moves before the update, so this very frame already shows the state after the
        // given seconds.
        clock->advance(seconds);
        window->update();
        window->draw();
        glview::PixelImage image = testGLController().getContext().readPixels();
        if (const char* folder = std::getenv("OVL_PICTURE_DIR")) {
            // The drawable's alpha is what blending left there; the screen shows the colours alone.
            glview::PixelImage opaque = image;
            // Only the copy for the file is made opaque. The image returned to the test keeps the
            // alpha that was read back.
            for (int y = 0; y < opaque.height(); ++y) {
                for (int x = 0; x < opaque.width(); ++x) opaque.row(y)[x * 4 + 3] = 255;
            }
            opaque.writePng(std::string(folder) + "/" + name + ".png");
        }
        return image;
    }

    lm::Camera2D camera{kStage};
    std::unique_ptr<lm::Window> window;
    std::unique_ptr<lm::Object> stage;
    OVL::MainView* view = nullptr;
};

TEST_F(MainViewPicture, HomeShowsItsTitleUnderTheGradientAndTheLogoInTheCorner)
{
    draw(0.0, "main-view-start");
    const glview::PixelImage image = draw(0.6, "main-view-home");
    ASSERT_EQ(image.width(), 1024);
    const int stage = brightness(image.at(600, 500));
    EXPECT_NEAR(stage, (64 + 82 + 115) / 3, 3) << "the stage colour away from the gradient";
    // With a stage brightness near 87, the pixel four rows from the top must stay below about 43.
    EXPECT_LT(brightness(image.at(600, 4)), stage / 2) << "the gradient darkens the top";
    EXPECT_GT(brightest(image, 26, 18, 140, 70), 200) << "the title in white";
    // The same rectangle must be bright in the next test, where the longer title reaches into it.
    EXPECT_LT(brightest(image, 200, 18, 400, 70), stage + 10) << "HOME is a short title";

    const lm::Rect logo = view->bug->getFrame();
    // At scale 1 a point is a pixel, so the logo's frame can be used directly as image
    // coordinates.
    EXPECT_GT(brightest(image, int(logo.x), int(logo.y), int(logo.x + logo.width), int(logo.y + logo.height)), 200);
    EXPECT_LT(brightest(image, 900, 600, 1000, int(logo.y) - 2), stage + 10) << "nothing else near the corner";
}

TEST_F(MainViewPicture, AnotherSceneZoomsInWithItsTitle)
{
    draw(0.0, "main-view-start");
    draw(0.6, "main-view-home");
    view->showScene(OVL::kFindAShowScene);
    view->scenes[OVL::kFindAShowScene]->addChild(new OVL::BackButton("Home"));
    // This frame lies 0.2 s into the scene change and the next one 0.8 s, when the title has to be
    // in place.
    const glview::PixelImage half = draw(0.2, "main-view-changing");
    const glview::PixelImage image = draw(0.6, "main-view-find-a-show");
    EXPECT_GT(brightest(image, 200, 18, 400, 70), 200) << "FIND A SHOW is a longer title";
    EXPECT_GT(brightest(image, 10, 700, 120, 768), 150) << "the back button in the bottom-left corner";
    EXPECT_NE(brightest(half, 200, 18, 400, 70), brightest(image, 200, 18, 400, 70)) << "still moving at 0.2 s";
}

}  // namespace
