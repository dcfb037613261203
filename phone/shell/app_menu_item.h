#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace ovl {

// One node of the side menu's two-level tree: a section with its items, or
// an item with the segue to its screen and the feeds that screen draws on.
class OVLAppMenuItem {
public:
    using FeedNames = std::optional<std::set<std::string>>;
    using Items = std::optional<std::vector<std::shared_ptr<OVLAppMenuItem>>>;

    OVLAppMenuItem() = default;
    OVLAppMenuItem(std::string title, std::optional<std::string> segueIdentifier, FeedNames requiredFeedNames,
                   Items childItems);

    // Makes itself the parent of every child.
    static std::shared_ptr<OVLAppMenuItem> sectionMenuItemWithTitle(std::string title,
                                                                    std::vector<std::shared_ptr<OVLAppMenuItem>> childItems);
    static std::shared_ptr<OVLAppMenuItem> menuItemWithTitle(std::string title, std::string segueIdentifier,
                                                             FeedNames requiredFeedNames = std::nullopt);

    const std::string& title() const { return title_; }
    const std::optional<std::string>& segueIdentifier() const { return segueIdentifier_; }
    const FeedNames& requiredFeedNames() const { return requiredFeedNames_; }
    const Items& childItems() const { return childItems_; }
    std::shared_ptr<OVLAppMenuItem> parentItem() const { return parentItem_.lock(); }

private:
    std::string title_;
    std::optional<std::string> segueIdentifier_;
    FeedNames requiredFeedNames_;
    Items childItems_;
    std::weak_ptr<OVLAppMenuItem> parentItem_;
};

}  // namespace ovl
