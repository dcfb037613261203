#pragma once

#include <memory>

#include "phone/browse/scheduled_show_item.h"
#include "phone/browse/section_jump_menu.h"
#include "phone/browse/show_list_table_view_controller.h"

namespace ovl {

inline constexpr const char* kOVLFindByScheduleViewControllerScene = "OVLFindByScheduleViewController";
inline constexpr const char* kOVLShowInfoSegueSchedule = "showOVLShowInfoViewController_schedule";

// "By Schedule": the coming airings, one section per broadcast day (US
// Eastern), each row with its time and a calendar button, and a "Date"
// jump menu. A row opens its show, or its series without a show.
class OVLFindByScheduleViewController : public OVLShowListTableViewController {
public:
    OVLFindByScheduleViewController();

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    std::string trackingSubsectionName() const override { return "By Schedule"; }
    double defaultBottomInset() const override { return menu_ ? menu_->headerHeight() : 0; }

    // Called with the airing's request when its calendar button is tapped.
    OVLAddToCalendarHandler addToCalendar;

    const OVLScheduleSections& datasource() const { return datasource_; }
    const OVLScheduledShowItem* itemAtIndexPath(ui::IndexPath indexPath) const;
    OVLSectionJumpMenu& jumpMenu() { return *menu_; }

protected:
    void rebuildContents() override;
    void resetDatasource() override;
    bool filterRowsWithSearchTerm(const std::string& term) override;
    int numberOfSections() const override { return static_cast<int>(datasource_.size()); }
    int numberOfRowsInSection(int section) const override;
    std::string headerTitleForSection(int section) const override;
    std::optional<ui::Font> headerFont() const override;
    void configureCell(OVLShowListTableViewCell& cell, ui::IndexPath indexPath) override;
    void didSelectRow(ui::IndexPath indexPath) override;
    bool usesScheduleCells() const override { return true; }
    std::string screenClassName() const override { return "OVLFindByScheduleViewController"; }
    void datasourceDidChange() override;
    void observeRows() override;
    void didScroll() override;

private:
    OVLScheduleItems scheduledShowItems_;
    OVLScheduleSections datasource_;
    std::unique_ptr<OVLSectionJumpMenu> menu_;
    SegueBlock showInfoSegueBlock_;
};

}  // namespace ovl
