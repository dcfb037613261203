/*
 * Builds the information screen's two text rows in code and works out how tall they are.
 * layoutSubviews places a row's views, and fittingSize adds up the same margins, gap and text
 * heights without moving anything, so a change to one must be made to the other or text is cut
 * off. Registration gives the nib registry a factory for each cell, through which tables and
 * measuring code obtain cells by name.
 */
#include "phone/browse/video_info_cells.h"

#include "phone/browse/wrapping_label.h"
#include "platform/ui/nib.h"

namespace ovl {

namespace {

constexpr double kMargin = 18;
constexpr double kGap = 8;
constexpr double kExpandButtonSide = 30;

// A clear selected background: a tapped row shows no selection.
void clearSelection(ui::TableViewCell& cell)
{
    auto clear = ui::View::make(cell.bounds());
    clear->setBackgroundColor(ui::Color::clear());
    cell.setSelectedBackgroundView(clear);
    cell.setBackgroundColor(ui::Color::clear());
}

}  // namespace

OVLVideoSummaryTableViewCell::OVLVideoSummaryTableViewCell()
{
    clearSelection(*this);
    titleLabel = ovlWrappingLabel();
    summaryLabel = ovlWrappingLabel();
    contentView()->addSubview(titleLabel);
    contentView()->addSubview(summaryLabel);
}

void OVLVideoSummaryTableViewCell::layoutSubviews()
{
    // 36 is kMargin on both sides: a row 568 wide leaves 532 for text. The wrap width is set
    // before the base layout so that the labels break their lines for this row's width.
    const double width = bounds().width() - 36;
    titleLabel->setPreferredMaxLayoutWidth(width);
    summaryLabel->setPreferredMaxLayoutWidth(width);
    TableViewCell::layoutSubviews();
    const double titleHeight = ovlTextHeight(*titleLabel, width);
    titleLabel->setFrame(ui::Rect::make(kMargin, kMargin, width, titleHeight));
    summaryLabel->setFrame(ui::Rect::make(kMargin, kMargin + titleHeight + kGap, width, ovlTextHeight(*summaryLabel, width)));
}

void OVLVideoSummaryTableViewCell::prepareForReuse()
{
    TableViewCell::prepareForReuse();
    titleLabel->setText("");
    summaryLabel->setText("");
}

// Only the target width counts; the target height is ignored. A title 20 high and a summary 40
// high give 18 + 20 + 8 + 40 + 18 = 104.
ui::Size OVLVideoSummaryTableViewCell::fittingSize(ui::Size targetSize)
{
    const double width = targetSize.width - 36;
    return {targetSize.width, kMargin + ovlTextHeight(*titleLabel, width) + kGap + ovlTextHeight(*summaryLabel, width) + kMargin};
}

OVLVideoDescriptionTableViewCell::OVLVideoDescriptionTableViewCell()
{
    clearSelection(*this);
    titleLabel = ovlWrappingLabel();
    descriptionLabel = ovlWrappingLabel();
    expandButton = ui::View::make<ui::Button>(ui::Rect::make(0, 0, kExpandButtonSide, kExpandButtonSide));
    expandButton->setTitle("+");
    expandButton->setTitle("\u2212", ui::ControlStateSelected);
    // The button only shows the state. Taps are left to the row, whose selection does the
    // expanding.
    expandButton->setUserInteractionEnabled(false);
    contentView()->addSubview(titleLabel);
    contentView()->addSubview(descriptionLabel);
    contentView()->addSubview(expandButton);
}

void OVLVideoDescriptionTableViewCell::layoutSubviews()
{
    // The title also gives up the button's width: in a row 568 wide it gets 502 and ends at 520,
    // exactly where the button starts (568 - 18 - 30). The description sits below both and keeps
    // 532.
    const double titleWidth = bounds().width() - 36 - kExpandButtonSide;
    const double width = bounds().width() - 36;
    titleLabel->setPreferredMaxLayoutWidth(titleWidth);
    descriptionLabel->setPreferredMaxLayoutWidth(width);
    TableViewCell::layoutSubviews();
    const double titleHeight = ovlTextHeight(*titleLabel, titleWidth);
    titleLabel->setFrame(ui::Rect::make(kMargin, kMargin, titleWidth, titleHeight));
    expandButton->setFrame(
        ui::Rect::make(bounds().width() - kMargin - kExpandButtonSide, kMargin - 6, kExpandButtonSide, kExpandButtonSide));
    descriptionLabel->setFrame(
        ui::Rect::make(kMargin, kMargin + titleHeight + kGap, width, ovlTextHeight(*descriptionLabel, width)));
}

void OVLVideoDescriptionTableViewCell::prepareForReuse()
{
    TableViewCell::prepareForReuse();
    titleLabel->setText("");
    descriptionLabel->setText("");
    // Brings back the plus sign, so a recycled row does not start out looking expanded.
    expandButton->setSelected(false);
}

ui::Size OVLVideoDescriptionTableViewCell::fittingSize(ui::Size targetSize)
{
    const double titleWidth = targetSize.width - 36 - kExpandButtonSide;
    const double width = targetSize.width - 36;
    return {targetSize.width,
            kMargin + ovlTextHeight(*titleLabel, titleWidth) + kGap + ovlTextHeight(*descriptionLabel, width) + kMargin};
}

void registerOVLVideoInfoCellNibs()
{
    // The initialiser of a local static runs on the first call only, so a screen can call this
    // each time it loads.
    static const bool registered = [] {
        ui::Nib::registerNib(kOVLVideoSummaryTableViewCellNib, [](const ui::Nib::Owner&) -> std::vector<ui::ViewRef> {
            return {ui::View::make<OVLVideoSummaryTableViewCell>(ui::Rect::make(0, 0, 568, 80))};
        });
        ui::Nib::registerNib(kOVLVideoDescriptionTableViewCellNib, [](const ui::Nib::Owner&) -> std::vector<ui::ViewRef> {
            return {ui::View::make<OVLVideoDescriptionTableViewCell>(ui::Rect::make(0, 0, 568, 80))};
        });
        return true;
    }();
    (void)registered;
}

}  // namespace ovl
