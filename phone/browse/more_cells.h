#pragma once

#include <memory>
#include <string>

#include "phone/browse/more_screens_title_cell.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view_cell.h"

namespace ovl {

inline constexpr const char* kOVLMoreMenuItemTableViewCellIdentifier = "kOVLMoreMenuItemTableViewCellIdentifier";
inline constexpr const char* kOVLMoreMenuSectionTableViewCellIdentifier = "kOVLMoreMenuSectionTableViewCellIdentifier";

// A row of the More screen: its title and the code of its item.
class OVLMoreMenuItemTableViewCell : public OVLTitleRowTableViewCell {
public:
    static constexpr double kTitleInset = 24;

    explicit OVLMoreMenuItemTableViewCell(std::string reuseIdentifier = kOVLMoreMenuItemTableViewCellIdentifier);

    int menuItemType = 0;
};

// A section title of the More screen, shown as the section's header view;
// the title sits low, near the rows it heads.
class OVLMoreMenuSectionTableViewCell : public ui::TableViewCell {
public:
    static constexpr double kTitleHeight = 30;

    explicit OVLMoreMenuSectionTableViewCell(std::string reuseIdentifier = kOVLMoreMenuSectionTableViewCellIdentifier);

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    void prepareForReuse() override;
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Label> titleLabel_;
};

}  // namespace ovl
