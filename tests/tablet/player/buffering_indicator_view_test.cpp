#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/foundation/run_loop_virtual_time.h"
#include "platform/ui/renderer.h"
#include "tablet/player/buffering_indicator_view.h"

namespace {

// The indicator is made hidden, its spinner turning on a half-black plate
// 10 points wider on every side with rounded corners. Its picture, shown
// over a grey-blue ground, is written beside the player's screenshots.
TEST(BufferingIndicatorViewTest, IsMadeHiddenWithItsSpinnerTurningOnARoundedPlate)
{
    foundation::ScopedVirtualTime clock;
    auto indicator = OVL::OVLBufferingIndicatorView::make();
    EXPECT_TRUE(indicator->isHidden());
    auto spinner = indicator->spinner();
    auto plate = indicator->plate();
    ASSERT_TRUE(spinner && plate);
    EXPECT_TRUE(spinner->isAnimating());
    const ui::Size spun = spinner->intrinsicContentSize();
    EXPECT_EQ(indicator->frame(), ui::Rect::make(-10, -10, spun.width + 20, spun.height + 20));
    EXPECT_EQ(plate->frame(), indicator->bounds());
    EXPECT_EQ(spinner->frame(), ui::Rect::make(10, 10, spun.width, spun.height));
    EXPECT_EQ(plate->layer()->cornerRadius(), 5);
    EXPECT_EQ(plate->backgroundColor(), ui::Color::black().withAlpha(0.5));
    EXPECT_EQ(indicator->subviews().front(), plate) << "the plate lies behind the spinner";

    auto stage = ui::View::make<ui::View>(ui::Rect::make(0, 0, 160, 120));
    stage->setBackgroundColor(ui::Color::rgba(0.55, 0.62, 0.7));
    stage->addSubview(indicator);
    indicator->setCenter({80, 60});
    indicator->setHidden(false);
    auto picture = ui::Renderer::renderImage(*stage->layer(), 2);
    ASSERT_TRUE(picture);
    auto folder = std::filesystem::path(OVL_TEST_OUTPUT_DIR) / "screenshots";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(picture->writePng(folder / "tablet-player-buffering-indicator.png"));
}

}  // namespace
