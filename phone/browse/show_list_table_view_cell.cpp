/*
 * Lays out a list row and fills in its picture when the image seeder answers. The constructor
 * builds the subviews and adds a time label and a calendar button for schedule rows. Each
 * thumbnail load takes a new number from a counter that reuse also advances, so an answer can tell
 * whether the cell still waits for it.
 */
#include "phone/browse/show_list_table_view_cell.h"

#include "services/data/image_cache_seeder.h"
#include "phone/shell/theme_colors.h"
#include "phone/shell/theme_fonts.h"
#include "platform/ui/image.h"
#include "platform/ui/view_animation.h"

namespace ovl {

namespace {

constexpr double kCrossDissolve = 0.2;
// The text column starts 12 to the right of the picture: 159 * 0.8 + 12 = 139.2.
constexpr double kTextLeft = OVLShowListTableViewCell::kThumbnailWidth * 0.8 + 12;

}  // namespace

OVLShowListTableViewCell::OVLShowListTableViewCell(bool scheduleRow)
    : ui::TableViewCell(scheduleRow ? kOVLShowScheduleTableViewCellIdentifier : kOVLShowListTableViewCellIdentifier)
{
    const double width = 320;
    setBackgroundColor(ui::Color::clear());
    auto selected = ui::View::make(ui::Rect::make(0, 0, width, kRowHeight));
    selected->setBackgroundColor(ovlTableCellSelectedBackgroundColor());
    setSelectedBackgroundView(selected);
    thumbnailImageView = ui::View::make<ui::ImageView>(ui::Rect::make(0, 0, kThumbnailWidth * 0.8, kRowHeight));
    thumbnailImageView->setBackgroundColor(ui::Color::rgba(0.16, 0.16, 0.16));
    thumbnailImageView->setContentMode(ui::ContentMode::ScaleAspectFill);
    thumbnailImageView->setClipsToBounds(true);
    // A schedule row's time label reaches from 10 to 30, so its title starts at 30. The button
    // then runs from 76 to 104, inside the row height of 111.
    const double textTop = scheduleRow ? 30 : 22;
    titleLabel = ui::View::make<ui::Label>(ui::Rect::make(kTextLeft, textTop, width - kTextLeft - 12, 44));
    titleLabel->setNumberOfLines(2);
    titleLabel->setPreferredMaxLayoutWidth(kLabelPreferredWidth);
    subtitleLabel = ui::View::make<ui::Label>(ui::Rect::make(kTextLeft, textTop + 48, width - kTextLeft - 12, 18));
    subtitleLabel->setPreferredMaxLayoutWidth(kLabelPreferredWidth);
    for (const auto& view : std::initializer_list<ui::ViewRef>{thumbnailImageView, titleLabel, subtitleLabel})
        contentView()->addSubview(view);
    // List rows end here with timeLabel and calendarButton still null, so code that handles both
    // kinds of row must check them.
    if (!scheduleRow) return;
    timeLabel = ui::View::make<ui::Label>(ui::Rect::make(kTextLeft, 10, 100, 20));
    calendarButton = std::make_shared<ui::Button>();
    calendarButton->setTitle("+ CALENDAR");
    calendarButton->setTitleColor(ovlMenuItemSelectedTextColor());
    calendarButton->setTitleColor(ovlMoreMenuItemTextColor(), ui::ControlStateHighlighted);
    if (auto font = ovlFindVideoSubtitleFont()) calendarButton->titleLabel()->setFont(*font);
    // As wide as its title, so that the title starts in the text column (a button centres its title).
    calendarButton->setFrame(ui::Rect::make(kTextLeft, textTop + 46, calendarButton->intrinsicContentSize().width, 28));
    // No shared pointer to the cell exists during construction, so the target holds plain this and
    // the button must not outlive the cell. The handler is looked up at the tap, so it can be set
    // or replaced later.
    calendarButton->addTarget(
        [this](ui::Control&) {
            if (calendarButtonHandler) calendarButtonHandler();
        },
        ui::ControlEventTouchUpInside);
    contentView()->addSubview(timeLabel);
    contentView()->addSubview(calendarButton);
}

void OVLShowListTableViewCell::loadThumbnail(const std::optional<foundation::Url>& url,
                                             std::function<void(const foundation::Error&)> failed)
{
    // Advanced before the URL is checked, so a load without a URL also makes earlier answers
    // stale.
    const std::uint64_t generation = ++imageGeneration_;
    // The placeholder stays if there is no URL, if the load fails or if the data is not an image.
    thumbnailImageView->setImage(ui::Image::named("loading_248x218"));
    if (!url) return;
    std::weak_ptr<OVLShowListTableViewCell> weak = std::static_pointer_cast<OVLShowListTableViewCell>(shared_from_this());
    // True while the enqueue call below runs. An answer given within that call shows its picture
    // at once, and a later one finds false and dissolves in.
    auto loading = std::make_shared<bool>(true);
    OVLImageCacheSeeder::sharedImageCacheSeeder().enqueueRequestWithImageURL(
        *url, OVLImageCacheSeeder::kDefaultTimeoutInterval,
        [weak, generation, loading](const net::ImageRef& picture) {
            auto cell = weak.lock();
            // An answer without a picture leaves the placeholder and is not passed to the failure
            // callback.
            if (!cell || cell->imageGeneration_ != generation || !picture) return;
            auto image = ui::Image::fromData(picture->data());
            if (!image) return;
            cell->thumbnailImageView->setImage(image);
            if (!*loading)
                ui::ViewAnimation::transition(cell->thumbnailImageView, kCrossDissolve, ui::ViewTransition::CrossDissolve,
                                              [] {});
        },
        [weak, generation, failed](const foundation::Error& error) {
            auto cell = weak.lock();
            // A failure of an outdated load is dropped too, so it is not reported for the row the
            // cell shows now.
            if (!cell || cell->imageGeneration_ != generation) return;
            if (failed) failed(error);
        });
    *loading = false;
}

void OVLShowListTableViewCell::prepareForReuse()
{
    ui::TableViewCell::prepareForReuse();
    // The load in flight is not cancelled, but its answer no longer matches and is ignored.
    ++imageGeneration_;
    thumbnailImageView->setImage(nullptr);
    titleLabel->setText("");
    subtitleLabel->setText("");
    if (timeLabel) timeLabel->setText("");
    // Keeps a tap from acting on the row the cell showed before.
    calendarButtonHandler = nullptr;
}

}  // namespace ovl
