#pragma once

#include <memory>
#include <optional>
#include <string>

#include "phone/browse/floating_section_headers_table_view.h"
#include "phone/browse/search_report_schedule.h"
#include "phone/browse/section_jump_menu.h"
#include "services/app/analytics_utility.h"
#include "phone/browse/show_list_table_view_cell.h"
#include "phone/shell/ovl_view_controller.h"
#include "platform/foundation/key_value_observing.h"
#include "platform/ui/label.h"
#include "platform/ui/layout_constraint.h"
#include "platform/ui/text_field.h"

namespace ovl {

class OVLContentItem;

// The base of the three Find screens: a table of sections under a header
// with the screen's title and a search field that filters the rows as the
// viewer types, highlights the term in each title, names a term that
// matches nothing, and reports a term to analytics once typing settled for
// 2.0 s. While shown it observes the store's show and series collections
// (a change rebuilds the list). Subclasses supply the rows.
class OVLShowListTableViewController : public OVLViewController {
public:
    static constexpr double kHeaderHeight = 120;
    static constexpr double kSectionHeaderHeight = 54;
    static constexpr double kHeaderViewInsetTop = -56;
    static constexpr const char* kNoResultFormat = "There are no shows associated with the keyword\n\"%@\"";

    ~OVLShowListTableViewController() override;

    const std::shared_ptr<OVLHeaderInsetTableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ui::View>& topHeaderView() const { return topHeaderView_; }
    const std::shared_ptr<ui::TextField>& searchTextField() const { return searchTextField_; }
    const std::shared_ptr<ui::Label>& alertLabel() const { return alertLabel_; }
    bool isFindAlertShown() const;
    const OVLSearchReportSchedule& searchReport() const { return searchReport_; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The search field's events: began editing or changed, the clear button.
    void handleSearchTextFieldChange();
    void clearButtonTapped();
    // Rebuilds the list from the store (filtering on a term in the field).
    void reloadData();
    // A reload on the next pass of the main loop (observed changes come in bursts).
    void setNeedsReload();

    std::string pageName() const;
    virtual std::string trackingSubsectionName() const = 0;
    virtual double defaultBottomInset() const { return 0; }

protected:
    // The rows: the normal contents, or those matching a term (whether any
    // row outside a first section matched); the table's answers.
    virtual void rebuildContents() = 0;
    virtual void resetDatasource() = 0;
    virtual bool filterRowsWithSearchTerm(const std::string& term) = 0;
    virtual int numberOfSections() const = 0;
    virtual int numberOfRowsInSection(int section) const = 0;
    virtual std::string headerTitleForSection(int section) const = 0;
    virtual std::optional<ui::Font> headerFont() const = 0;
    virtual void configureCell(OVLShowListTableViewCell& cell, ui::IndexPath indexPath) = 0;
    virtual void didSelectRow(ui::IndexPath indexPath) = 0;
    virtual bool usesScheduleCells() const { return false; }
    virtual std::string screenClassName() const = 0;
    virtual void datasourceDidChange() {}
    // Observes what the rows show, besides the store's show and series
    // collections; again on every appearance.
    virtual void observeRows() {}
    virtual void didScroll() {}

    // Title text with the field's term highlighted, in the Find fonts.
    ui::AttributedString highlightedTitle(const std::string& title) const;
    // The row's picture, reported as an image error when it fails.
    void loadThumbnail(OVLShowListTableViewCell& cell, const std::optional<foundation::Url>& url);
    // Opens the show page through a push segue, the item as sender.
    void openShowPage(const std::string& segueIdentifier, const std::shared_ptr<OVLContentItem>& item);
    // Sets the table's offset so that the section starts just under its header.
    void jumpToSection(int section);
    std::weak_ptr<OVLShowListTableViewController> weakShowList();
    // What a jump menu asks of the screen: the section in view, the report
    // of a choice (the action with its context for the page and the
    // entry's title) and the jump.
    using MenuTrackingDictionary = OVLTrackingData (*)(const OptionalText&, const OptionalText&);
    OVLSectionJumpMenu::Host sectionJumpMenuHost(const std::string& action, MenuTrackingDictionary dictionary);

    foundation::KeyValueObserver observer_;

private:
    void applyDatasource();
    void filterDatasourceWithSearchTerm(const std::string& term);
    void showFindAlertWithSearchTerm(const std::string& term);
    void hideFindAlert();
    void observeShowAndSeriesCollections();
    void applyScrollEffects();

    std::shared_ptr<OVLHeaderInsetTableView> tableView_;
    std::shared_ptr<ui::View> topHeaderView_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::LayoutConstraint> titleLabelCenterYLayoutConstraint_;
    std::shared_ptr<ui::View> searchBarContainerView_;
    std::shared_ptr<ui::TextField> searchTextField_;
    std::shared_ptr<ui::Label> alertLabel_;
    bool hasBeenViewed_ = false;
    bool reloadPending_ = false;
    OVLSearchReportSchedule searchReport_;

public:
    OVLShowListTableViewController();
};

}  // namespace ovl
