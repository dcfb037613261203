/*
 * Turns a picked search-index item into a user activity: the title is for display, the identifier
 * lets the application find the item.
 */
#include "platform/sdk/search_activity.h"

namespace sdk {

std::shared_ptr<ui::UserActivity> searchableItemActivity(const searchindex::SearchableItem& item)
{
    auto activity = ui::UserActivity::make(kSearchableItemActionType);
    activity->title = item.attributeSet.title;
    activity->userInfo[kSearchableItemActivityIdentifier] = item.uniqueIdentifier;
    activity->eligibleForHandoff = false;
    return activity;
}

}  // namespace sdk
