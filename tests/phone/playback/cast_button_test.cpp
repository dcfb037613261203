// The cast button's four states and its connecting animation, on virtual time.
#include <gtest/gtest.h>

#include <filesystem>

#include "services/playback/cast_artwork.h"
#include "services/playback/cast_button.h"
#include "phone/shell/theme_colors.h"
#include "platform/foundation/run_loop_virtual_time.h"
#include "platform/ui/renderer.h"
#include "platform/ui/window.h"

namespace ovl {
namespace {

// Creates the folder when it is missing and accepts one that exists, so a test can write its
// picture without other setup.
std::filesystem::path screenshotFolder()
{
    auto folder = std::filesystem::path(OVL_TEST_OUTPUT_DIR) / "screenshots";
    std::filesystem::create_directories(folder);
    return folder;
}

// Both ways of constructing the button must end in the same start state, so one loop checks them
// with the same expectations. The picture checks compare image references, which works because
// castArtworkImage has to give an equal reference when it is asked for the same name again.
TEST(CastButton, StartsHiddenInStateZeroWithItsFrames)
{
    for (const auto& button : {std::make_shared<OVLCastButton>(), std::make_shared<OVLCastButton>(ui::Rect::make(0, 0, 44, 44))}) {
        EXPECT_EQ(button->status(), 0u);
        EXPECT_TRUE(button->isHidden());
        EXPECT_FALSE(button->imageView()->isAnimating());
        EXPECT_EQ(button->castOff(), castArtworkImage("cast_off"));
        EXPECT_EQ(button->castOn(), castArtworkImage("cast_on"));
        // Three pictures fill four places: cast_on1 comes back as the last frame, so the loop runs
        // 0, 1, 2, 1 and then 0 again instead of jumping from 2 to 0.
        EXPECT_EQ(button->castConnecting(),
                  (std::vector<ui::ImageRef>{castArtworkImage("cast_on0"), castArtworkImage("cast_on1"),
                                             castArtworkImage("cast_on2"), castArtworkImage("cast_on1")}));
        EXPECT_DOUBLE_EQ(button->imageView()->animationDuration(), 2.0);
        // A template image is drawn in the tint colour and not in its own colours, which is why
        // the tests below check tints as well as pictures.
        EXPECT_EQ(button->castOff()->renderingMode(), ui::ImageRenderingMode::AlwaysTemplate);
    }
}

// One button goes through the cases in order, so each row also depends on the state the row before
// it left behind.
TEST(CastButton, EachStatusShowsItsState)
{
    foundation::ScopedVirtualTime time;
    auto button = std::make_shared<OVLCastButton>(ui::Rect::make(0, 0, 44, 44));
    struct Case {
        unsigned status;
        bool hidden, animating;
        ui::ImageRef image;
    };
    // Statuses 0 and 2 leave the normal picture as it was. Status 2 after 1 still has castOff, 0
    // after 3 keeps castOn, and the second 2 therefore has castOn. Reordering the rows would
    // change the expected pictures.
    const Case cases[] = {
        {1, false, false, button->castOff()}, {2, false, true, button->castOff()}, {3, false, false, button->castOn()},
        {0, true, false, button->castOn()},   {2, false, true, button->castOn()},  {1, false, false, button->castOff()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        button->setStatus(c.status);
        EXPECT_EQ(button->status(), c.status);
        EXPECT_EQ(button->isHidden(), c.hidden);
        EXPECT_EQ(button->imageView()->isAnimating(), c.animating);
        EXPECT_EQ(button->imageForState(ui::ControlStateNormal), c.image);
        if (!c.hidden) {
            EXPECT_EQ(button->tintColor(), ovlVideoCastButtonColor());
            EXPECT_EQ(button->imageView()->tintColor(), ovlVideoCastButtonColor()) << "what the picture is drawn in";
        }
    }
    // The last case left the button visible with castOff. A status outside 0 to 3 is stored but
    // must keep exactly that appearance.
    button->setStatus(7);
    EXPECT_EQ(button->status(), 7u) << "stored";
    EXPECT_FALSE(button->isHidden()) << "and nothing else changes";
    EXPECT_EQ(button->imageForState(ui::ControlStateNormal), button->castOff());
}

TEST(CastButton, ConnectingAnimationCyclesFourFramesInTwoSeconds)
{
    foundation::ScopedVirtualTime time;
    auto button = std::make_shared<OVLCastButton>(ui::Rect::make(0, 0, 44, 44));
    button->setStatus(2);
    EXPECT_EQ(button->imageView()->tintColor(), ovlVideoCastButtonColor()) << "the frames are drawn in the button colour";
    const auto& frames = button->castConnecting();
    // The frame is checked before the clock moves, so step 0 sees frame 0 at 0 s and step 4 sees
    // it again at 2.0 s. Eight steps of 0.5 s cover two full loops.
    for (int step = 0; step < 8; ++step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(button->imageView()->displayedImage(), frames[static_cast<std::size_t>(step % 4)]);
        time.advance(0.5);
    }
    // The same status again keeps the animation where it is.
    time.advance(0.25);
    // Read at 4.25 s, halfway through a frame, so the reading does not sit on a frame change.
    const auto shown = button->imageView()->displayedImage();
    button->setStatus(2);
    EXPECT_TRUE(button->imageView()->isAnimating());
    EXPECT_EQ(button->imageView()->displayedImage(), shown);
    // Status 3 ends the animation, and giving it a second time must leave it ended.
    button->setStatus(3);
    button->setStatus(3);
    EXPECT_FALSE(button->imageView()->isAnimating());
}

TEST(CastButton, ScreenshotOfTheStates)
{
    foundation::ScopedVirtualTime time;
    auto window = ui::View::make<ui::Window>(ui::Rect::make(0, 0, 300, 60));
    window->setBackgroundColor(ovlVideoCastDeviceSelectionBackgroundColor());
    const unsigned states[] = {0, 1, 2, 2, 3};
    std::vector<std::shared_ptr<OVLCastButton>> buttons;
    for (std::size_t i = 0; i < std::size(states); ++i) {
        // Buttons are 44 points wide and 58 apart, which puts their left edges at 10, 68, 126, 184
        // and 242. The pixel counts below use the first, second and last of these, so both places
        // must change together.
        auto button = std::make_shared<OVLCastButton>(ui::Rect::make(10 + 58.0 * i, 8, 44, 44));
        button->setStatus(states[i]);
        window->addSubview(button);
        buttons.push_back(button);
    }
    // The second connecting button is one frame further on.
    buttons[2]->imageView()->stopAnimating();
    buttons[2]->imageView()->startAnimating();
    time.advance(0.5);
    buttons[3]->imageView()->stopAnimating();
    buttons[3]->imageView()->startAnimating();
    // The restarts are 0.5 s apart. At the render, buttons[2] has run for 1.1 s and shows its
    // third frame, while buttons[3] has run for 0.6 s and shows its second.
    time.advance(0.6);
    window->layoutIfNeeded();
    auto shot = ui::Renderer::renderImage(*window->layer(), 2);
    ASSERT_TRUE(shot->writePng(screenshotFolder() / "cast-button-states.png"));

    // Status 1's picture has lit pixels in the icon, status 0 none.
    auto litPixels = [&](double left) {
        // The picture has two pixels per point, so button rows 8 to 52 become pixel rows 16 to
        // 103, and a left edge of 10 gives columns 20 to 107.
        int lit = 0;
        for (int y = 16; y < 104; ++y)
            for (int x = static_cast<int>(left * 2); x < static_cast<int>((left + 44) * 2); ++x)
                if (shot->pixel(x, y).red > 0.4) ++lit;
        return lit;
    };
    // A count of zero also shows that the background itself stays at or below the 0.4 threshold,
    // which the two counts below depend on.
    EXPECT_EQ(litPixels(10), 0);
    EXPECT_GT(litPixels(68), 40);
    EXPECT_GT(litPixels(242), litPixels(68)) << "cast_on fills the screen";
}

}  // namespace
}  // namespace ovl
