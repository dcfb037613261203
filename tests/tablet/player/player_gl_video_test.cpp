// The tablet player over a GL view: the embedded player's pictures reach the
// GL view as a texture of their own under the toolkit's chrome, and leave it
// with the player.
#include <gtest/gtest.h>

#include <memory>

#include "platform/glview/driver_pin.h"
#include "platform/glview/gl_view_controller.h"
#include "platform/ui/gl_view_content.h"
#include "platform/ui/window_host.h"
#include "tests/platform/media/paused_gl_view.h"
#include "tests/tablet/player/video_player_fixture.h"

namespace {

// A paused, red GL view as the window's content, and a window host that
// hands it the toolkit's picture when the test asks.
class PlayerOnGLView : public VideoPlayerTest {
protected:
    static void SetUpTestSuite() { glview::keepDriverLoaded(); }
    PlayerOnGLView()
    {
        glview::GLViewOptions options;
        gl = std::make_shared<glview::GLViewController>(options);
        mediatest::pauseOnPlainScene(*gl, 1, 0, 0);
        window->setGLContent(std::make_shared<ui::GLViewContent>(gl, nullptr));
        host = std::make_unique<ui::WindowHost>(window, ui::WindowHostOptions{});
    }
    ~PlayerOnGLView() override { host.reset(); }

    std::shared_ptr<media::PlayerLayer> playerLayer() const
    {
        return controller()->moviePlayer()->videoPlayerView()->playerLayer();
    }

    std::shared_ptr<glview::GLViewController> gl;
    std::unique_ptr<ui::WindowHost> host;
};

TEST_F(PlayerOnGLView, TheVideoShowsThroughTheGLViewUnderTheChromeAndLeavesWithThePlayer)
{
    ASSERT_TRUE(gl->isValid()) << gl->error();
    play(fixture.threeAndTwo(), 0, 0);
    passInterstitial();
    // Past the first video's swipe prompt over the dimmed video (2.5 s and its fade).
    advance(3.2);
    ASSERT_TRUE(playerLayer()->showsOnGLView());
    EXPECT_TRUE(gl->showsVideo());
    EXPECT_GT(playerLayer()->glUploads(), 0);
    const long uploads = playerLayer()->glUploads();

    // The simulated picture: red is its whole seconds, green and blue full; a
    // 16 × 9 picture fitted into the 1024 × 568 video at the top.
    host->frame();
    const double seconds = playerTime();
    const auto frame = gl->readPixels();
    const glview::Pixel centre = frame.at(512, 284);
    EXPECT_EQ(centre.r, int(seconds) % 256) << "at " << seconds << " s";
    EXPECT_EQ(centre.g, 255);
    EXPECT_EQ(centre.b, 255);
    EXPECT_EQ(frame.at(512, 740), (glview::Pixel{0, 0, 0, 255})) << "the player's black screen under the video";

    // Paused, the picture is not sent again.
    engine->player()->pause();
    advance(2);
    EXPECT_LE(playerLayer()->glUploads(), uploads + 1);
    const long paused = playerLayer()->glUploads();
    advance(2);
    EXPECT_EQ(playerLayer()->glUploads(), paused);

    const unsigned texture = gl->videoTexture();
    ASSERT_NE(texture, 0u);
    controller()->backButton()->sendActions(ui::ControlEventTouchUpInside);
    EXPECT_FALSE(gl->showsVideo()) << "the video outlives the player";
    ASSERT_TRUE(gl->makeCurrent());
    EXPECT_EQ(glIsTexture(texture), GL_FALSE);
}

}  // namespace
