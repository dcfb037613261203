/*
 * Keeps one process-wide delegate object and turns mode numbers into names through a table.
 */
#include "phone/features/quick_picks_mode_cycle_delegate.h"

#include "platform/foundation/log.h"

namespace ovl {

namespace {

// A mode's value is its index here, from 0 to 10, so the order must match the mode numbers; a name
// inserted in the middle would rename all modes after it.
constexpr const char* kModeNames[] = {
    "kOVLQuickPicksModeCycleShowingNothing",
    "kOVLQuickPicksModeCycleShowingInitialSquadron",
    "kOVLQuickPicksModeCycleFadingInitialSquadron",
    "kOVLQuickPicksModeCycleInitialSquadronDismissed",
    "kOVLQuickPicksModeCycleFlyingSecondSquadron",
    "kOVLQuickPicksModeCycleTransitioningToRealCollectionView",
    "kOVLQuickPicksModeCycleDisplayingRealCollectionView",
    "kOVLQuickPicksModeCycleReplacingNodeInRealCollectionView",
    "kOVLQuickPicksModeCycleReplacedNodeInRealCollectionView",
    "kOVLQuickPicksModeCycleReplacingEntireCollection",
    "kOVLQuickPicksModeCycleTransitioningFromFakeCollectionViewBackToRealCollectionView",
};

}  // namespace

const std::shared_ptr<OVLTESTOVLViewControllerModeCycleDelegate>& OVLTESTOVLViewControllerModeCycleDelegate::sharedInstance()
{
    // Created on the first call and kept alive by this static, so the returned reference stays
    // valid while the program runs.
    static const auto instance = std::make_shared<OVLTESTOVLViewControllerModeCycleDelegate>();
    return instance;
}

std::optional<std::string> OVLTESTOVLViewControllerModeCycleDelegate::stringForMode(int mode)
{
    // The negative test comes first and the size is cast to int, so both comparisons are signed.
    if (mode >= 0 && mode < static_cast<int>(std::size(kModeNames))) return kModeNames[mode];
    foundation::log("Default case in +[OVLTESTOVLViewControllerModeCycleDelegate stringForMode:]");
    return std::nullopt;
}

}  // namespace ovl
