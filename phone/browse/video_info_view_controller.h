/*
 * Declares a screen made of up to three table rows, whose heights come from private sizing cells.
 * The caller hands in the playing video and its collection through setCurrentVideoModel before
 * use, and can read newlySelectedVideoModel afterwards to learn what was picked. There is one
 * unwind constant for a chosen video and one for going back.
 */
#pragma once

#include <memory>
#include <vector>

#include "phone/browse/video_collection_table_view_cell.h"
#include "phone/browse/video_tile.h"
#include "phone/shell/neighbour_screens.h"
#include "phone/shell/ovl_view_controller.h"
#include "platform/foundation/key_value_observing.h"
#include "platform/ui/button.h"
#include "platform/ui/table_view.h"

namespace ovl {

inline constexpr const char* kOVLVideoInfoViewControllerScene = "OVLVideoInfoViewController";
inline constexpr const char* kUnwindOVLVideoInfoViewControllerSelectedVideo = "unwindOVLVideoInfoViewController_selectedVideo";
inline constexpr const char* kUnwindOVLVideoInfoViewControllerBack = "unwindOVLVideoInfoViewController_back";

// The landscape screen the player opens over itself: the playing video's
// title and summary, the description of its show or series (collapsed
// until the row is tapped) and an Up Next strip of the videos after it.
// Playing an Up Next tile returns to the player with that video chosen.
class OVLVideoInfoViewController : public OVLViewController, public OVLVideoInfoScreen {
public:
    static constexpr double kTopInset = 63;
    static constexpr double kMinimumRowHeight = 44;
    // The values are row indexes. UpNextRow has to stay last, because numberOfRows drops it by
    // returning 2 instead of 3, which leaves indexes 0 and 1 unchanged.
    enum Row { SummaryRow = 0, DescriptionRow = 1, UpNextRow = 2 };

    ~OVLVideoInfoViewController() override;

    void setCurrentVideoModel(const std::shared_ptr<OVLVideoModel>& video,
                              const std::vector<std::shared_ptr<OVLVideoModel>>& videoCollection) override;
    // Null until a choice has been stored, so a caller must be ready to get no video.
    std::shared_ptr<OVLVideoModel> newlySelectedVideoModel() const override { return newlySelectedVideoModel_; }

    const std::shared_ptr<OVLVideoModel>& videoModel() const { return videoModel_; }
    const std::vector<std::shared_ptr<OVLVideoModel>>& videoCollection() const { return videoCollection_; }
    // Returns a vector by value on each call, and numberOfRows calls it just to test for
    // emptiness. Code that needs several entries should keep the result.
    std::vector<std::shared_ptr<OVLVideoModel>> upNextVideos() const;
    bool expandVideoDescription() const { return expandVideoDescription_; }
    void setExpandVideoDescription(bool expand);

    std::shared_ptr<ui::Button> backButton;
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;
    unsigned supportedInterfaceOrientations() const override { return ui::InterfaceOrientationMaskLandscape; }
    ui::InterfaceOrientation preferredInterfaceOrientationForPresentation() const override;

    void reloadData();
    // The row's height as its sizing cell measures it.
    double heightForRowAtIndexPath(ui::IndexPath indexPath);
    void didSelectRowAtIndexPath(ui::IndexPath indexPath);
    void playButtonTapped(OVLVideoCollectionViewCell& tile);
    void backButtonTapped();

private:
    // For closures kept by the table or other members. The controller owns those, so a strong
    // capture would form a cycle and keep both alive.
    std::weak_ptr<OVLVideoInfoViewController> weakSelf();
    void setVideoModel(const std::shared_ptr<OVLVideoModel>& video);
    void setVideoCollection(const std::vector<std::shared_ptr<OVLVideoModel>>& collection);
    int numberOfRows() const { return upNextVideos().empty() ? 2 : 3; }
    const char* cellIdentiferForIndexPath(ui::IndexPath indexPath) const;
    ui::TableViewCellRef sizingCellForIndexPath(ui::IndexPath indexPath) const;
    void configureCell(ui::TableViewCell& cell, ui::IndexPath indexPath);
    void leave(const char* unwindIdentifier, ui::ViewController::Sender sender);

    std::shared_ptr<OVLVideoModel> videoModel_;
    std::vector<std::shared_ptr<OVLVideoModel>> videoCollection_;
    std::shared_ptr<OVLVideoModel> newlySelectedVideoModel_;
    bool expandVideoDescription_ = false;
    std::shared_ptr<ui::TableView> tableView_;
    ui::TableViewCellRef summarySizingCell_, descriptionSizingCell_, collectionSizingCell_;
    std::shared_ptr<const OVLVideoCollectionTableViewCellDataSource> stripSource_;
    std::shared_ptr<const OVLVideoCollectionTableViewCellDelegate> stripDelegate_;
    // A tile holds its delegate weakly and locks it at each tap, so handlers work only as long as
    // an owner such as this field keeps them alive.
    std::shared_ptr<const OVLVideoCollectionViewCellDelegate> tileDelegate_;
    // Declared last and so destroyed first, which ends the observer while the models and the table
    // above still exist.
    foundation::KeyValueObserver observer_;
};

}  // namespace ovl
