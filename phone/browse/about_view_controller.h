/*
 * Declares the controller of a sectioned table screen and the state that keeps its table, floating
 * headers and menu in step. Table and menu share one set of section models: index paths lead to a
 * content item, and from there to a reuse identifier, a configured cell and a row height. The
 * controller owns the views it lays out but only observes the menu's lifetime. Section models and
 * menu items sit in separate optionals, so a change to the sections has to reach both.
 */
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "phone/browse/about_cells.h"
#include "phone/browse/about_section_model.h"
#include "phone/browse/floating_section_headers_table_view.h"
#include "phone/browse/table_of_contents_menu.h"
#include "phone/browse/table_of_contents_menu_item.h"
#include "phone/shell/ovl_view_controller.h"
#include "platform/ui/label.h"
#include "platform/ui/layout_constraint.h"

namespace ovl {

inline constexpr const char* kOVLAboutViewControllerScene = "OVLAboutViewController";
inline constexpr const char* kOVLAboutSectionIndexHeaderViewIdentifier = "kOVLAboutSectionIndexHeaderViewIdentifier";

// The About screen: three sections (the application, the channel, the design
// firm of the tablet interface) of pictures, headings and texts in one
// table, with a table-of-contents menu at the bottom that jumps between them
// and names the one on screen, and section headers that float in the top
// header area while their section shows.
class OVLAboutViewController : public OVLViewController {
public:
    static constexpr double kTopHeaderHeight = 92;
    static constexpr double kSectionHeaderHeight = 54;
    static constexpr double kMinimumRowHeight = 44;
    static constexpr double kHeaderViewTopInset = -56;
    static constexpr double kTitleRestingOffset = -10;
    static constexpr double kTitleRestingDistance = 40;
    static constexpr double kTitleMovingOffset = 50;
    static constexpr double kFirstSectionImageBottomSpacing = 20;
    static constexpr double kMenuCloseDelay = 0.2;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    void reloadData();
    double defaultBottomInset() const;

    // Not const, unlike the view getters below, so it needs a mutable controller. The result is a
    // reference, not a copy: don't keep it past the controller's life or a replacement of the
    // list.
    const std::vector<std::shared_ptr<OVLAboutSectionModel>>& datasource();
    const std::vector<OVLTableOfContentsMenuItem>& tableOfContentsMenuItems();
    std::shared_ptr<OVLAboutSectionModel> sectionModelAtIndex(int section);
    // The caller gets an item of its own and must handle nullopt before reading it.
    std::optional<OVLAboutContentItem> contentItemAtIndexPath(ui::IndexPath indexPath);
    const char* determineReuseIdentifierForIndexPath(ui::IndexPath indexPath);
    void configureCell(ui::TableViewCell& cell, ui::IndexPath indexPath);
    double heightForRowAtIndexPath(ui::IndexPath indexPath);
    void scrollViewDidScroll();

    // The table-of-contents menu's data source and delegate.
    std::size_t selectedIndexForTableOfContentsMenu();
    // The menu counts with unsigned indices while sectionModelAtIndex() takes an int, so going
    // from one to the other converts the sign; a negative section would become a huge index.
    void tableOfContentsMenuDidSelectItemAtIndex(std::size_t index);
    void closeTableOfContentsMenu();

    const std::shared_ptr<ui::View>& topHeaderView() const { return topHeaderView_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::LayoutConstraint>& titleLabelCenterYLayoutConstraint() const
    {
        return titleLabelCenterYLayoutConstraint_;
    }
    const std::shared_ptr<OVLHeaderInsetTableView>& tableView() const { return tableView_; }
    // Null when no menu was assigned or it has been destroyed, so test the result. Keeping it
    // prolongs the menu's life.
    std::shared_ptr<OVLTableOfContentsMenu> tableOfContentsMenu() const { return tableOfContentsMenu_.lock(); }
    const std::set<ui::ViewRef>& visibleFloatingHeaderViews() const { return visibleFloatingHeaderViews_; }

private:
    ui::TableViewCell* sizingCellForIndexPath(ui::IndexPath indexPath);
    ui::ViewRef viewForHeaderInSection(int section);
    void didEndDisplayingHeaderView(ui::View& view);

    std::shared_ptr<ui::View> topHeaderView_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::LayoutConstraint> titleLabelCenterYLayoutConstraint_;
    std::shared_ptr<OVLHeaderInsetTableView> tableView_;
    // Weak, so some other owner has to keep the menu alive.
    std::weak_ptr<OVLTableOfContentsMenu> tableOfContentsMenu_;
    // An unset optional differs from an empty vector: the first means no list is stored, the
    // second a list without entries.
    std::optional<std::vector<OVLTableOfContentsMenuItem>> tableOfContentsMenuItems_;
    std::set<ui::ViewRef> visibleFloatingHeaderViews_;
    std::optional<std::vector<std::shared_ptr<OVLAboutSectionModel>>> datasource_;
    // One slot for each cell class, all null until a cell is assigned.
    std::shared_ptr<OVLAboutImageTableViewCell> imageSizingCell_;
    std::shared_ptr<OVLAboutTextTableViewCell> textSizingCell_;
    std::shared_ptr<OVLAboutTitleTableViewCell> titleSizingCell_;
};

}  // namespace ovl
