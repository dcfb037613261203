#pragma once

#include <functional>
#include <memory>

#include "phone/browse/image_view_loading.h"
#include "phone/browse/truncating_text_label.h"
#include "platform/ui/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view_cell.h"

namespace ovl {

inline constexpr const char* kOVLShowInfoTableViewCellIdentifier = "kOVLShowInfoTableViewCellIdentifier";
inline constexpr const char* kOVLShowInfoGalleryTableViewCellIdentifier = "OVLGalleryTableViewCell";
inline constexpr const char* kOVLScheduleTimeSlotTableViewCellIdentifier = "OVLScheduleTimeSlotTableViewCell";
inline constexpr const char* kOVLScheduleSectionHeaderViewIdentifier = "kOVLScheduleSectionHeaderViewIdentifier";
inline constexpr const char* kOVLShowInfoiTunesTableViewCellIdentifier = "kOVLShowInfoiTunesTableViewCellIdentifier";
inline constexpr const char* kOVLShowScheduleTableViewCellIdentifier = "kOVLShowScheduleTableViewCellIdentifier";

inline constexpr const char* kOVLShowInfoTableViewCellNib = "OVLShowInfoTableViewCell";
inline constexpr const char* kOVLShowInfoGalleryTableViewCellNib = "OVLShowInfoGalleryTableViewCell";
inline constexpr const char* kOVLScheduleTimeSlotTableViewCellNib = "OVLScheduleTimeSlotTableViewCell";
inline constexpr const char* kOVLScheduleSectionHeaderViewNib = "OVLScheduleSectionHeaderView";
inline constexpr const char* kOVLShowInfoiTunesTableViewCellNib = "OVLShowInfoiTunesTableViewCell";
inline constexpr const char* kOVLShowScheduleTableViewCellNib = "OVLShowScheduleTableViewCell";

// The rows of the show page and of the schedule list. They read nothing of
// the catalogue: the owner fills every text and picture and sets the
// handlers, which a reused cell drops.

// The show page's header: picture, accent bar, title, share button and a
// description cut at the maximum height (tapping it calls textTapHandler).
class OVLShowInfoTableViewCell : public ui::TableViewCell {
public:
    static constexpr double kMargin = 18;
    static constexpr double kImageAspect = 250.0 / 320.0;
    static constexpr double kAccentHeight = 4;
    static constexpr double kShareSide = 44;
    static constexpr double kCollapsedDescriptionHeight = 80;
    static constexpr double kExpandedDescriptionHeight = 4000;

    OVLShowInfoTableViewCell();

    std::shared_ptr<ui::ImageView> topImageView;
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<OVLTruncatingTextLabel> descriptionLabel;
    std::shared_ptr<ui::Button> shareButton;
    std::shared_ptr<ui::View> accentColorView;
    std::function<void()> textTapHandler;
    std::function<void(ui::Button&)> shareButtonHandler;
    OVLImageViewLoading imageLoading;

    void setMaximumDescriptionTextHeight(double height) { descriptionLabel->setMaximumTextHeight(height); }
    void shareButtonTapped(ui::Button& sender);
    void descriptionTapped();

    void awakeFromNib() override;
    void layoutSubviews() override;
    void prepareForReuse() override;
    ui::Size fittingSize(ui::Size targetSize) override;
};

// The gallery row: "GALLERY", the thumbnail and the count of pictures.
class OVLShowInfoGalleryTableViewCell : public ui::TableViewCell {
public:
    static constexpr double kMargin = 18;
    static constexpr double kThumbnailAspect = 336.0 / 640.0;

    OVLShowInfoGalleryTableViewCell();

    std::shared_ptr<ui::Label> topLabel;
    std::shared_ptr<ui::Label> bottomLabel;
    std::shared_ptr<ui::ImageView> thumbnailImageView;
    OVLImageViewLoading imageLoading;

    void awakeFromNib() override;
    void layoutSubviews() override;
    void prepareForReuse() override;
    ui::Size fittingSize(ui::Size targetSize) override;
};

// The store-link row: one button over a separator.
class OVLShowInfoiTunesTableViewCell : public ui::TableViewCell {
public:
    OVLShowInfoiTunesTableViewCell();

    std::shared_ptr<ui::Button> iTunesButton;
    std::shared_ptr<ui::View> seperatorView;
    std::function<void(ui::Button&)> iTunesButtonHandler;

    void iTunesButtonTapped(ui::Button& sender);

    void awakeFromNib() override;
    void layoutSubviews() override;
    void prepareForReuse() override;
    ui::Size fittingSize(ui::Size targetSize) override;
};

// The header of the airings: a title over the instructions.
class OVLScheduleSectionHeaderView : public ui::TableViewHeaderFooterView {
public:
    static constexpr double kHeight = 112;

    OVLScheduleSectionHeaderView();

    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::Label> instructionLabel;

    void awakeFromNib() override;
    void layoutSubviews() override;
};

// One airing on the show page: its date and time beside a calendar icon.
class OVLScheduleTimeSlotTableViewCell : public ui::TableViewCell {
public:
    static constexpr double kIconSide = 22;

    OVLScheduleTimeSlotTableViewCell();

    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::ImageView> iconImageView;

    void awakeFromNib() override;
    void layoutSubviews() override;
    void prepareForReuse() override;
    ui::Size fittingSize(ui::Size targetSize) override;
};

// One airing in the schedule list: thumbnail, time, show title and a calendar button.
class OVLShowScheduleTableViewCell : public ui::TableViewCell {
public:
    static constexpr double kTextWidth = 163;

    OVLShowScheduleTableViewCell();

    std::shared_ptr<ui::ImageView> thumbnailImageView;
    std::shared_ptr<ui::Label> timeLabel;
    std::shared_ptr<ui::Label> showTitleLabel;
    std::shared_ptr<ui::Button> calendarButton;
    std::function<void(ui::Button&)> calendarButtonHandler;
    OVLImageViewLoading imageLoading;

    void calendarButtonTapped(ui::Button& sender);

    void awakeFromNib() override;
    void layoutSubviews() override;
    void prepareForReuse() override;
};

// Registers the six interface files (once).
void registerOVLShowInfoCellNibs();

}  // namespace ovl
