/*
 * Fills a video tile in one pass: fillCommon sets the texts, fonts and state, the tile's loadImage
 * is given the picture's URL and placeholder, and setNeedsLayout asks for a fresh layout. The two
 * grid kinds load through loadGridPicture, which also drives the play button; the strip kind loads
 * its own fixed-size picture. Tiles are reused, so values are set even when the video has none, or
 * the last video's would stay. The arrival callbacks get the tile as an argument and capture
 * nothing, so a pending picture does not keep a tile alive through them.
 */
#include "phone/browse/video_tile_filling.h"

#include "phone/shell/theme_attributes.h"
#include "phone/shell/theme_colors.h"
#include "phone/shell/theme_fonts.h"
#include "platform/ui/screen.h"
#include "platform/ui/view_animation.h"

namespace ovl {

namespace {

constexpr double kCrossDissolve = 0.2;

// A theme may give no font; the label then keeps the one it has.
void setFont(ui::Label& label, const std::optional<ui::Font>& font)
{
    if (font) label.setFont(*font);
}

// What every kind shows alike: title, duration, favourite state, watched mark, accent bar.
void fillCommon(OVLVideoCollectionViewCell& tile, const OVLVideoModel& video, const std::optional<ui::Font>& titleFont,
                const ui::Color& titleColor, const std::optional<ui::Font>& durationFont)
{
    // The outlets used here are dereferenced unchecked, so a tile kind must have made all of them
    // before it is filled.
    tile.titleLabel->setText(video.title());
    setFont(*tile.titleLabel, titleFont);
    tile.titleLabel->setTextColor(titleColor);
    tile.durationLabel->setText(video.duration());
    setFont(*tile.durationLabel, durationFont);
    tile.durationLabel->setTextColor(ovlDescriptionColor());
    tile.favoriteButton->setSelected(video.isFavorite());
    tile.watchedIndicatorImageView->setHidden(!video.isRecentlyWatched());
    // Without an accent colour the bar turns clear, so a reused tile does not show the previous
    // video's colour.
    tile.accentColorView->setBackgroundColor(video.accentColor().value_or(ui::Color::clear()));
}

// The tile must be owned by a shared_ptr, since shared_from_this needs one. The transition's own
// block changes nothing; callers start it once the picture has arrived.
void crossDissolve(OVLVideoCollectionViewCell& tile)
{
    ui::ViewAnimation::transition(std::static_pointer_cast<ui::View>(tile.shared_from_this()), kCrossDissolve,
                                  ui::ViewTransition::CrossDissolve, [] {});
}

// The grid kinds: the play button shows no picture until the picture is in.
void loadGridPicture(OVLVideoCollectionViewCell& tile, const OVLVideoModel& video, ui::Size size,
                     const char* placeholder, OVLTileImageFailure failed)
{
    // Both states are blanked, or a press would still show the highlighted picture. The failure
    // path sets neither, so the button then stays without one.
    tile.playButton->setImage(nullptr);
    tile.playButton->setImage(nullptr, ui::ControlStateHighlighted);
    // The picture is asked for in pixels, so that a tile is sharp on a screen
    // of scale 2 rather than its picture stretched.
    const double scale = ui::Screen::main().scale();
    // At scale 2 the large tile's 320 × 250 points become a request for 640 × 500 pixels.
    const auto url = video.imageURLWithSize(size.width * scale, size.height * scale);
    // Kept as text for the failure callback, which runs after this function's url may be gone;
    // empty when the video gives no URL.
    const std::string urlText = url ? url->absoluteString() : "";
    tile.loadImage(
        url, ui::Image::named(placeholder),
        [](OVLVideoCollectionViewCell& shown, const ui::ImageRef&, bool fromCache) {
            shown.playButton->setImage(ui::Image::named("button_playSmall"));
            shown.playButton->setImage(ui::Image::named("button_playSmall_active"), ui::ControlStateHighlighted);
            if (!fromCache) crossDissolve(shown);
        },
        [failed, urlText](const foundation::Error& error) {
            if (failed) failed(error, urlText);
        });
}

}  // namespace

void fillLargeVideoTile(OVLLargeVideoCollectionViewCell& tile, const OVLVideoModel& video, OVLTileImageFailure failed)
{
    fillCommon(tile, video, ovlLargeVideoTitleFont(), ovlTitleColor(), ovlLargeVideoDurationFont());
    // Wrapped within the label's three lines, the last one cut with an ellipsis.
    ui::TextAttributes description = ovlShowInfoBodyTextAttributes();
    if (description.paragraphStyle) description.paragraphStyle->lineBreakMode = ui::LineBreakMode::WordWrapping;
    tile.descriptionLabel->setAttributedText(ui::AttributedString(video.descriptionText(), description));
    // The size repeats the picture area this tile kind lays out, so the two have to change
    // together.
    loadGridPicture(tile, video, {320, 250}, "loading_sunLarge", std::move(failed));
    tile.setNeedsLayout();
}

void fillMediumSquareVideoTile(OVLMediumSquareVideoCollectionViewCell& tile, const OVLVideoModel& video,
                               OVLTileImageFailure failed)
{
    fillCommon(tile, video, ovlMediumVideoTitleFont(), ovlTitleColor(), ovlMediumVideoDurationFont());
    loadGridPicture(tile, video, {159, 139}, "loading_sunSmall", std::move(failed));
    tile.setNeedsLayout();
}

void fillMediumVideoTile(OVLMediumVideoCollectionViewCell& tile, const OVLVideoModel& video, OVLTileImageFailure failed)
{
    fillCommon(tile, video, ovlVideoInfoCollectionVideoTitleFont(), ovlDescriptionColor(),
               ovlVideoInfoCollectionDurationFont());
    // Hidden rather than left out, because fillCommon sets the selected state on this button in
    // every kind.
    tile.favoriteButton->setHidden(true);
    // A fixed pixel size, not multiplied by the screen scale as in loadGridPicture.
    const auto url = video.imageURLWithSize(380, 214);
    const std::string urlText = url ? url->absoluteString() : "";
    tile.loadImage(
        url, ui::Image::named("loading_594x336"),
        [](OVLVideoCollectionViewCell& shown, const ui::ImageRef&, bool) { crossDissolve(shown); },
        [failed, urlText](const foundation::Error& error) {
            if (failed) failed(error, urlText);
        });
    tile.setNeedsLayout();
}

}  // namespace ovl
