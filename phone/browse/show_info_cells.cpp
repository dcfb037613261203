/*
 * Builds the rows of the show page and the schedule list in code and lays them out with frames
 * instead of constraints. A constructor makes the subviews, awakeFromNib adds colours, fonts or
 * gestures, layoutSubviews places everything for the current width, and prepareForReuse, where
 * present, empties what the owner filled in. Where a cell also has fittingSize, it adds up the
 * same heights that layoutSubviews uses, so a change to one must be repeated in the other or rows
 * come out too tall or too short. registerOVLShowInfoCellNibs has to run before a cell is
 * requested by its interface file name.
 */
#include "phone/browse/show_info_cells.h"

#include <algorithm>
#include <cmath>

#include "phone/browse/cell_selection_background.h"
#include "phone/shell/theme_colors.h"
#include "phone/shell/theme_fonts.h"
#include "phone/browse/wrapping_label.h"
#include "platform/ui/nib.h"
#include "platform/ui/tap_gesture_recognizer.h"

namespace ovl {

namespace {

// Inside OVLShowInfoTableViewCell and OVLShowInfoGalleryTableViewCell the class's own kMargin
// hides this one, so a change made here alone moves just the other cells. At a row width of 320
// the two side margins leave 284 for content.
constexpr double kMargin = 18;
constexpr double kGap = 8;

void style(ui::Label& label, const std::optional<ui::Font>& font, const ui::Color& color)
{
    // An empty font leaves the label with the font it already has; the colour is set either way.
    if (font) label.setFont(*font);
    label.setTextColor(color);
}

// Registers a factory under the name: a request builds a new Cell, 320 wide and as high as given.
// That size is only a start, since layout works from the bounds the table sets. The lambda runs
// after this call has returned, so height is captured by value.
template <class Cell>
void registerCellNib(const char* name, double height)
{
    ui::Nib::registerNib(name, [height](const ui::Nib::Owner&) -> std::vector<ui::ViewRef> {
        return {ui::View::make<Cell>(ui::Rect::make(0, 0, 320, height))};
    });
}

}  // namespace

OVLShowInfoTableViewCell::OVLShowInfoTableViewCell()
{
    setBackgroundColor(ui::Color::clear());
    // The frames in this constructor are starting values for a width of 320, where the picture is
    // 320 * 250 / 320 = 250 high. layoutSubviews replaces them.
    topImageView = ui::View::make<ui::ImageView>(ui::Rect::make(0, 0, 320, 250));
    topImageView->setContentMode(ui::ContentMode::ScaleAspectFill);
    topImageView->setClipsToBounds(true);
    accentColorView = ui::View::make(ui::Rect::make(0, 250, 320, kAccentHeight));
    titleLabel = ovlWrappingLabel();
    descriptionLabel = ui::View::make<OVLTruncatingTextLabel>(ui::Rect::make(kMargin, kMargin, 100, 20));
    shareButton = ui::View::make<ui::Button>(ui::Rect::make(0, 0, kShareSide, kShareSide));
    shareButton->setImage(ui::Image::named("button_share"));
    shareButton->setImage(ui::Image::named("button_share_active"), ui::ControlStateHighlighted);
    shareButton->setImage(ui::Image::named("button_share_active"), ui::ControlStateSelected);
    // The target goes through shareButtonTapped, which reads shareButtonHandler at tap time, so
    // the owner can set or drop the handler without touching the button's targets.
    shareButton->addTarget([this](ui::Control& sender) { shareButtonTapped(static_cast<ui::Button&>(sender)); },
                           ui::ControlEventTouchUpInside);
    for (const auto& view : std::vector<ui::ViewRef>{topImageView, accentColorView, titleLabel, descriptionLabel, shareButton})
        contentView()->addSubview(view);
}

void OVLShowInfoTableViewCell::awakeFromNib()
{
    ovlSetSelectedBackgroundColor(*this, ui::Color::clear());
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    tap->addTarget([this](ui::GestureRecognizer&) { descriptionTapped(); });
    descriptionLabel->addGestureRecognizer(tap);
    // The label has to take touches itself for the tap recognizer to fire; the whole description
    // is the target, not just the token at its end.
    descriptionLabel->setUserInteractionEnabled(true);
}

void OVLShowInfoTableViewCell::shareButtonTapped(ui::Button& sender)
{
    // A reused cell has no handler until it is filled again, so an empty one is skipped; calling
    // it would throw.
    if (shareButtonHandler) shareButtonHandler(sender);
}

void OVLShowInfoTableViewCell::descriptionTapped()
{
    if (textTapHandler) textTapHandler();
}

// Stacks the parts from the top down. At width 320 the picture takes 250 and the bar 4, so the
// title starts at 250 + 4 + 18 = 272; a short title still takes 44, which puts the description at
// 272 + 44 + 8 = 324.
void OVLShowInfoTableViewCell::layoutSubviews()
{
    const double width = bounds().width();
    const double textWidth = width - 2 * kMargin;
    // The wrapping widths are set before the base layout pass so that it already works with the
    // new width. The title gives up kShareSide to the button: 284 - 44 = 240.
    titleLabel->setPreferredMaxLayoutWidth(textWidth - kShareSide);
    descriptionLabel->setPreferredMaxLayoutWidth(textWidth);
    TableViewCell::layoutSubviews();
    const double imageHeight = std::round(width * kImageAspect);
    topImageView->setFrame(ui::Rect::make(0, 0, width, imageHeight));
    accentColorView->setFrame(ui::Rect::make(0, imageHeight, width, kAccentHeight));
    const double top = imageHeight + kAccentHeight + kMargin;
    // The title row is at least as high as the share button beside it; otherwise the description
    // would slide under the button.
    const double titleHeight = std::max(ovlTextHeight(*titleLabel, textWidth - kShareSide), kShareSide);
    titleLabel->setFrame(ui::Rect::make(kMargin, top, textWidth - kShareSide, titleHeight));
    shareButton->setFrame(ui::Rect::make(width - kMargin - kShareSide, top, kShareSide, kShareSide));
    descriptionLabel->setFrame(
        ui::Rect::make(kMargin, top + titleHeight + kGap, textWidth, ovlTextHeight(*descriptionLabel, textWidth)));
}

// Repeats the sums of layoutSubviews and adds a bottom margin. At width 320 with a short title
// this gives 250 + 4 + 18 + 44 + 8 + 18 = 342 plus the description's height. The target's height
// is not used.
ui::Size OVLShowInfoTableViewCell::fittingSize(ui::Size targetSize)
{
    const double width = targetSize.width;
    const double textWidth = width - 2 * kMargin;
    titleLabel->setPreferredMaxLayoutWidth(textWidth - kShareSide);
    descriptionLabel->setPreferredMaxLayoutWidth(textWidth);
    const double titleHeight = std::max(ovlTextHeight(*titleLabel, textWidth - kShareSide), kShareSide);
    return {width, std::round(width * kImageAspect) + kAccentHeight + kMargin + titleHeight + kGap +
                       ovlTextHeight(*descriptionLabel, textWidth) + kMargin};
}

void OVLShowInfoTableViewCell::prepareForReuse()
{
    TableViewCell::prepareForReuse();
    // The load is cancelled before the picture is cleared, so that a picture still on its way for
    // the old row does not land in the reused one.
    imageLoading.cancel();
    topImageView->setImage(nullptr);
    titleLabel->setText("");
    // The description's maximum height is left as it was; whoever fills the cell sets it again
    // together with the text.
    descriptionLabel->setFullText(ui::AttributedString());
    shareButton->setSelected(false);
    accentColorView->setBackgroundColor(ui::Color::clear());
    textTapHandler = nullptr;
    shareButtonHandler = nullptr;
}

OVLShowInfoGalleryTableViewCell::OVLShowInfoGalleryTableViewCell()
{
    setBackgroundColor(ui::Color::clear());
    topLabel = ovlWrappingLabel();
    bottomLabel = ovlWrappingLabel();
    thumbnailImageView = ui::View::make<ui::ImageView>(ui::Rect::make(kMargin, 40, 284, 149));
    thumbnailImageView->setContentMode(ui::ContentMode::ScaleAspectFill);
    thumbnailImageView->setClipsToBounds(true);
    contentView()->addSubview(topLabel);
    contentView()->addSubview(thumbnailImageView);
    contentView()->addSubview(bottomLabel);
}

void OVLShowInfoGalleryTableViewCell::awakeFromNib() { ovlSetSelectedBackgroundColor(*this, ui::Color::clear()); }

void OVLShowInfoGalleryTableViewCell::layoutSubviews()
{
    const double width = bounds().width() - 2 * kMargin;
    topLabel->setPreferredMaxLayoutWidth(width);
    bottomLabel->setPreferredMaxLayoutWidth(width);
    TableViewCell::layoutSubviews();
    const double topHeight = ovlTextHeight(*topLabel, width);
    topLabel->setFrame(ui::Rect::make(kMargin, kMargin, width, topHeight));
    const double thumbnailTop = kMargin + topHeight + kGap;
    // Keeps the thumbnail's 336 to 640 shape. A content width of 284 gives 284 * 0.525 = 149.1,
    // rounded to 149; fittingSize rounds the same way so that both agree.
    const double thumbnailHeight = std::round(width * kThumbnailAspect);
    thumbnailImageView->setFrame(ui::Rect::make(kMargin, thumbnailTop, width, thumbnailHeight));
    bottomLabel->setFrame(
        ui::Rect::make(kMargin, thumbnailTop + thumbnailHeight + kGap, width, ovlTextHeight(*bottomLabel, width)));
}

// At width 320 the fixed parts come to 18 + 8 + 149 + 8 + 18 = 201, and the two label heights are
// added. The texts must be in place before the size is asked for.
ui::Size OVLShowInfoGalleryTableViewCell::fittingSize(ui::Size targetSize)
{
    const double width = targetSize.width - 2 * kMargin;
    return {targetSize.width, kMargin + ovlTextHeight(*topLabel, width) + kGap + std::round(width * kThumbnailAspect) +
                                  kGap + ovlTextHeight(*bottomLabel, width) + kMargin};
}

void OVLShowInfoGalleryTableViewCell::prepareForReuse()
{
    TableViewCell::prepareForReuse();
    topLabel->setText("");
    bottomLabel->setText("");
    imageLoading.cancel();
    thumbnailImageView->setImage(nullptr);
}

OVLShowInfoiTunesTableViewCell::OVLShowInfoiTunesTableViewCell()
{
    iTunesButton = ui::View::make<ui::Button>(ui::Rect::make(kMargin, kMargin, 284, 44));
    iTunesButton->setTitle("VIEW IN THE STORE");
    iTunesButton->setTitleColor(ovlTitleColor());
    iTunesButton->setBackgroundColor(ovlTableCellSelectedBackgroundColor());
    if (auto font = ovlShowInfoGalleryTitleFont()) iTunesButton->titleLabel()->setFont(*font);
    iTunesButton->addTarget([this](ui::Control& sender) { iTunesButtonTapped(static_cast<ui::Button&>(sender)); },
                            ui::ControlEventTouchUpInside);
    seperatorView = ui::View::make(ui::Rect::make(kMargin, 0, 284, 1));
    seperatorView->setBackgroundColor(ovlTruncationTokenTextColor());
    contentView()->addSubview(seperatorView);
    contentView()->addSubview(iTunesButton);
}

void OVLShowInfoiTunesTableViewCell::awakeFromNib()
{
    setBackgroundColor(ui::Color::clear());
    ovlSetSelectedBackgroundColor(*this, ui::Color::clear());
}

void OVLShowInfoiTunesTableViewCell::iTunesButtonTapped(ui::Button& sender)
{
    if (iTunesButtonHandler) iTunesButtonHandler(sender);
}

void OVLShowInfoiTunesTableViewCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const double width = bounds().width() - 2 * kMargin;
    // The line lies one margin down and the button one margin below that, from 36 to 80.
    seperatorView->setFrame(ui::Rect::make(kMargin, kMargin, width, 1));
    iTunesButton->setFrame(ui::Rect::make(kMargin, 2 * kMargin, width, 44));
}

