/*
 * Builds and lays out three sizes of video tile on one base class. Each subclass constructor calls
 * addOutlets for the subviews it wants, awakeFromNib fixes label widths, and layoutSubviews places
 * the parts from the picture downwards. Button taps go to a weakly held delegate that has to be
 * set again after prepareForReuse. loadImage and prepareForReuse share a generation counter, by
 * which the answer to an earlier request is recognised and dropped.
 */
#include "phone/browse/video_tile.h"

#include <algorithm>
#include <cmath>

#include "services/data/image_cache_seeder.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/nib.h"

namespace ovl {

namespace {

constexpr double kAccentBarHeight = 4;
constexpr double kPlayButtonSide = 64;
constexpr double kSmallButtonSide = 44;

// Lays the label out at (x, y) in its width, as high as its text needs
// (within its number of lines); returns the y below it.
double placeLabel(ui::Label& label, double x, double y, double width)
{
    // Empty text takes no height, so whatever follows moves up. The 1e6 is a height no text
    // reaches, which leaves the width and the number of lines as the limits.
    const double height = label.text().empty() ? 0 : label.sizeThatFits({width, 1e6}).height;
    label.setFrame(ui::Rect::make(x, y, width, height));
    return y + height;
}

std::shared_ptr<ui::Label> makeLabel(int lines)
{
    // The size is a placeholder; placeLabel or layoutSubviews sets the real frame.
    auto label = ui::View::make<ui::Label>(ui::Rect::make(0, 0, 10, 10));
    label->setNumberOfLines(lines);
    label->setLineBreakMode(ui::LineBreakMode::TruncatingTail);
    return label;
}

std::shared_ptr<ui::Button> makeButton(const char* picture, const char* selectedPicture)
{
    auto button = ui::View::make<ui::Button>(ui::Rect::make(0, 0, kSmallButtonSide, kSmallButtonSide));
    button->setImage(ui::Image::named(picture));
    button->setImage(ui::Image::named(selectedPicture), ui::ControlStateSelected);
    // The combined state has its own entry so that a selected button keeps the active picture
    // while it is pressed.
    button->setImage(ui::Image::named(selectedPicture), ui::ControlStateSelected | ui::ControlStateHighlighted);
    return button;
}

}  // namespace

OVLVideoCollectionViewCell::OVLVideoCollectionViewCell() { setBackgroundColor(ui::Color::clear()); }

// The order of addSubview calls is the stacking order: the play button and the watched mark must
// follow the picture to be seen. descriptionLabel and shareButton stay null when not asked for, so
// code in this base class has to test them first.
void OVLVideoCollectionViewCell::addOutlets(bool withDescription, bool withShareButton)
{
    const auto& content = contentView();
    imageView = ui::View::make<ui::ImageView>(ui::Rect::make(0, 0, 10, 10));
    imageView->setContentMode(ui::ContentMode::ScaleAspectFill);
    // Aspect fill enlarges the picture past the view's edges when the proportions differ, and
    // clipping cuts off the excess.
    imageView->setClipsToBounds(true);
    content->addSubview(imageView);
    playButton = ui::View::make<ui::Button>(ui::Rect::make(0, 0, kPlayButtonSide, kPlayButtonSide));
    // This runs from a constructor, where shared_from_this can't be used yet. A strong pointer
    // would also make the tile own itself through its button.
    playButton->addTarget([this](ui::Control& c) { playButtonTapped(static_cast<ui::Button&>(c)); },
                          ui::ControlEventTouchUpInside);
    content->addSubview(playButton);
    // None of the layoutSubviews methods moves this view, so the frame given here is the final one
    // for all three tiles.
    watchedIndicatorImageView = ui::View::make<ui::ImageView>(ui::Rect::make(8, 8, 72, 22), ui::Image::named("icon_watched"));
    watchedIndicatorImageView->setHidden(true);
    content->addSubview(watchedIndicatorImageView);
    accentColorView = ui::View::make(ui::Rect::make(0, 0, 10, kAccentBarHeight));
    accentColorView->setBackgroundColor(ui::Color::clear());
    content->addSubview(accentColorView);
    titleLabel = makeLabel(2);
    content->addSubview(titleLabel);
    durationLabel = makeLabel(1);
    content->addSubview(durationLabel);
    if (withDescription) {
        descriptionLabel = makeLabel(3);
        content->addSubview(descriptionLabel);
    }
    favoriteButton = makeButton("button_favorite", "button_favorite_active");
    favoriteButton->addTarget([this](ui::Control& c) { favoriteButtonTapped(static_cast<ui::Button&>(c)); },
                              ui::ControlEventTouchUpInside);
    content->addSubview(favoriteButton);
    if (withShareButton) {
        shareButton = makeButton("button_share", "button_share_active");
        shareButton->addTarget([this](ui::Control& c) { shareButtonTapped(static_cast<ui::Button&>(c)); },
                               ui::ControlEventTouchUpInside);
        content->addSubview(shareButton);
    }
}

// Locking keeps the delegate alive during the call. If it is gone or has no handler for this
// button, the tap does nothing; the share and play handlers work the same way.
void OVLVideoCollectionViewCell::favoriteButtonTapped(ui::Button& sender)
{
    auto target = delegate.lock();
    if (target && target->favoriteButtonTapped) target->favoriteButtonTapped(*this, sender);
}

void OVLVideoCollectionViewCell::shareButtonTapped(ui::Button& sender)
{
    auto target = delegate.lock();
    if (target && target->shareButtonTapped) target->shareButtonTapped(*this, sender);
}

void OVLVideoCollectionViewCell::playButtonTapped(ui::Button& sender)
{
    auto target = delegate.lock();
    if (target && target->playButtonTapped) target->playButtonTapped(*this, sender);
}

void OVLVideoCollectionViewCell::prepareForReuse()
{
    CollectionViewCell::prepareForReuse();
    // Whoever hands the tile out again must set a new delegate, or its buttons do nothing.
    delegate.reset();
    // Makes a load still under way for the previous video stale, so its picture can't appear in
    // the reused tile.
    ++imageGeneration_;
    imageView->setImage(nullptr);
    titleLabel->setText("");
    durationLabel->setText("");
    if (descriptionLabel) descriptionLabel->setText("");
    favoriteButton->setSelected(false);
    if (shareButton) shareButton->setSelected(false);
    watchedIndicatorImageView->setHidden(true);
    accentColorView->setBackgroundColor(ui::Color::clear());
}

// Shows the placeholder at once and the real picture when it arrives. The tile must already be
// owned by a shared pointer, since shared_from_this is used below.
void OVLVideoCollectionViewCell::loadImage(const std::optional<foundation::Url>& url, const ui::ImageRef& placeholder,
                                           ImageArrived arrived, ImageFailed failed)
{
    // Each load takes the next number. If picture A is asked for as 1 and B as 2, a late answer
    // for A finds 2 in the tile and is dropped, so B is not overwritten.
    const std::uint64_t generation = ++imageGeneration_;
    imageView->setImage(placeholder);
    if (!url) {
        // Without a URL the failure is reported before this method returns, and the placeholder
        // stays.
        if (failed) failed(foundation::Error::withDescription("OVLVideoCollectionViewCell", 1, "The video has no picture."));
        return;
    }
    // Weak, so that a slow download doesn't keep a discarded tile alive.
    std::weak_ptr<OVLVideoCollectionViewCell> weak =
        std::static_pointer_cast<OVLVideoCollectionViewCell>(shared_from_this());
    // The seeder answers a cached picture before it returns.
    auto loading = std::make_shared<bool>(true);
    // The flag is true while this call runs and false once it has returned, so arrived can tell a
    // picture that came at once from a later one. It lives on the heap because the closure may
    // outlast this method.
    OVLImageCacheSeeder::sharedImageCacheSeeder().enqueueRequestWithImageURL(
        *url, OVLImageCacheSeeder::kDefaultTimeoutInterval,
        [weak, generation, loading, arrived](const net::ImageRef& picture) {
            auto tile = weak.lock();
            // A missing picture, or data that can't be decoded, leaves the placeholder in place
            // and calls neither arrived nor failed.
            if (!tile || tile->imageGeneration_ != generation || !picture) return;
            auto image = ui::Image::fromData(picture->data());
            if (!image) return;
            tile->imageView->setImage(image);
            if (arrived) arrived(*tile, image, *loading);
        },
        [weak, generation, failed](const foundation::Error& error) {
            auto tile = weak.lock();
            // A stale failure is dropped too, so an error is reported just for the picture the
            // tile currently wants.
            if (!tile || tile->imageGeneration_ != generation) return;
            if (failed) failed(error);
        });
    *loading = false;
}

// Asks for both optional parts, which is why this class can use descriptionLabel and shareButton
// without a null test.
OVLLargeVideoCollectionViewCell::OVLLargeVideoCollectionViewCell() { addOutlets(true, true); }

void OVLLargeVideoCollectionViewCell::awakeFromNib()
{
    // The same 284 is used in layoutSubviews. With the left margin of 18 it leaves 18 on the right
    // of a 320 point tile.
    titleLabel->setPreferredMaxLayoutWidth(284);
    descriptionLabel->setPreferredMaxLayoutWidth(284);
}

// For a 320 by 440 tile with a title 40 high, the title starts at 264 and ends at 304, the
// duration starts at 308 and the buttons cover 300 to 344. A one-line duration ends above that, so
// the description starts at 350 and has 82 points of room.
void OVLLargeVideoCollectionViewCell::layoutSubviews()
{
    OVLVideoCollectionViewCell::layoutSubviews();
    const double width = bounds().width();
    const double pictureHeight = 250;
    imageView->setFrame(ui::Rect::make(0, 0, width, pictureHeight));
    playButton->setFrame(ui::Rect::make((width - kPlayButtonSide) / 2, (pictureHeight - kPlayButtonSide) / 2,
                                        kPlayButtonSide, kPlayButtonSide));
    accentColorView->setFrame(ui::Rect::make(0, pictureHeight, width, kAccentBarHeight));
    double y = placeLabel(*titleLabel, 18, pictureHeight + 14, 284);
    const double durationTop = y + 4;
    y = placeLabel(*durationLabel, 18, durationTop, 190);
    // The buttons sit right of the duration, the description fills the rest.
    const double buttonsTop = durationTop - 8;
    favoriteButton->setFrame(ui::Rect::make(width - 2 * kSmallButtonSide - 14, buttonsTop, kSmallButtonSide, kSmallButtonSide));
    shareButton->setFrame(ui::Rect::make(width - kSmallButtonSide - 10, buttonsTop, kSmallButtonSide, kSmallButtonSide));
    // Starts below the lower of the duration and the buttons, so that the description, which is
    // wider than the duration, doesn't run under the buttons.
    const double descriptionTop = std::max(y, buttonsTop + kSmallButtonSide) + 6;
    // A tall title in a short tile could make this negative, so it is held at 0 and the
    // description then gets no height.
    const double room = std::max(0.0, bounds().height() - 8 - descriptionTop);
    descriptionLabel->setFrame(ui::Rect::make(
        18, descriptionTop, 284, std::min(room, descriptionLabel->sizeThatFits({284, 1e6}).height)));
}

OVLMediumSquareVideoCollectionViewCell::OVLMediumSquareVideoCollectionViewCell() { addOutlets(false, true); }

void OVLMediumSquareVideoCollectionViewCell::awakeFromNib()
{
    titleLabel->setPreferredMaxLayoutWidth(138);
    durationLabel->setPreferredMaxLayoutWidth(138);
}

void OVLMediumSquareVideoCollectionViewCell::layoutSubviews()
{
    OVLVideoCollectionViewCell::layoutSubviews();
    const double width = bounds().width();
    const double pictureHeight = 139;
    const double playSide = 48;
    imageView->setFrame(ui::Rect::make(0, 0, width, pictureHeight));
    playButton->setFrame(ui::Rect::make((width - playSide) / 2, (pictureHeight - playSide) / 2, playSide, playSide));
    accentColorView->setFrame(ui::Rect::make(0, pictureHeight, width, kAccentBarHeight));
    double y = placeLabel(*titleLabel, 10, pictureHeight + 12, 138);
    placeLabel(*durationLabel, 10, y + 4, 138);
    // The buttons hang from the bottom edge and don't move with the length of the title: in a tile
    // 270 high they start at 222.
    const double buttonsTop = bounds().height() - kSmallButtonSide - 4;
    favoriteButton->setFrame(ui::Rect::make(width - 2 * kSmallButtonSide - 8, buttonsTop, kSmallButtonSide, kSmallButtonSide));
    shareButton->setFrame(ui::Rect::make(width - kSmallButtonSide - 4, buttonsTop, kSmallButtonSide, kSmallButtonSide));
}

OVLMediumVideoCollectionViewCell::OVLMediumVideoCollectionViewCell()
{
    // Neither a description nor a share button exists in this tile, so its methods must not touch
    // those pointers.
    addOutlets(false, false);
    playButton->setImage(ui::Image::named("button_playSmall"));
    playButton->setImage(ui::Image::named("button_playSmall_active"), ui::ControlStateHighlighted);
}

void OVLMediumVideoCollectionViewCell::awakeFromNib()
{
    titleLabel->setPreferredMaxLayoutWidth(146);
    durationLabel->setPreferredMaxLayoutWidth(78);
    watchedIndicatorImageView->setHidden(true);
}

void OVLMediumVideoCollectionViewCell::layoutSubviews()
{
    OVLVideoCollectionViewCell::layoutSubviews();
    const double width = bounds().width();
    // Keeps the picture at 380 to 214 and rounds to whole points; a width of 190 gives 107. The
    // width is a double, so the division keeps its fraction until the rounding.
    const double pictureHeight = std::round(width * 214 / 380);
    const double playSide = 44;
    imageView->setFrame(ui::Rect::make(0, 0, width, pictureHeight));
    playButton->setFrame(ui::Rect::make((width - playSide) / 2, (pictureHeight - playSide) / 2, playSide, playSide));
    accentColorView->setFrame(ui::Rect::make(0, pictureHeight, width, kAccentBarHeight));
    favoriteButton->setFrame(ui::Rect::make(width - kSmallButtonSide, pictureHeight + 8, kSmallButtonSide, kSmallButtonSide));
    const double y = placeLabel(*titleLabel, 4, pictureHeight + 10, 146);
    placeLabel(*durationLabel, 4, y + 3, 78);
}

void registerOVLVideoTileNibs()
{
    // The static's initialiser runs once, at the first call, so the function can be called from
    // several places without registering the nibs again.
    static const bool registered = [] {
        // Each use of the nib runs this closure and makes a new tile. The frame is just a starting
        // size, as layoutSubviews works from the current bounds.
        ui::Nib::registerNib(kOVLLargeVideoCollectionViewCellNib, [](const ui::Nib::Owner&) -> std::vector<ui::ViewRef> {
            return {ui::View::make<OVLLargeVideoCollectionViewCell>(ui::Rect::make(0, 0, 320, 440))};
        });
        ui::Nib::registerNib(kOVLMediumSquareVideoCollectionViewCellNib,
                             [](const ui::Nib::Owner&) -> std::vector<ui::ViewRef> {
                                 return {ui::View::make<OVLMediumSquareVideoCollectionViewCell>(
                                     ui::Rect::make(0, 0, 159, 270))};
                             });
        ui::Nib::registerNib(kOVLMediumVideoCollectionViewCellNib, [](const ui::Nib::Owner&) -> std::vector<ui::ViewRef> {
            return {ui::View::make<OVLMediumVideoCollectionViewCell>(ui::Rect::make(
                0, 0, OVLMediumVideoCollectionViewCell::kWidth, OVLMediumVideoCollectionViewCell::kHeight))};
        });
        return true;
    }();
    (void)registered;
}

}  // namespace ovl
