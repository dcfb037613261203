/*
 * Checks the lookup from mode numbers to names. The rows run from -1 to 11, one step past both
 * ends of the valid range 0 to 10, where the result must be no name and one log line.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "phone/features/quick_picks_mode_cycle_delegate.h"
#include "platform/foundation/log.h"

namespace ovl::test {
namespace {

TEST(QuickPicksModeCycleDelegate, NamesEachModeAndLogsAnyOtherValue)
{
    struct Case {
        int mode;
        std::optional<std::string> name;
    };
    const Case cases[] = {
        {0, "kOVLQuickPicksModeCycleShowingNothing"},
        {1, "kOVLQuickPicksModeCycleShowingInitialSquadron"},
        {2, "kOVLQuickPicksModeCycleFadingInitialSquadron"},
        {3, "kOVLQuickPicksModeCycleInitialSquadronDismissed"},
        {4, "kOVLQuickPicksModeCycleFlyingSecondSquadron"},
        {5, "kOVLQuickPicksModeCycleTransitioningToRealCollectionView"},
        {6, "kOVLQuickPicksModeCycleDisplayingRealCollectionView"},
        {7, "kOVLQuickPicksModeCycleReplacingNodeInRealCollectionView"},
        {8, "kOVLQuickPicksModeCycleReplacedNodeInRealCollectionView"},
        {9, "kOVLQuickPicksModeCycleReplacingEntireCollection"},
        {10, "kOVLQuickPicksModeCycleTransitioningFromFakeCollectionViewBackToRealCollectionView"},
        {-1, std::nullopt},
        {11, std::nullopt},
    };
    for (const auto& c : cases) {
        std::vector<std::string> lines;
        // The capture writes into a vector local to this turn of the loop, so it must be removed
        // before the turn ends. A fresh vector also keeps one row's lines out of the next.
        foundation::setLogCapture([&](std::string_view line) { lines.emplace_back(line); });
        EXPECT_EQ(OVLTESTOVLViewControllerModeCycleDelegate::stringForMode(c.mode), c.name) << c.mode;
        foundation::setLogCapture({});
        // A known mode must log nothing; for the others, comparing whole vectors demands exactly
        // one line.
        if (c.name)
            EXPECT_TRUE(lines.empty()) << c.mode;
        else
            EXPECT_EQ(lines, std::vector<std::string>{"Default case in +[OVLTESTOVLViewControllerModeCycleDelegate stringForMode:]"})
                << c.mode;
    }
}

}  // namespace
}  // namespace ovl::test