ui::Size OVLShowInfoiTunesTableViewCell::fittingSize(ui::Size targetSize)
{
    // Nothing in this row depends on text, so the height is fixed at 3 * 18 + 44 + 18 = 116, which
    // leaves 36 under the button.
    return {targetSize.width, 3 * kMargin + 44 + kMargin};
}

void OVLShowInfoiTunesTableViewCell::prepareForReuse()
{
    TableViewCell::prepareForReuse();
    iTunesButtonHandler = nullptr;
}

OVLScheduleSectionHeaderView::OVLScheduleSectionHeaderView()
{
    titleLabel = ovlWrappingLabel();
    titleLabel->setText("UPCOMING AIRINGS");
    instructionLabel = ovlWrappingLabel();
    contentView()->addSubview(titleLabel);
    contentView()->addSubview(instructionLabel);
}

void OVLScheduleSectionHeaderView::awakeFromNib()
{
    contentView()->setBackgroundColor(ovlBaseBlackColor());
    style(*titleLabel, ovlShowInfoScheduleTitleFont(), ovlTitleColor());
    style(*instructionLabel, ovlShowInfoScheduleInstructionsFont(), ovlDescriptionColor());
}

// There is no fittingSize here: the table is told kHeight, and the texts have to fit into it. The
// instructions start below the measured title, so a title that wraps pushes them down.
void OVLScheduleSectionHeaderView::layoutSubviews()
{
    TableViewHeaderFooterView::layoutSubviews();
    const double width = bounds().width() - 2 * kMargin;
    contentView()->setFrame(bounds());
    const double titleHeight = ovlTextHeight(*titleLabel, width);
    titleLabel->setFrame(ui::Rect::make(kMargin, kMargin, width, titleHeight));
    instructionLabel->setFrame(
        ui::Rect::make(kMargin, kMargin + titleHeight + kGap, width, ovlTextHeight(*instructionLabel, width)));
}

