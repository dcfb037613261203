#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/ovl_process.h"
#include "platform/ui/image.h"

namespace {

// The tablet interface, headless, on this test's demo service (named by the
// home's feed settings): a screenshot after the given seconds.
std::shared_ptr<const ui::Image> tabletAt(double seconds, const std::string& name)
{
    apptest::TemporaryHome home("tablet-home-" + name);
    const auto shot = home.path / (name + ".png");
    std::string output;
    const int status = apptest::run(
        apptest::binary("ovl"), {"--idiom", "tablet", "--headless", "--screenshot-at", std::to_string(seconds), shot.string()},
        home.path, &output);
    EXPECT_EQ(status, 0) << output;
    auto image = ui::Image::fromFile(shot);
    EXPECT_TRUE(image) << output;
    return image;
}

// Within a few steps of the colour (0 to 255 per channel).
::testing::AssertionResult looksLike(const ui::Color& c, int r, int g, int b, double tolerance = 0.08)
{
    if (std::abs(c.red - r / 255.0) <= tolerance && std::abs(c.green - g / 255.0) <= tolerance &&
        std::abs(c.blue - b / 255.0) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "colour (" << c.red * 255 << ", " << c.green * 255 << ", " << c.blue * 255
                                         << "), expected (" << r << ", " << g << ", " << b << ")";
}

// Pixels of the 2048 × 1536 screenshot at a point of the 1024 × 768 stage.
ui::Color at(const ui::Image& image, double x, double y) { return image.pixel(int(x * 2), int(y * 2)); }

// The largest spread between the colour channels at three points between the
// buttons and the links: a show's picture there (the demo service draws them
// in the colours of their subjects) where the root object's ground is a
// neutral grey.
double chromaBetweenButtonsAndLinks(const ui::Image& shot)
{
    double chroma = 0;
    for (auto [x, y] : {std::pair{512.0, 150.0}, std::pair{900.0, 600.0}, std::pair{150.0, 600.0}}) {
        const ui::Color c = at(shot, x, y);
        chroma = std::max(chroma, std::max({c.red, c.green, c.blue}) - std::min({c.red, c.green, c.blue}));
    }
    return chroma;
}

// Launch, loading, then the home scene: the first background picture of the demo's home images
// once the rotation has waited its 4 s. A start that settles between 1 and
// 3 s holds it on screen 9 s after launch. A slower one (a loaded machine, a
// sanitizer build) shows it later, and the rotation then leaves the ground
// bare for 6 s between pictures that stay about 4 s: screenshots 3 s apart
// over a whole turn find one of them. The home's buttons and schedule strip
// show in them too.
TEST(TabletHome, TheTabletStartsOnTheDemoServiceAndSettlesOnTheHomeScene)
{
    if (!std::getenv("OVL_BIN_DIR")) GTEST_SKIP() << "OVL_BIN_DIR is not set: run through ctest";
    const auto launch = tabletAt(2, "2s");
    ASSERT_TRUE(launch);
    EXPECT_EQ(launch->pixelWidth(), 2048);
    EXPECT_EQ(launch->pixelHeight(), 1536);

    double chroma = 0;
    std::vector<std::shared_ptr<const ui::Image>> shots;
    for (double seconds : {9.0, 12.0, 15.0, 18.0, 21.0, 24.0}) {
        shots.push_back(tabletAt(seconds, std::to_string(int(seconds)) + "s"));
        ASSERT_TRUE(shots.back());
        chroma = chromaBetweenButtonsAndLinks(*shots.back());
        if (chroma > 0.06) break;
    }
    // The yellow rule at the foot of "Watch our videos" and the red on-air
    // mark of the strip, which the rotation's pictures and titles pass over
    // for a moment of each turn: in one of the screenshots.
    if (shots.size() == 1) shots.push_back(tabletAt(12, "12s"));
    const auto inOneShot = [&shots](double x, double y, int r, int g, int b) {
        return std::any_of(shots.begin(), shots.end(),
                           [&](const auto& shot) { return shot && looksLike(at(*shot, x, y), r, g, b); });
    };
    EXPECT_TRUE(inOneShot(79 + 5 + 60, 288 + 5 + 127.5, 253, 183, 21));
    EXPECT_TRUE(inOneShot(27 + 6, 768 - 28 - 10, 209, 52, 43));
    EXPECT_GT(chroma, 0.06) << "no show picture in any screenshot from 9 s to " << 9 + 3 * (shots.size() - 1) << " s";
}

}  // namespace
