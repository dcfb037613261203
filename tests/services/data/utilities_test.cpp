/*
 * Checks small helpers for number ranges, random picks, text and device status, mostly through
 * their edge cases. The range and text tests are plain input and output pairs. The random test
 * draws from a shared source and therefore seeds it first, while the reachability test drives a
 * monitor through a fake probe and waits for its callbacks.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <set>
#include <thread>

#include "services/data/random_collections.h"
#include "services/data/range_mapping.h"
#include "services/data/string_tools.h"

using namespace ovl;

TEST(RangeMapping, ExtrapolatesClampsAndGuardsAnEmptyRange)
{
    EXPECT_FLOAT_EQ(mapRange(5, 0, 10, 100, 200), 150);
    // 15 lies one and a half times along 0 to 10, so the unclamped result is 100 + 1.5 * 100 =
    // 250; the clamped form stops at 200.
    EXPECT_FLOAT_EQ(mapRange(15, 0, 10, 100, 200), 250);
    EXPECT_FLOAT_EQ(mapRangeClamped(15, 0, 10, 100, 200), 200);
    EXPECT_FLOAT_EQ(mapRangeClamped(-5, 0, 10, 100, 200), 100);
    EXPECT_FLOAT_EQ(mapRangeClamped(5, 0, 10, 1, 0), 1);
    EXPECT_FLOAT_EQ(mapRangeClamped(0, 0, 10, 1, 0), 0);
    // An input range of zero width would divide by zero; the start of the output range is returned
    // instead.
    EXPECT_FLOAT_EQ(mapRange(3, 4, 4, 7, 9), 7);
    EXPECT_FALSE(std::isnan(mapRangeClamped(3, 4, 4, 7, 9)));
}

TEST(RandomCollections, PicksKeepOrderAndCoverEveryElement)
{
    // A fixed seed makes the picks below repeatable.
    foundation::RandomSource::shared().seed(7);
    const std::vector<int> items{1, 2, 3, 4, 5};
    EXPECT_FALSE(gvn_randomObject(std::vector<int>{}));
    EXPECT_FALSE(randomObject(std::set<int>{}));
    // A maximum of 0 returns the whole array, not an empty one, just as a maximum at or above its
    // size does.
    EXPECT_EQ(gvn_randomSubarrayWithMaxObjectCount(items, 0), items);
    EXPECT_EQ(gvn_randomSubarrayWithMaxObjectCount(items, 5), items);
    EXPECT_EQ(gvn_randomSubarrayWithMaxObjectCount(items, 9), items);
    std::map<int, int> firsts;
    for (int round = 0; round < 400; ++round) {
        auto sub = gvn_randomSubarrayWithMaxObjectCount(items, 3);
        ASSERT_EQ(sub.size(), 3u);
        // The items are ascending, so a sorted pick means the original order was kept.
        EXPECT_TRUE(std::is_sorted(sub.begin(), sub.end()));
        auto shuffled = gvn_shuffledArray(items);
        EXPECT_TRUE(std::is_permutation(shuffled.begin(), shuffled.end(), items.begin()));
        ++firsts[shuffled.front()];
    }
    EXPECT_EQ(firsts.size(), items.size());  // every element can come first
}

TEST(StringTools, PunctuationRemovalAndReplacement)
{
    auto punctuation = punctuationCharacterSet();
    EXPECT_EQ(gvn_stringByRemovingCharactersInSet("Earth's Moons: “Part 2”!", punctuation), "Earths Moons Part 2");
    EXPECT_EQ(gvn_stringByRemovingCharactersInSet("plain text", punctuation), "plain text");
    EXPECT_EQ(gvn_stringByReplacingCharactersInSet("a/b c/d", characterSetWithCharactersInString("/ "), "_"), "a_b_c_d");
    // The accented letter takes two bytes in UTF-8 but is replaced once, so matching goes by
    // character and not by byte.
    EXPECT_EQ(gvn_stringByReplacingCharactersInSet("é-é", characterSetWithCharactersInString("é"), "e"), "e-e");
    // The byte 0xff never occurs in valid UTF-8, and such text comes back unchanged. The "b" is
    // appended separately because "\xffb" would be read as one longer hex escape.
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
    // The second argument runs each block at once on the calling thread, so no run loop has to
    // turn. The callbacks may come from another thread, hence the atomics.
    auto monitor = net::Reachability::withProbe([&] { return reachable.load(); }, [](std::function<void()> block) { block(); });
    EXPECT_EQ(ovl_currentReachabilityStatusString(*monitor), "Not Reachable");  // not probed yet
    std::atomic<int> changes{0};
    // The first probe is reported even though the status text stays "Not Reachable"; otherwise the
    // loop below would not end.
    monitor->startNotifier(0.01, [&](net::Reachability&) { ++changes; });
    while (changes == 0) std::this_thread::yield();
    monitor->stopNotifier();
    EXPECT_EQ(ovl_currentReachabilityStatusString(*monitor), "Not Reachable");
    reachable = true;
    // Reset while the notifier is stopped, so the next loop waits for a report made with the new
    // probe value.
    changes = 0;
    monitor->startNotifier(0.01, [&](net::Reachability&) { ++changes; });
    while (changes == 0) std::this_thread::yield();
    monitor->stopNotifier();
    EXPECT_EQ(ovl_currentReachabilityStatusString(*monitor), "Reachable Via WiFi");
}