OVLScheduleTimeSlotTableViewCell::OVLScheduleTimeSlotTableViewCell()
{
    setBackgroundColor(ui::Color::clear());
    titleLabel = ovlWrappingLabel();
    iconImageView = ui::View::make<ui::ImageView>(ui::Rect::make(kMargin, 3, kIconSide, kIconSide));
    iconImageView->setImage(ui::Image::named("icon_calendar"));
    contentView()->addSubview(iconImageView);
    contentView()->addSubview(titleLabel);
}

void OVLScheduleTimeSlotTableViewCell::awakeFromNib()
{
    ovlSetSelectedBackgroundColor(*this, ovlTableCellSelectedBackgroundColor());
}

void OVLScheduleTimeSlotTableViewCell::layoutSubviews()
{
    // What the margins, the icon and the gap leave for the text: 320 - 36 - 22 - 8 = 254.
    // fittingSize uses the same sum.
    const double width = bounds().width() - 2 * kMargin - kIconSide - kGap;
    titleLabel->setPreferredMaxLayoutWidth(width);
    TableViewCell::layoutSubviews();
    const double height = bounds().height();
    // Icon and text are centred separately, so they share the row's middle even when the text
    // wraps. A row of 38 puts the icon at (38 - 22) / 2 = 8.
    iconImageView->setFrame(ui::Rect::make(kMargin, std::round((height - kIconSide) / 2), kIconSide, kIconSide));
    const double titleHeight = ovlTextHeight(*titleLabel, width);
    titleLabel->setFrame(
        ui::Rect::make(kMargin + kIconSide + kGap, std::round((height - titleHeight) / 2), width, titleHeight));
}

