/*
 * Builds the nodes of the menu tree through two factories: one makes a leaf with a segue, the
 * other a section that owns its leaves and is linked back from each.
 */
#include "phone/shell/app_menu_item.h"

namespace ovl {

OVLAppMenuItem::OVLAppMenuItem(std::string title, std::optional<std::string> segueIdentifier,
                               FeedNames requiredFeedNames, Items childItems)
    : title_(std::move(title)),
      segueIdentifier_(std::move(segueIdentifier)),
      requiredFeedNames_(std::move(requiredFeedNames)),
      childItems_(std::move(childItems))
{
}

std::shared_ptr<OVLAppMenuItem> OVLAppMenuItem::sectionMenuItemWithTitle(
    std::string title, std::vector<std::shared_ptr<OVLAppMenuItem>> childItems)
{
    auto section = std::make_shared<OVLAppMenuItem>(std::move(title), std::nullopt, std::nullopt, std::move(childItems));
    // The link needs a shared_ptr to the section, so it is set here and not in the constructor. It
    // is weak, since a strong one would form a cycle with childItems_.
    for (auto& child : *section->childItems_) child->parentItem_ = section;
    return section;
}

std::shared_ptr<OVLAppMenuItem> OVLAppMenuItem::menuItemWithTitle(std::string title, std::string segueIdentifier,
                                                                  FeedNames requiredFeedNames)
{
    // No child list at all, as opposed to an empty one, marks a leaf.
    return std::make_shared<OVLAppMenuItem>(std::move(title), std::move(segueIdentifier), std::move(requiredFeedNames),
                                            std::nullopt);
}

}  // namespace ovl
