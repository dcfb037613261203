/*
 * Declares the category list as a set of answers to its base class: how to collate, what to put
 * first, which segue opens a row and how to word titles. The one piece of state it adds is the
 * jump menu, which exists from viewDidLoad onwards.
 */
#pragma once

#include <memory>

#include "phone/browse/content_show_list_table_view_controller.h"
#include "phone/browse/section_jump_menu.h"

namespace ovl {

inline constexpr const char* kOVLFindCategoryTableViewControllerScene = "OVLFindCategoryTableViewController";
inline constexpr const char* kOVLShowInfoSegueCategory = "showOVLShowInfoViewController_category";

// "By Category": the featured series and shows first (the feed's order),
// then one section per category, with a "Categories" jump menu.
class OVLFindCategoryTableViewController : public OVLContentShowListTableViewController {
public:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    std::string trackingSubsectionName() const override { return "By Category"; }
    // Reserves room at the bottom for the menu's header, and 0 while there is no menu yet.
    double defaultBottomInset() const override { return menu_ ? menu_->headerHeight() : 0; }

    // Dereferences menu_ unchecked, so call it only after viewDidLoad has run.
    OVLSectionJumpMenu& jumpMenu() { return *menu_; }

protected:
    OVLCollationKey collationKey() const override { return OVLCollationKey::Category; }
    std::optional<OVLContentRows> prependedSection() override;
    // Must equal the identifier the scene is registered with, or the push finds no segue.
    const char* showInfoSegueIdentifier() const override { return kOVLShowInfoSegueCategory; }
    std::string headerTitleForSection(int section) const override;
    std::optional<ui::Font> headerFont() const override;
    std::string screenClassName() const override { return "OVLFindCategoryTableViewController"; }
    std::string rowTitle(const OVLContentItem& item, ui::IndexPath indexPath) const override;
    std::string rowSubtitle(const OVLContentItem& item) const override;
    void datasourceDidChange() override;
    void didScroll() override;

private:
    std::unique_ptr<OVLSectionJumpMenu> menu_;
};

}  // namespace ovl