ui::Size OVLScheduleTimeSlotTableViewCell::fittingSize(ui::Size targetSize)
{
    const double width = targetSize.width - 2 * kMargin - kIconSide - kGap;
    // The taller of text and icon with a gap above and below; text no higher than the icon gives
    // 22 + 16 = 38.
    return {targetSize.width, std::max(ovlTextHeight(*titleLabel, width), kIconSide) + 2 * kGap};
}

void OVLScheduleTimeSlotTableViewCell::prepareForReuse()
{
    TableViewCell::prepareForReuse();
    // The icon is the same in every row and stays.
    titleLabel->setText("");
}

OVLShowScheduleTableViewCell::OVLShowScheduleTableViewCell()
{
    thumbnailImageView = ui::View::make<ui::ImageView>(ui::Rect::make(kMargin, 10, 80, 45));
    thumbnailImageView->setContentMode(ui::ContentMode::ScaleAspectFill);
    thumbnailImageView->setClipsToBounds(true);
    timeLabel = ovlWrappingLabel();
    showTitleLabel = ovlWrappingLabel();
    calendarButton = ui::View::make<ui::Button>(ui::Rect::make(0, 0, 44, 44));
    calendarButton->setImage(ui::Image::named("icon_calendar"));
    calendarButton->addTarget([this](ui::Control& sender) { calendarButtonTapped(static_cast<ui::Button&>(sender)); },
                              ui::ControlEventTouchUpInside);
    for (const auto& view : std::vector<ui::ViewRef>{thumbnailImageView, timeLabel, showTitleLabel, calendarButton})
        contentView()->addSubview(view);
}

