#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "ovl_process.h"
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

double distance(const ui::Color& a, const ui::Color& b)
{
    return std::abs(a.red - b.red) + std::abs(a.green - b.green) + std::abs(a.blue - b.blue);
}

// Pixels of the 2048 × 1536 screenshot at a point of the 1024 × 768 stage.
ui::Color at(const ui::Image& image, double x, double y) { return image.pixel(int(x * 2), int(y * 2)); }

// Launch, loading, then the home scene: its buttons and schedule strip from
// the start, the first background picture of the demo's home images once
// the rotation has waited its 4 s, and the airing now after the tonight scroll.
TEST(TabletHome, TheTabletStartsOnTheDemoServiceAndSettlesOnTheHomeScene)
{
    if (!std::getenv("OVL_BIN_DIR")) GTEST_SKIP() << "OVL_BIN_DIR is not set: run through ctest";
    const auto early = tabletAt(2, "2s");
    const auto picture = tabletAt(6, "6s");
    const auto later = tabletAt(12, "12s");
    ASSERT_TRUE(early && picture && later);
    EXPECT_EQ(early->pixelWidth(), 2048);
    EXPECT_EQ(early->pixelHeight(), 1536);

    for (const auto* shot : {early.get(), picture.get(), later.get()}) {
        // The yellow rule at the foot of "Watch our videos" and the red on-air mark of the strip.
        EXPECT_TRUE(looksLike(at(*shot, 79 + 5 + 60, 288 + 5 + 127.5), 253, 183, 21));
        EXPECT_TRUE(looksLike(at(*shot, 27 + 6, 768 - 28 - 10), 209, 52, 43));
    }
    // Between the buttons and the links the stage shows the dark ground at
    // first, a show's picture at 6 s (zoomed in and held), and the ground
    // again at 12 s, between two pictures.
    for (auto [x, y] : {std::pair{512.0, 150.0}, std::pair{900.0, 600.0}}) {
        EXPECT_LT(distance(at(*early, x, y), at(*later, x, y)), 0.05) << x << "," << y;
        EXPECT_GT(distance(at(*early, x, y), at(*picture, x, y)), 0.15) << x << "," << y;
    }
}

}  // namespace
