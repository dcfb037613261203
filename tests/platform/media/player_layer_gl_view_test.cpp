// A player layer whose pictures go to a headless GL view: the decoded
// picture's colours at its place under the toolkit's picture, one upload per
// new picture (none while paused), a new natural size and none at all, its
// place by the tree, and the texture released when the layer leaves.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <memory>

#include "platform/glview/driver_pin.h"
#include "platform/glview/gl_view_controller.h"
#include "platform/media/player_layer.h"
#include "platform/media/video_texture.h"
#include "platform/ui/renderer.h"
#include "tests/platform/media/paused_gl_view.h"
#include "tests/platform/media/simulated_fixture.h"

namespace media {
namespace {

using glview::Pixel;

constexpr Pixel kScene{0, 0, 255, 255};
constexpr Pixel kBlack{0, 0, 0, 255};

// A paused 64 × 48 GL view with a blue kept scene, and over it a toolkit
// tree: a grey canvas, and the video layer over its top half.
class PlayerLayerOnGLView : public SimulatedMedia {
protected:
    static void SetUpTestSuite() { glview::keepDriverLoaded(); }
    void SetUp() override
    {
        SimulatedMedia::SetUp();
        view = mediatest::makePausedGLView(64, 48);
        ASSERT_TRUE(view->isValid()) << view->error();
        canvas->setFrame({{0, 0}, {64, 48}});
        canvas->setBackgroundColor(ui::Color{0.5, 0.5, 0.5, 1});
        videoLayer->setFrame({{0, 0}, {64, 24}});
        videoLayer->setBackgroundColor(ui::Color::black());
        canvas->addSublayer(videoLayer);
        shown->attach(videoLayer);
    }
    void TearDown() override
    {
        shown.reset();
        view.reset();
        SimulatedMedia::TearDown();
    }
    // The toolkit's picture handed to the GL view, as the window host does.
    void drawToolkit()
    {
        overlay = ui::Renderer::renderImageAt(*canvas, 1, time_.now());
        cairo_surface_t* surface = overlay->surface();
        cairo_surface_flush(surface);
        view->setOverlay(cairo_image_surface_get_data(surface), 64, 48, cairo_image_surface_get_stride(surface));
    }
    Pixel at(int x, int y) { return view->readPixels().at(x, y); }

    std::shared_ptr<glview::GLViewController> view;
    std::shared_ptr<ui::Layer> canvas = ui::Layer::make();
    std::shared_ptr<ui::Layer> videoLayer = ui::Layer::make();
    std::shared_ptr<PlayerLayer> shown = PlayerLayer::make();
    ui::ImageRef overlay;
};

TEST_F(PlayerLayerOnGLView, ThePictureShowsInTheLayersPlaceOncePerNewPictureAndNotWhilePaused)
{
    auto player = QueuePlayer::withItems({item("gl", lasting(10))});
    shown->setPlayer(player);
    shown->showOnGLView(view, canvas);
    drawToolkit();
    player->play();
    time_.advance(3.5);
    // The simulated picture's red is its whole seconds, over a 16 × 9 picture fitted into 64 × 24.
    EXPECT_EQ(at(32, 12), (Pixel{3, 255, 255, 255}));
    EXPECT_EQ(at(2, 12), kBlack) << "the letterbox beside the fitted picture";
    EXPECT_EQ(at(32, 40), (Pixel{128, 128, 128, 255})) << "the toolkit's picture outside the video";
    EXPECT_TRUE(shown->isReadyForDisplay());
    EXPECT_EQ(shown->glUploads(), 4) << "one upload per picture, of the seconds 0 to 3";

    player->pause();
    time_.advance(2);
    EXPECT_EQ(shown->glUploads(), 4) << "a paused picture went up again";
    EXPECT_EQ(at(32, 12), (Pixel{3, 255, 255, 255}));

    player->play();
    time_.advance(1);
    EXPECT_EQ(shown->glUploads(), 5);
    EXPECT_EQ(at(32, 12), (Pixel{4, 255, 255, 255}));
}

TEST_F(PlayerLayerOnGLView, AnItemWithoutPictureShowsBlackAndNothingOfTheLastPicture)
{
    SimulatedManifest sound = lasting(10);
    sound.hasVideo = false;
    auto player = QueuePlayer::withItems({item("picture", lasting(10)), item("sound", sound)});
    shown->setPlayer(player);
    shown->showOnGLView(view, canvas);
    drawToolkit();
    player->play();
    time_.advance(2.5);
    ASSERT_EQ(at(32, 12), (Pixel{2, 255, 255, 255}));
    player->advanceToNextItem();
    time_.advance(1);
    EXPECT_EQ(at(32, 12), kBlack);
    EXPECT_EQ(at(2, 12), kBlack);
}

TEST_F(PlayerLayerOnGLView, ANewNaturalSizeRespecifiesTheTextureAndMovesThePicture)
{
    // Pictures of two sizes: the left half one colour, the right half another.
    auto halves = [](int width, int height, Pixel left, Pixel right) {
        auto frame = VideoFrame::make(width, height, 0);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const Pixel& c = x < width / 2 ? left : right;
                frame->setPixel(x, y, c.r, c.g, c.b);
            }
        return std::shared_ptr<const VideoFrame>(frame);
    };
    const Pixel red{255, 0, 0, 255}, green{0, 255, 0, 255}, white{255, 255, 255, 255}, yellow{255, 255, 0, 255};
    std::shared_ptr<const VideoFrame> frame = halves(8, 4, red, green);
    VideoTexture texture;
    view->showVideo(this, [&](glview::VideoPlane& plane) {
        const bool uploaded = texture.upload(frame, plane);
        const auto place = PlayerLayer::videoRect(kLayerVideoGravityResizeAspect, {frame->width, frame->height}, {64, 48});
        glview::VideoPlacement placement{{0, 0, 1, 1},
                                         glview::PlaneRect{float(place.minX() / 64), float(place.minY() / 48),
                                                           float(place.maxX() / 64), float(place.maxY() / 48)},
                                         1};
        return plane.place(placement) || uploaded;
    });
    view->frame();
    // 8 × 4 fitted into 64 × 48: 64 × 32 from y 8.
    EXPECT_EQ(at(16, 24), red);
    EXPECT_EQ(at(48, 24), green);
    EXPECT_EQ(at(32, 3), kBlack);