void OVLShowScheduleTableViewCell::awakeFromNib()
{
    ovlSetSelectedBackgroundColor(*this, ovlTableCellSelectedBackgroundColor());
    // kTextWidth does not follow the row's width, so the wrapping width is set once here instead
    // of in each layout pass.
    timeLabel->setPreferredMaxLayoutWidth(kTextWidth);
    showTitleLabel->setPreferredMaxLayoutWidth(kTextWidth);
}

void OVLShowScheduleTableViewCell::calendarButtonTapped(ui::Button& sender)
{
    if (calendarButtonHandler) calendarButtonHandler(sender);
}

void OVLShowScheduleTableViewCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const double height = bounds().height();
    thumbnailImageView->setFrame(ui::Rect::make(kMargin, std::round((height - 45) / 2), 80, 45));
    const double left = kMargin + 80 + kGap;
    const double timeHeight = ovlTextHeight(*timeLabel, kTextWidth);
    const double titleHeight = ovlTextHeight(*showTitleLabel, kTextWidth);
    // Time and title are centred as one block without a gap. In a row of 65 with heights of 15 and
    // 30, top is (65 - 45) / 2 = 10 and the title starts at 25.
    const double top = std::round((height - timeHeight - titleHeight) / 2);
    timeLabel->setFrame(ui::Rect::make(left, top, kTextWidth, timeHeight));
    showTitleLabel->setFrame(ui::Rect::make(left, top + timeHeight, kTextWidth, titleHeight));
    // Measured from the right edge, so the button follows the row's width. std::round takes halves
    // away from zero: (65 - 44) / 2 = 10.5 becomes 11.
    calendarButton->setFrame(ui::Rect::make(bounds().width() - kMargin - 44, std::round((height - 44) / 2), 44, 44));
}

void OVLShowScheduleTableViewCell::prepareForReuse()
{
    TableViewCell::prepareForReuse();
    imageLoading.cancel();
    thumbnailImageView->setImage(nullptr);
    timeLabel->setText("");
    showTitleLabel->setText("");
    calendarButtonHandler = nullptr;
}

void registerOVLShowInfoCellNibs()
{
    // The initializer of a local static runs on the first call only, even with several threads, so
    // a screen can call this on each load without registering twice.
    static const bool registered = [] {
        registerCellNib<OVLShowInfoTableViewCell>(kOVLShowInfoTableViewCellNib, 460);
        registerCellNib<OVLShowInfoGalleryTableViewCell>(kOVLShowInfoGalleryTableViewCellNib, 274);
        registerCellNib<OVLScheduleTimeSlotTableViewCell>(kOVLScheduleTimeSlotTableViewCellNib, 28);
        registerCellNib<OVLScheduleSectionHeaderView>(kOVLScheduleSectionHeaderViewNib, OVLScheduleSectionHeaderView::kHeight);
        registerCellNib<OVLShowInfoiTunesTableViewCell>(kOVLShowInfoiTunesTableViewCellNib, 100);
        registerCellNib<OVLShowScheduleTableViewCell>(kOVLShowScheduleTableViewCellNib, 65);
        return true;
    }();
    (void)registered;
}

}  // namespace ovl
