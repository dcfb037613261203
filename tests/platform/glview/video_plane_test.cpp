// The video drawn by the GL view between its scene and the overlay: placed,
// cut and letterboxed on the GPU, under the overlay's chrome, composed at
// once while the view is paused, and its texture deleted in the view's own
// context.
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/foundation/run_loop_virtual_time.h"
#include "platform/glview/driver_pin.h"
#include "platform/glview/gl_view_controller.h"
#include "tests/platform/glview/cairo_picture.h"
#include "tests/platform/glview/small_headless_view.h"

namespace {

using glview::Pixel;
using glview::PlaneRect;
using glview::VideoPlacement;
using glviewtest::Picture;

constexpr Pixel kScene{0, 255, 0, 255};
constexpr Pixel kBlack{0, 0, 0, 255};
constexpr Pixel kRed{255, 0, 0, 255};
constexpr Pixel kBlue{0, 0, 255, 255};
constexpr Pixel kWhite{255, 255, 255, 255};

// A 2 × 2 RGBA picture, rows from the top: red, blue over white, white.
void uploadQuadrants(unsigned texture)
{
    const std::uint8_t pixels[] = {255, 0, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
}

// A paused 64 × 48 view whose kept scene is green, with a refresh that
// uploads the quadrants once and places the video as the test says.
class VideoPlaneTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { glview::keepDriverLoaded(); }
    void SetUp() override
    {
        view = glviewtest::makeSmallHeadlessView();
        ASSERT_TRUE(view->isValid()) << view->error();
        view->setDelegate({nullptr, [] {
                               glClearColor(0, 1, 0, 1);
                               glClear(GL_COLOR_BUFFER_BIT);
                           },
                           nullptr, nullptr});
        view->startAnimation();
        view->frame();
        view->setOverlay(overlay.bytes(), overlay.width, overlay.height, overlay.width * 4);
        view->stopAnimation();
    }
    void TearDown() override { view.reset(); }

    void show()
    {
        view->showVideo(this, [this](glview::VideoPlane& plane) {
            ++refreshes;
            if (!uploaded) {
                uploadQuadrants(plane.texture());
                uploaded = true;
            }
            return plane.place(placement);
        });
    }

    foundation::ScopedVirtualTime time;
    std::unique_ptr<glview::GLViewController> view;
    Picture overlay{64, 48};
    std::optional<VideoPlacement> placement;
    bool uploaded = false;
    int refreshes = 0;
};

TEST_F(VideoPlaneTest, APausedViewShowsThePictureScaledInItsPlaceAtTheNextTick)
{
    // The area is the top half; the picture its middle half wide, letterboxed.
    placement = VideoPlacement{{0, 0, 1, 0.5f}, PlaneRect{0.25f, 0, 0.75f, 0.5f}, 1};
    show();
    view->frame();
    EXPECT_EQ(refreshes, 1);
    const auto shown = view->readPixels();
    EXPECT_EQ(shown.at(20, 4), kRed) << "the picture's top-left quarter";
    EXPECT_EQ(shown.at(44, 4), kBlue);
    EXPECT_EQ(shown.at(20, 20), kWhite);
    EXPECT_EQ(shown.at(4, 10), kBlack) << "the area beside the picture is black";
    EXPECT_EQ(shown.at(60, 10), kBlack);
    EXPECT_EQ(shown.at(32, 40), kScene) << "the scene shows outside the area";

    // Moved to the bottom half, the next tick shows it there.
    placement = VideoPlacement{{0, 0.5f, 1, 1}, PlaneRect{0, 0.5f, 1, 1}, 1};
    view->frame();
    const auto moved = view->readPixels();
    EXPECT_EQ(moved.at(4, 4), kScene);
    EXPECT_EQ(moved.at(4, 28), kRed);
    EXPECT_EQ(moved.at(60, 28), kBlue);
    EXPECT_EQ(moved.at(60, 44), kWhite);
}

TEST_F(VideoPlaneTest, APictureLargerThanItsAreaIsCutAtTheArea)
{
    // Filling: the picture twice the area's width, centred, so only its
    // middle shows (the right of red, the left of blue).
    placement = VideoPlacement{{0.25f, 0, 0.75f, 1}, PlaneRect{0, 0, 1, 1}, 1};
    show();
    view->frame();
    const auto shown = view->readPixels();
    EXPECT_EQ(shown.at(4, 4), kScene);
    EXPECT_EQ(shown.at(60, 4), kScene);
    EXPECT_EQ(shown.at(20, 4), kRed);
    EXPECT_EQ(shown.at(44, 4), kBlue);
}

TEST_F(VideoPlaneTest, TheOverlayLiesOverTheVideoAndAHalfOpaqueVideoShowsTheSceneThrough)
{
    overlay.fill(0, 20, 64, 24, 255, 255, 255, 0);
    view->setOverlay(overlay.bytes(), overlay.width, overlay.height, overlay.width * 4);
    placement = VideoPlacement{{0, 0, 1, 0.5f}, PlaneRect{0, 0, 1, 0.5f}, 1};
    show();
    view->frame();
    EXPECT_EQ(view->readPixels().at(8, 22), (Pixel{255, 255, 0, 255})) << "the chrome covers the video";
    EXPECT_EQ(view->readPixels().at(8, 4), kRed);

    placement->opacity = 0.5f;
    view->frame();
    const Pixel faded = view->readPixels().at(8, 4);
    EXPECT_NEAR(faded.r, 128, 1);
    EXPECT_NEAR(faded.g, 127, 1) << "half the scene's green";
    EXPECT_EQ(faded.b, 0);
}

TEST_F(VideoPlaneTest, AnUnchangedVideoIsNotComposedAgainAndNoPlacementHidesIt)
{
    placement = VideoPlacement{{0, 0, 1, 0.5f}, PlaneRect{0, 0, 1, 0.5f}, 1};
    show();
    view->frame();
    // Something else draws into the frame buffer: an unchanged video does not present again over it.
    ASSERT_TRUE(view->makeCurrent());
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    view->frame();
    EXPECT_EQ(refreshes, 2);
    EXPECT_EQ(view->readPixels().at(8, 4), kBlue) << "composed again for an unchanged video";

    placement.reset();
    view->frame();
    EXPECT_EQ(view->readPixels().at(8, 4), kScene) << "the hidden video still shows";
}

TEST_F(VideoPlaneTest, RemovingTheVideoDeletesItsTextureInTheViewsContextAndShowsTheScene)
{
    placement = VideoPlacement{{0, 0, 1, 1}, PlaneRect{0, 0, 1, 1}, 1};
    show();
    view->frame();
    const unsigned texture = view->videoTexture();
    ASSERT_NE(texture, 0u);
    // Another owner's removal leaves it.
    int other = 0;
    view->removeVideo(&other);
    EXPECT_TRUE(view->showsVideo());

    // The caller's thread has another context current when the video goes.
    auto second = glviewtest::makeSmallHeadlessView();
    ASSERT_TRUE(second->makeCurrent());
    view->removeVideo(this);
    EXPECT_FALSE(view->showsVideo());
    EXPECT_EQ(view->videoTexture(), 0u);
    ASSERT_TRUE(view->makeCurrent());
    EXPECT_EQ(glIsTexture(texture), GL_FALSE) << "the texture outlives the video";
    EXPECT_EQ(view->readPixels().at(8, 4), kScene);
    view->frame();
    EXPECT_EQ(refreshes, 1);
}

}  // namespace
