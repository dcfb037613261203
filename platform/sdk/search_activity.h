#pragma once

#include <memory>

#include "platform/searchindex/searchable_item.h"
#include "platform/ui/user_activity.h"

namespace sdk {

// The activity type of a chosen search-index item, and the user-info key
// holding the item's unique identifier.
inline constexpr const char* kSearchableItemActionType = "com.apple.corespotlightitem";
inline constexpr const char* kSearchableItemActivityIdentifier = "kCSSearchableItemActivityIdentifier";

// What the application is handed when the viewer picks an item of the
// device search index.
std::shared_ptr<ui::UserActivity> searchableItemActivity(const searchindex::SearchableItem& item);

}  // namespace sdk
