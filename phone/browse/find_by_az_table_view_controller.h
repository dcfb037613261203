#pragma once

#include "phone/browse/content_show_list_table_view_controller.h"

namespace ovl {

inline constexpr const char* kOVLFindByAZTableViewControllerScene = "OVLFindByAZTableViewController";
inline constexpr const char* kOVLShowInfoSegueAZ = "showOVLShowInfoViewController_az";

// "By A-Z": series and stand-alone shows under the letter of their sort
// title, with the section index (a search glyph, then A to Z and #).
class OVLFindByAZTableViewController : public OVLContentShowListTableViewController {
public:
    static constexpr const char* kSearchIndexTitle = "\U0001F50D";

    void viewDidLoad() override;
    std::string trackingSubsectionName() const override { return "By A-Z"; }
    // The section a touched index title (at its position) moves to; -1 for
    // the search glyph, which brings the search field into view instead.
    int sectionForSectionIndexTitleAtIndex(int index);

protected:
    OVLCollationKey collationKey() const override { return OVLCollationKey::SearchSortTitle; }
    const char* showInfoSegueIdentifier() const override { return kOVLShowInfoSegueAZ; }
    std::string headerTitleForSection(int section) const override;
    std::optional<ui::Font> headerFont() const override;
    std::string screenClassName() const override { return "OVLFindByAZTableViewController"; }
};

}  // namespace ovl
