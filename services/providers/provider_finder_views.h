#pragma once

#include <memory>
#include <string>

#include "platform/ui/label.h"
#include "platform/ui/table_view_cell.h"
#include "platform/ui/text_field.h"
#include "platform/ui/text_view.h"
#include "platform/ui/toolbar.h"

namespace ovl {

// A text field whose text, editing and placeholder rectangles are its
// bounds moved 15 points to the right and made 15 points narrower.
class OVLTVProviderTextField : public ui::TextField {
public:
    static constexpr double kTextInset = 15;
    ui::Rect textRectForBounds(const ui::Rect& bounds) const override;
    ui::Rect editingRectForBounds(const ui::Rect& bounds) const override;
    ui::Rect placeholderRectForBounds(const ui::Rect& bounds) const override;
};

// A text field whose text, editing and placeholder rectangles are its bounds
// inset by textContentInsets (zero at first). Changing the insets does not
// by itself redraw the field.
class OVLInsetTextField : public ui::TextField {
public:
    ui::EdgeInsets textContentInsets;
    ui::Rect textRectForBounds(const ui::Rect& bounds) const override;
    ui::Rect editingRectForBounds(const ui::Rect& bounds) const override;
    ui::Rect placeholderRectForBounds(const ui::Rect& bounds) const override;
};

// The label that shows the chosen provider.
class OVLTVProviderLabel : public ui::Label {};

inline constexpr const char* kOVLTVProviderListTableViewCellIdentifier = "kOVLTVProviderListTableViewCellIdentifier";

// A row of the provider list: the provider's name in providerLabel (styled
// by whoever makes the cell), emptied before the cell is reused.
class OVLTVProviderListTableViewCell : public ui::TableViewCell {
public:
    OVLTVProviderListTableViewCell();
    const std::shared_ptr<ui::Label>& providerLabel() const { return providerLabel_; }
    void prepareForReuse() override;
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Label> providerLabel_;
};

// The comments view shows its placeholder as its own text: editing begins
// on an empty view in the normal colour; a view left blank shows the
// placeholder again in the placeholder colour.
void clearCommentsPlaceholder(ui::TextView& comments, const ui::Color& normalColor);
void showCommentsPlaceholderIfBlank(ui::TextView& comments, const ui::Color& placeholderColor);

// The Done bar of a finder's text control, its input accessory view: a
// toolbar sized to fit, a flexible space and a "Done" button that ends the
// control's editing (the bar shows only while the control edits).
std::shared_ptr<ui::Toolbar> makeDoneBar(const std::shared_ptr<ui::View>& control);

}  // namespace ovl