    frame = halves(32, 96, white, yellow);
    view->frame();
    // 32 × 96 fitted: 16 × 48 from x 24.
    EXPECT_EQ(at(27, 24), white);
    EXPECT_EQ(at(37, 24), yellow);
    EXPECT_EQ(at(20, 24), kBlack);
    EXPECT_EQ(at(44, 24), kBlack);
    view->removeVideo(this);
}

TEST_F(PlayerLayerOnGLView, ThePlaceFollowsTheTreesPositionsClipsOpacityAndHiding)
{
    auto player = QueuePlayer::withItems({item("place", lasting(10))});
    shown->setPlayer(player);
    player->play();
    time_.advance(0.5);
    const auto frame = player->currentItem()->currentFrame();
    ASSERT_TRUE(frame);
    // The video inside a half-opaque holder at (0, 24) that clips it to 32 wide.
    auto holder = ui::Layer::make();
    holder->setFrame({{0, 24}, {32, 24}});
    holder->setMasksToBounds(true);
    holder->setOpacity(0.5);
    canvas->addSublayer(holder);
    holder->addSublayer(videoLayer);
    const auto placement = shown->placementOnCanvas(*canvas, frame);
    ASSERT_TRUE(placement);
    EXPECT_EQ(placement->area, (glview::PlaneRect{0, 0.5f, 0.5f, 1}));
    ASSERT_TRUE(placement->picture);
    // 16 × 9 fitted into 64 × 24: 42.67 wide from x 10.67, past the holder's clip.
    EXPECT_NEAR(placement->picture->left, 10.6667 / 64, 1e-4);
    EXPECT_NEAR(placement->picture->right, 53.3333 / 64, 1e-4);
    EXPECT_FLOAT_EQ(placement->opacity, 0.5f);

    EXPECT_FALSE(shown->placementOnCanvas(*canvas, nullptr)->picture) << "no picture, only the black area";
    holder->setHidden(true);
    EXPECT_FALSE(shown->placementOnCanvas(*canvas, frame)) << "a hidden ancestor";
    holder->setHidden(false);
    videoLayer->removeFromSuperlayer();
    EXPECT_FALSE(shown->placementOnCanvas(*canvas, frame)) << "a layer outside the canvas's tree";
}

TEST_F(PlayerLayerOnGLView, LeavingTheGLViewReleasesTheTextureAndTheLayerDrawsThePictureAgain)
{
    auto player = QueuePlayer::withItems({item("leave", lasting(10))});
    shown->setPlayer(player);
    shown->showOnGLView(view, canvas);
    drawToolkit();
    player->play();
    time_.advance(1.5);
    const unsigned texture = view->videoTexture();
    ASSERT_NE(texture, 0u);
    ASSERT_EQ(at(32, 12), (Pixel{1, 255, 255, 255}));

    shown->showOnGLView(nullptr, nullptr);
    EXPECT_FALSE(view->showsVideo());
    ASSERT_TRUE(view->makeCurrent());
    EXPECT_EQ(glIsTexture(texture), GL_FALSE);
    // Back to cairo: the toolkit's own picture has the video again.
    drawToolkit();
    EXPECT_EQ(at(32, 12), (Pixel{1, 255, 255, 255}));

    // A layer that goes away while showing takes its video with it.
    shown->showOnGLView(view, canvas);
    view->frame();
    ASSERT_TRUE(view->showsVideo());
    shown.reset();
    EXPECT_FALSE(view->showsVideo());
}

}  // namespace
}  // namespace media
