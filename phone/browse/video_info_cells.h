#pragma once

#include <memory>

#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view_cell.h"

namespace ovl {

inline constexpr const char* kOVLVideoSummaryTableViewCellIdentifier = "kOVLVideoSummaryTableViewCellIdentifier";
inline constexpr const char* kOVLVideoDescriptionTableViewCellIdentifier = "kOVLVideoDescriptionTableViewCellIdentifier";
inline constexpr const char* kOVLVideoSummaryTableViewCellNib = "OVLVideoSummaryTableViewCell";
inline constexpr const char* kOVLVideoDescriptionTableViewCellNib = "OVLVideoDescriptionTableViewCell";

// The information screen's first row: the video's title over its summary.
class OVLVideoSummaryTableViewCell : public ui::TableViewCell {
public:
    OVLVideoSummaryTableViewCell();
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::Label> summaryLabel;
    void layoutSubviews() override;
    void prepareForReuse() override;
    ui::Size fittingSize(ui::Size targetSize) override;
};

// The second row: "FROM:" the show or series, its description when expanded.
class OVLVideoDescriptionTableViewCell : public ui::TableViewCell {
public:
    // The space under the description that a collapsed row gives back.
    static constexpr double kCollapsedCorrection = 16;

    OVLVideoDescriptionTableViewCell();
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::Label> descriptionLabel;
    std::shared_ptr<ui::Button> expandButton;
    void layoutSubviews() override;
    void prepareForReuse() override;
    ui::Size fittingSize(ui::Size targetSize) override;
};

// Registers both cells' interface files (once).
void registerOVLVideoInfoCellNibs();

}  // namespace ovl
