#pragma once

#include <functional>
#include <memory>

#include "platform/ui/label.h"
#include "platform/ui/table_view_cell.h"

namespace ovl {

inline constexpr const char* kOVLAppMenuTableViewCellIdentifier = "OVLAppMenuTableViewCell";
inline constexpr const char* kOVLAppMenuTableViewSectionHeaderViewIdentifier = "OVLAppMenuTableViewSectionHeaderView";

// A row of the side menu: the title on the menu's ground, white on the
// selected colour while selected.
class OVLAppMenuTableViewCell : public ui::TableViewCell {
public:
    explicit OVLAppMenuTableViewCell(std::string reuseIdentifier = kOVLAppMenuTableViewCellIdentifier);

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    void setSelected(bool selected, bool animated = false) override;
    void setHighlighted(bool highlighted, bool animated = false) override;
    void prepareForReuse() override;
    void layoutSubviews() override;

protected:
    void updateTitleColour();
    std::shared_ptr<ui::Label> titleLabel_;
};

// A section header of the side menu (a cell prototype of the storyboard):
// a tap on it runs the tap handler.
class OVLAppMenuHeaderView : public OVLAppMenuTableViewCell {
public:
    OVLAppMenuHeaderView();

    std::function<void()> tapHandler;
    void prepareForReuse() override;
    void layoutSubviews() override;
};

}  // namespace ovl
