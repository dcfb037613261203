#pragma once

#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/image_view.h"
#include "platform/ui/index_path.h"
#include "platform/ui/label.h"
#include "platform/ui/layout_constraint.h"
#include "platform/ui/table_view.h"

namespace ovl {

class OVLTableOfContentsMenu;

// "No entry" for the current-entry query.
inline constexpr std::size_t kOVLTableOfContentsMenuNotFound = std::numeric_limits<std::size_t>::max();

// What the host supplies; an unset slot falls back as noted.
struct OVLTableOfContentsMenuDatasource {
    std::function<long(OVLTableOfContentsMenu&)> numberOfItemsInTableOfContentsMenu;                 // 0
    std::function<std::string(OVLTableOfContentsMenu&, long index)> titleForItemAtIndex;             // ""
    std::function<std::size_t(OVLTableOfContentsMenu&)> selectedIndexForTableOfContentsMenu;        // no update
};

// What the host hears.
struct OVLTableOfContentsMenuDelegate {
    // 0.1 s after the viewer tapped a row.
    std::function<void(OVLTableOfContentsMenu&, std::size_t index)> didSelectItemAtIndex;
    // When the menu starts to open, whatever the cause.
    std::function<void(OVLTableOfContentsMenu&)> willOpenTableOfContentsMenu;
    // When a close the viewer caused has finished sliding.
    std::function<void(OVLTableOfContentsMenu&)> didCloseTableOfContentsMenu;
};

// The jump menu docked at the bottom of a screen: a panel 278 points high
// and as wide as its superview, an always-visible header bar over a list of
// entries. Closed, only the header shows, naming the current entry; a tap
// on the header slides the list up, a tap on an entry tells the delegate,
// a tap outside the open panel slides it down again.
class OVLTableOfContentsMenu : public ui::View {
public:
    static constexpr double kMenuHeight = 278;
    static constexpr double kHeaderHeight = 44;
    static constexpr double kSlideDuration = 0.4;
    static constexpr double kSelectionDelay = 0.1;
    static constexpr double kSelectedIndexUpdateInterval = 0.3;
    static constexpr const char* kDefaultTitle = "Table of Contents";

    // A menu as its interface file makes it: closed, titled "Table of Contents".
    static std::shared_ptr<OVLTableOfContentsMenu> make();

    OVLTableOfContentsMenuDatasource datasource;
    OVLTableOfContentsMenuDelegate delegate;

    bool isOpen() const { return open_; }
    void setOpen(bool open) { setOpen(open, false); }
    void setOpen(bool open, bool animated) { setOpen(open, animated, false); }
    void setOpen(bool open, bool animated, bool userDriven);

    const std::string& title() const { return title_; }
    void setTitle(const std::string& title);

    const std::shared_ptr<ui::View>& headerView() const { return headerView_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::ImageView>& disclosureArrowView() const { return disclosureArrowView_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ui::View>& translucentTapView() const { return translucentTapView_; }

    const std::optional<ui::IndexPath>& selectedIndexPath() const { return selectedIndexPath_; }
    void setSelectedIndexPath(const std::optional<ui::IndexPath>& indexPath);

    // Asks the data source for the current entry, at most once per 0.3 s
    // with one trailing query.
    void setNeedsSelectedIndexUpdate();
    void selectItemAtIndex(std::size_t index);

    // Installs the menu's constraints in the view: 278 high, the given
    // distance above its bottom, its full width.
    void setupConstraintsToBottomOfView(const std::shared_ptr<ui::View>& view, double distanceFromBottom, bool updateNow);
    const std::shared_ptr<ui::LayoutConstraint>& bottomConstraint() const { return bottomConstraint_; }

    // The header text for the present state.
    std::string titleForCurrentTOCMenuState() const;

    void handleHeaderTapGestureRecognizer();
    void handleBackgroundTapGestureRecognizer();

    void willMoveToSuperview(ui::View* superview) override;
    void didMoveToSuperview() override;
    void layoutSubviews() override;

private:
    OVLTableOfContentsMenu() = default;
    void awake();
    void configureMenuOpened(bool open, bool animated, bool userDriven);
    void configureTitleLabel();
    void centreShortList();
    void runSelectedIndexUpdate(double now);
    void updateSelectedItem();
    void handleSelectedIndexPath(ui::IndexPath indexPath);
    long numberOfItems();
    std::string titleForItem(long index);

    bool open_ = false;
    std::string title_;
    std::shared_ptr<ui::View> headerView_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::ImageView> disclosureArrowView_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::View> translucentTapView_;
    std::optional<ui::IndexPath> selectedIndexPath_;
    std::vector<std::shared_ptr<ui::LayoutConstraint>> interestingConstraints_;
    std::shared_ptr<ui::LayoutConstraint> bottomConstraint_;
    std::weak_ptr<ui::View> constrainedView_;
    // The throttle of the current-entry query: when it last ran (none yet)
    // and whether a trailing query is scheduled; the token is the target of
    // that delayed call.
    std::optional<double> lastSelectedIndexUpdateTime_;
    bool awaitingSelectedIndexUpdate_ = false;
    std::shared_ptr<int> delayedCallTarget_ = std::make_shared<int>(0);
};

}  // namespace ovl
