/*
 * Small helpers are tested here without the app: range mapping, random picks, colours, character
 * sets, reachability texts, view searches and cache folders. Most are free or static functions
 * checked on fixed inputs, including empty ones. The random ones draw on a shared source, which
 * two of the tests seed first so that their runs repeat. The reachability test works with a
 * background notifier, and the cache test works through an environment variable, so in both the
 * order of steps matters.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <thread>
#include <unistd.h>

#include "phone/data/qxkit.h"
#include "phone/data/random_collections.h"
#include "phone/data/range_mapping.h"
#include "phone/data/string_tools.h"
#include "platform/ui/scroll_view.h"

using namespace ovl;

TEST(RangeMapping, ExtrapolatesClampsAndGuardsAnEmptyRange)
{
    EXPECT_FLOAT_EQ(mapRange(5, 0, 10, 100, 200), 150);
    // The input lies at 1.5 times the range, so the plain mapping goes on to 100 + 1.5 × 100 =
    // 250, while the clamped one below stops at 200.
    EXPECT_FLOAT_EQ(mapRange(15, 0, 10, 100, 200), 250);
    EXPECT_FLOAT_EQ(mapRangeClamped(15, 0, 10, 100, 200), 200);
    EXPECT_FLOAT_EQ(mapRangeClamped(-5, 0, 10, 100, 200), 100);
    EXPECT_FLOAT_EQ(mapRangeClamped(5, 0, 10, 1, 0), 1);
    EXPECT_FLOAT_EQ(mapRangeClamped(0, 0, 10, 1, 0), 0);
    // An input range from 4 to 4 has no width to divide by, so the result is the start of the
    // output range, 7.
    EXPECT_FLOAT_EQ(mapRange(3, 4, 4, 7, 9), 7);
    EXPECT_FALSE(std::isnan(mapRangeClamped(3, 4, 4, 7, 9)));
}

TEST(RandomCollections, PicksKeepOrderAndCoverEveryElement)
{
    foundation::RandomSource::shared().seed(7);
    const std::vector<int> items{1, 2, 3, 4, 5};
    EXPECT_FALSE(gvn_randomObject(std::vector<int>{}));
    EXPECT_FALSE(randomObject(std::set<int>{}));
    // A limit of 0 means no limit. Like a limit at or above the size, it returns all the items in
    // their order.
    EXPECT_EQ(gvn_randomSubarrayWithMaxObjectCount(items, 0), items);
    EXPECT_EQ(gvn_randomSubarrayWithMaxObjectCount(items, 5), items);
    EXPECT_EQ(gvn_randomSubarrayWithMaxObjectCount(items, 9), items);
    std::map<int, int> firsts;
    for (int round = 0; round < 400; ++round) {
        auto sub = gvn_randomSubarrayWithMaxObjectCount(items, 3);
        ASSERT_EQ(sub.size(), 3u);
        // The items are in ascending order, so a sorted pick is one that kept their order.
        EXPECT_TRUE(std::is_sorted(sub.begin(), sub.end()));
        auto shuffled = gvn_shuffledArray(items);
        EXPECT_TRUE(std::is_permutation(shuffled.begin(), shuffled.end(), items.begin()));
        ++firsts[shuffled.front()];
    }
    EXPECT_EQ(firsts.size(), items.size());  // every element can come first
}

TEST(QXKit, RandomBoundsAndStatistics)
{
    foundation::RandomSource::shared().seed(11);
    EXPECT_EQ(QXKit::randomIntBetweenAAndB(3, 3), 3);
    EXPECT_FLOAT_EQ(QXKit::randomBetweenAAndB(0.5f, 0.5f), 0.5f);
    std::set<int> seen;
    for (int i = 0; i < 500; ++i) {
        // The bounds may come in either order, and the larger one is excluded: 10 and 2 give 2 to
        // 9, which are the 8 values counted below.
        int v = QXKit::randomIntBetweenAAndB(10, 2);
        EXPECT_GE(v, 2);
        EXPECT_LE(v, 9);
        seen.insert(v);
        // The result can be negative: an argument of 5 gives values from -4 to 4.
        int r = QXKit::randomInt(5);
        EXPECT_GT(r, -5);
        EXPECT_LT(r, 5);
    }
    EXPECT_EQ(seen.size(), 8u);
    // The mean is 5 and the squared differences add up to 32. Divided by all 8 values that is 4,
    // whose root is 2, so this is the population form and not the one that divides by 7.
    EXPECT_DOUBLE_EQ(*QXKit::standardDeviationOf({2, 4, 4, 4, 5, 5, 7, 9}), 2.0);
    // Empty input is reported in two ways: no value for the deviation, but NaN for the mean.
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
    // Brightness is the largest of the three components, and an unchanged ratio between components
    // shows that the hue and saturation were kept.
    EXPECT_NEAR(std::max({darker.red, darker.green, darker.blue}), 0.5, 1e-6);
    EXPECT_NEAR(darker.green / darker.red, gold.green / gold.red, 1e-6);
    auto image = QXKit::imageFromColor(gold);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 1);
    // A pixel holds 8 bits per component, so the colour may be off by one step.
    EXPECT_NEAR(image->pixel(0, 0).green, gold.green, 1.0 / 255);
}

TEST(StringTools, PunctuationRemovalAndReplacement)
{
    auto punctuation = punctuationCharacterSet();
    // The curly quotes take several bytes each in UTF-8 and must go as whole characters. Spaces
    // are not punctuation and stay.
    EXPECT_EQ(gvn_stringByRemovingCharactersInSet("Earth's Moons: “Part 2”!", punctuation), "Earths Moons Part 2");
    EXPECT_EQ(gvn_stringByRemovingCharactersInSet("plain text", punctuation), "plain text");
    EXPECT_EQ(gvn_stringByReplacingCharactersInSet("a/b c/d", characterSetWithCharactersInString("/ "), "_"), "a_b_c_d");
    EXPECT_EQ(gvn_stringByReplacingCharactersInSet("é-é", characterSetWithCharactersInString("é"), "e"), "e-e");
    // The byte 0xff is never valid in UTF-8, and such text comes back unchanged. The "b" is added
    // separately because "\xffb" would be read as one longer escape.
    const std::string broken = std::string("a\xff") + "b";
    EXPECT_EQ(gvn_stringByRemovingCharactersInSet(broken, punctuation), broken);
}

TEST(StringTools, DeviceAndReachabilityTexts)
{
    EXPECT_GE(ovl_numberOfProcessorCores(), 1);
    EXPECT_EQ(ovl_reachabilityStatusStringForStatus(0), "Not Reachable");
    EXPECT_EQ(ovl_reachabilityStatusStringForStatus(1), "Reachable Via WiFi");
    EXPECT_EQ(ovl_reachabilityStatusStringForStatus(2), "Reachable Via WWAN");
    EXPECT_EQ(ovl_reachabilityStatusStringForStatus(3), std::nullopt);
    EXPECT_EQ(ovl_reachabilityStatusStringForStatus(-1), std::nullopt);

    std::atomic<bool> reachable{false};
    // The second argument runs each callback directly on the thread that delivers it, which is why
    // the flag and the counter are atomic.
    auto monitor = net::Reachability::withProbe([&] { return reachable.load(); }, [](std::function<void()> block) { block(); });
    EXPECT_EQ(ovl_currentReachabilityStatusString(*monitor), "Not Reachable");  // not probed yet
    std::atomic<int> changes{0};
    monitor->startNotifier(0.01, [&](net::Reachability&) { ++changes; });
    while (changes == 0) std::this_thread::yield();
    // The notifier reports its first probe even though the status is still "Not Reachable", so the
    // loop above ends. It is stopped before the status is read.
    monitor->stopNotifier();
    EXPECT_EQ(ovl_currentReachabilityStatusString(*monitor), "Not Reachable");
    reachable = true;
    // The counter goes back to 0 before the restart, so the loop below waits for a new report and
    // not the earlier one.
    changes = 0;
    monitor->startNotifier(0.01, [&](net::Reachability&) { ++changes; });
    while (changes == 0) std::this_thread::yield();
    monitor->stopNotifier();
    EXPECT_EQ(ovl_currentReachabilityStatusString(*monitor), "Reachable Via WiFi");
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
    // The search starts at the parent and takes the nearest match, so it finds the middle view
    // before the outer one.
    EXPECT_EQ(QXKit::firstSuperviewOfViewThatIsKindOfClass<ui::View>(*inner), middle);
    EXPECT_FALSE(QXKit::firstSuperviewOfViewThatIsKindOfClass<ui::ScrollView>(*outer));  // never the view itself
}

TEST(QXKit, ClearingTheCachesLeavesTheTemporaryFolder)
{
    // The process ID keeps test runs at the same time out of each other's folders.
    auto home = std::filesystem::temp_directory_path() / ("ovl-qxkit-" + std::to_string(::getpid()));
    std::filesystem::remove_all(home);
    ::setenv("OVL_HOME", home.c_str(), 1);
    // The variable is set before any folder is asked for, so that the clearing below stays within
    // this test's own folder.
    std::filesystem::create_directories(QXKit::cacheDirectory() + "/sub");
    std::filesystem::create_directories(QXKit::tempDirectory());
    std::ofstream(QXKit::cacheDirectory() + "/a.jpg") << "x";
    std::ofstream(QXKit::tempDirectory() + "/keep.tmp") << "y";
    QXKit::clearCacheDirectory();
    // Clearing removes files and subfolders but keeps the folder itself, as is_empty would throw
    // on a missing path.
    EXPECT_TRUE(std::filesystem::is_empty(QXKit::cacheDirectory()));
    EXPECT_TRUE(std::filesystem::exists(QXKit::tempDirectory() + "/keep.tmp"));
    QXKit::clearTempDirectory();
    EXPECT_TRUE(std::filesystem::is_empty(QXKit::tempDirectory()));
    ::unsetenv("OVL_HOME");
    std::filesystem::remove_all(home);
}
