#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/error.h"
#include "platform/foundation/url.h"
#include "platform/ui/button.h"
#include "platform/ui/collection_view_cell.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"

namespace ovl {

class OVLVideoCollectionViewCell;

// What a tile tells the screen that shows it: each slot is optional, and a
// tap whose slot is empty (or whose delegate is gone) is ignored.
struct OVLVideoCollectionViewCellDelegate {
    using ButtonTapped = std::function<void(OVLVideoCollectionViewCell&, ui::Button&)>;
    ButtonTapped favoriteButtonTapped;
    ButtonTapped shareButtonTapped;
    ButtonTapped playButtonTapped;
};

// A play-tap slot that hands the tile to the screen's playButtonTapped, holding the screen weakly.
template <class Screen>
OVLVideoCollectionViewCellDelegate::ButtonTapped ovlPlayTapTo(std::weak_ptr<Screen> screen)
{
    return [screen](OVLVideoCollectionViewCell& tile, ui::Button&) {
        if (auto target = screen.lock()) target->playButtonTapped(tile);
    };
}

inline constexpr const char* kOVLLargeVideoCollectionViewCellNib = "OVLLargeVideoCollectionViewCell";
inline constexpr const char* kOVLMediumSquareVideoCollectionViewCellNib = "OVLMediumSquareVideoCollectionViewCell";
inline constexpr const char* kOVLMediumVideoCollectionViewCellNib = "OVLMediumVideoCollectionViewCell";

// One video in a collection view: picture with a play button, title,
// duration, watched mark, accent bar and favourite button (the grid kinds
// add a share button, the large one a description). The screen fills the
// outlets and hears the buttons through the delegate, held weakly.
class OVLVideoCollectionViewCell : public ui::CollectionViewCell {
public:
    OVLVideoCollectionViewCell();

    std::weak_ptr<const OVLVideoCollectionViewCellDelegate> delegate;

    std::shared_ptr<ui::ImageView> imageView;
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::Label> durationLabel;
    std::shared_ptr<ui::Label> descriptionLabel;  // large tile only
    std::shared_ptr<ui::Button> favoriteButton;
    std::shared_ptr<ui::Button> shareButton;  // not on the medium tile
    std::shared_ptr<ui::ImageView> watchedIndicatorImageView;
    std::shared_ptr<ui::Button> playButton;
    std::shared_ptr<ui::View> accentColorView;

    void favoriteButtonTapped(ui::Button& sender);
    void shareButtonTapped(ui::Button& sender);
    void playButtonTapped(ui::Button& sender);

    // Clears the delegate and empties every outlet.
    void prepareForReuse() override;

    // Shows the placeholder, then the picture of the URL from the shared
    // image cache or a download into it. `arrived` gets the picture and
    // whether it came from the cache; a reuse of the tile before it arrives
    // drops it. `failed` gets the error and keeps the placeholder.
    using ImageArrived = std::function<void(OVLVideoCollectionViewCell&, const ui::ImageRef&, bool fromCache)>;
    using ImageFailed = std::function<void(const foundation::Error&)>;
    void loadImage(const std::optional<foundation::Url>& url, const ui::ImageRef& placeholder, ImageArrived arrived,
                   ImageFailed failed);

protected:
    // The outlets the kind lays out, each made once in the constructor.
    void addOutlets(bool withDescription, bool withShareButton);

private:
    std::uint64_t imageGeneration_ = 0;
};

// 320 × 440 in the grids: a 320 × 250 picture and the video's description.
class OVLLargeVideoCollectionViewCell : public OVLVideoCollectionViewCell {
public:
    OVLLargeVideoCollectionViewCell();
    void awakeFromNib() override;
    void layoutSubviews() override;
};

// 159 × 270 in the grids: a 159 × 139 picture, two in a row.
class OVLMediumSquareVideoCollectionViewCell : public OVLVideoCollectionViewCell {
public:
    OVLMediumSquareVideoCollectionViewCell();
    void awakeFromNib() override;
    void layoutSubviews() override;
};

// The tile of the horizontal strips, without a share button.
class OVLMediumVideoCollectionViewCell : public OVLVideoCollectionViewCell {
public:
    static constexpr double kWidth = 168;
    static constexpr double kHeight = 160;

    OVLMediumVideoCollectionViewCell();
    void awakeFromNib() override;
    void layoutSubviews() override;
};

// Registers the interface files of the three tile kinds (once).
void registerOVLVideoTileNibs();

}  // namespace ovl
