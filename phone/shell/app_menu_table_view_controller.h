#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "phone/shell/app_menu_item.h"
#include "phone/shell/ovl_view_controller.h"
#include "platform/foundation/notification_center.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/table_view.h"

namespace ovl {

inline constexpr const char* kOVLAppMenuTableViewControllerScene = "OVLAppMenuTableViewController";

// The side menu under the root container's right edge: the screens in
// titled sections, the current one marked; a tap replaces the primary
// navigation controller's screen through the item's segue. It is also the
// router of deep links that name a scene, and follows the screens that
// navigate on their own (cross-links, deep links, the favourites overlay).
class OVLAppMenuTableViewController : public OVLViewController {
public:
    static constexpr double kRowHeight = 59;
    static constexpr double kSectionHeaderHeight = 61;
    static constexpr double kNavigationDelay = 0.1;

    OVLAppMenuTableViewController();
    ~OVLAppMenuTableViewController() override;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void prepareForSegue(ui::StoryboardSegue& segue, const Sender& sender) override;

    const std::shared_ptr<ui::NavigationController>& targetNavigationController() const { return target_; }
    void setTargetNavigationController(std::shared_ptr<ui::NavigationController> nav) { target_ = std::move(nav); }
    const std::vector<std::shared_ptr<OVLAppMenuItem>>& menuItems();
    const std::optional<std::string>& currentSegueIdentifier() const { return currentSegueIdentifier_; }
    void setCurrentSegueIdentifier(const std::optional<std::string>& identifier);
    bool viewingModalDeepLink() const { return viewingModalDeepLink_; }
    std::shared_ptr<ui::TableView> tableView() const { return tableView_.lock(); }

    std::shared_ptr<OVLAppMenuItem> sectionItemAtIndex(int section);
    std::shared_ptr<OVLAppMenuItem> menuItemAtIndexPath(ui::IndexPath indexPath);
    void handleNavigationForItemAtIndexPath(ui::IndexPath indexPath);
    void handleDeepLinkNavigationRequestForScene(const foundation::Value& scene);

    void handleOVLCrossLinkNavigationTraversalNotification();
    void handleOVLDeepLinkNavigationTraversalNotification();
    void handleFavoritesCrossLinkNavigationRequestedNotification();
    void handleUserDefaultsDidChangeNotification();

    // One preparation block per menu segue identifier.
    std::map<std::string, SegueBlock> segueBlocks;

private:
    void configureCell(ui::TableViewCell& cell, ui::IndexPath indexPath);
    ui::ViewRef headerViewForSection(int section);
    std::optional<ui::IndexPath> indexPathOfSegueIdentifier(const std::string& identifier);
    void drawSideBorder();

    std::shared_ptr<ui::NavigationController> target_;
    std::optional<std::vector<std::shared_ptr<OVLAppMenuItem>>> menuItems_;
    std::optional<std::string> currentSegueIdentifier_;
    bool viewingModalDeepLink_ = false;
    std::weak_ptr<ui::TableView> tableView_;
    std::vector<foundation::NotificationToken> observations_;
};

}  // namespace ovl
