/*
 * Exercises the QXKit helpers for random values, statistics, colours, superview search and the
 * cache and temporary folders. Random results are drawn many times and gathered in sets, so the
 * tests see the whole range of values. The folder test points OVL_HOME at a directory named after
 * the process and removes it at the end.
 */
#include "phone/shell/qxkit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <unistd.h>

#include "platform/ui/scroll_view.h"

using namespace ovl;

TEST(QXKit, RandomBoundsAndStatistics)
{
    foundation::RandomSource::shared().seed(11);
    EXPECT_EQ(QXKit::randomIntBetweenAAndB(3, 3), 3);
    EXPECT_FLOAT_EQ(QXKit::randomBetweenAAndB(0.5f, 0.5f), 0.5f);
    std::set<int> seen;
    for (int i = 0; i < 500; ++i) {
        // The bounds may come in either order and the upper one is excluded: 10 and 2 give 2 to 9,
        // the 8 distinct values counted below.
        int v = QXKit::randomIntBetweenAAndB(10, 2);
        EXPECT_GE(v, 2);
        EXPECT_LE(v, 9);
        seen.insert(v);
        int r = QXKit::randomInt(5);
        EXPECT_GT(r, -5);
        EXPECT_LT(r, 5);
    }
    EXPECT_EQ(seen.size(), 8u);
    // The divisor is the full count: the mean is 40 / 8 = 5, the squared distances add up to 32,
    // and the root of 32 / 8 is 2.
    EXPECT_DOUBLE_EQ(*QXKit::standardDeviationOf({2, 4, 4, 4, 5, 5, 7, 9}), 2.0);
    EXPECT_FALSE(QXKit::standardDeviationOf({}));
    EXPECT_TRUE(std::isnan(QXKit::meanOf({})));
}

TEST(QXKit, ColoursKeepHueAndSaturation)
{
    const ui::Color gold = ui::Color::rgb255(0xFD, 0xB7, 0x15);
    auto faded = QXKit::colorWithAlpha(gold, 0.25f);
    EXPECT_NEAR(faded.red, gold.red, 1e-9);
    EXPECT_NEAR(faded.blue, gold.blue, 1e-9);
    EXPECT_FLOAT_EQ(static_cast<float>(faded.alpha), 0.25f);
    auto darker = QXKit::colorWithBrightness(gold, 0.5f);
    // Brightness is the largest channel. The unchanged ratio of green to red shows that the
    // channels were scaled together.
    EXPECT_NEAR(std::max({darker.red, darker.green, darker.blue}), 0.5, 1e-6);
    EXPECT_NEAR(darker.green / darker.red, gold.green / gold.red, 1e-6);
    auto image = QXKit::imageFromColor(gold);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 1);
    EXPECT_NEAR(image->pixel(0, 0).green, gold.green, 1.0 / 255);
}

TEST(QXKit, RandomObjectAndSuperviewSearch)
{
    EXPECT_EQ(QXKit::randomObjectIn(std::vector<int>{}), std::nullopt);
    const std::vector<int> items{4, 8, 15};
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) seen.insert(*QXKit::randomObjectIn(items));
    EXPECT_EQ(seen, (std::set<int>{4, 8, 15}));

    auto outer = std::make_shared<ui::ScrollView>();
    auto middle = std::make_shared<ui::View>();
    auto inner = std::make_shared<ui::View>();
    outer->addSubview(middle);
    middle->addSubview(inner);
    EXPECT_EQ(QXKit::firstSuperviewOfViewThatIsKindOfClass<ui::ScrollView>(*inner), outer);
    EXPECT_EQ(QXKit::firstSuperviewOfViewThatIsKindOfClass<ui::View>(*inner), middle);
    EXPECT_FALSE(QXKit::firstSuperviewOfViewThatIsKindOfClass<ui::ScrollView>(*outer));  // never the view itself
}

TEST(QXKit, ClearingTheCachesLeavesTheTemporaryFolder)
{
    auto home = std::filesystem::temp_directory_path() / ("ovl-qxkit-" + std::to_string(::getpid()));
    // A directory left by an earlier process with the same id may still hold files.
    std::filesystem::remove_all(home);
    ::setenv("OVL_HOME", home.c_str(), 1);
    std::filesystem::create_directories(QXKit::cacheDirectory() + "/sub");
    std::filesystem::create_directories(QXKit::tempDirectory());
    std::ofstream(QXKit::cacheDirectory() + "/a.jpg") << "x";
    std::ofstream(QXKit::tempDirectory() + "/keep.tmp") << "y";
    QXKit::clearCacheDirectory();
    // is_empty throws for a path that does not exist, so this also checks that clearing removes
    // the contents but keeps the folder.
    EXPECT_TRUE(std::filesystem::is_empty(QXKit::cacheDirectory()));
    EXPECT_TRUE(std::filesystem::exists(QXKit::tempDirectory() + "/keep.tmp"));
    QXKit::clearTempDirectory();
    EXPECT_TRUE(std::filesystem::is_empty(QXKit::tempDirectory()));
    ::unsetenv("OVL_HOME");
    std::filesystem::remove_all(home);
}
