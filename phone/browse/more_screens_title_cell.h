#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/font.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view_cell.h"

namespace ovl {

// A row with one title on a clear ground, the title in the menu's selected
// colour while the row is selected or touched (the selected background is
// clear); the title is emptied before reuse.
class OVLTitleRowTableViewCell : public ui::TableViewCell {
public:
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    // The title's colour while neither selected nor touched.
    void setTitleColor(const ui::Color& color);

    void setSelected(bool selected, bool animated = false) override;
    void setHighlighted(bool highlighted, bool animated = false) override;
    void prepareForReuse() override;
    void layoutSubviews() override;

protected:
    OVLTitleRowTableViewCell(std::string reuseIdentifier, const std::optional<ui::Font>& font, const ui::Color& titleColor,
                             double titleInset);

private:
    void updateTitleColor();

    std::shared_ptr<ui::Label> titleLabel_;
    ui::Color titleColor_;
    double titleInset_;
};

}  // namespace ovl
