#pragma once

#include <memory>

#include "platform/ui/label.h"
#include "platform/ui/table_view_cell.h"

namespace ovl {

inline constexpr const char* kOVLTableOfContentsMenuTableViewCellIdentifier =
    "kOVLTableOfContentsMenuTableViewCellIdentifier";

// A row of the table-of-contents menu: one title, in the highlighted colour
// while selected or touched (the selected background is clear).
class OVLTableOfContentsMenuTableViewCell : public ui::TableViewCell {
public:
    static constexpr double kTitleInset = 20;

    explicit OVLTableOfContentsMenuTableViewCell(std::string reuseIdentifier = kOVLTableOfContentsMenuTableViewCellIdentifier);

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    // The title's colour while neither selected nor touched.
    void setTitleColor(const ui::Color& color);

    void setSelected(bool selected, bool animated = false) override;
    void setHighlighted(bool highlighted, bool animated = false) override;
    void prepareForReuse() override;
    void layoutSubviews() override;

private:
    void updateTitleColor();

    std::shared_ptr<ui::Label> titleLabel_;
    ui::Color titleColor_;
};

}  // namespace ovl
