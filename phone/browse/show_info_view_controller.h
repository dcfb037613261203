/*
 * Declares the view controller behind a page whose whole content derives from one content item.
 * Setting the item is the way in; from it come four lists and models kept in optionals, while
 * airings and gallery items sit in plain containers because they arrive by fetch. Table rows,
 * heights, menu entries and tracking names read from this shared state, so it has to be consistent
 * before the table asks for rows. Taps on cells, tiles and the menu come back through the public
 * handlers.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "phone/browse/show_info_cells.h"
#include "phone/browse/table_of_contents_menu.h"
#include "phone/browse/table_of_contents_menu_item.h"
#include "phone/browse/video_collection_table_view_cell.h"
#include "phone/browse/video_tile.h"
#include "phone/shell/neighbour_screens.h"
#include "phone/shell/ovl_view_controller.h"
#include "services/data/gallery_model.h"
#include "services/data/schedule_model.h"
#include "services/data/series_model.h"
#include "services/data/show_model.h"
#include "platform/foundation/key_value_observing.h"
#include "platform/ui/button.h"
#include "platform/ui/table_view.h"
#include "platform/ui/user_activity.h"

namespace ovl {

inline constexpr const char* kOVLShowInfoViewControllerScene = "OVLShowInfoViewController";
inline constexpr const char* kShowOVLGalleryViewControllerShowSegue = "showOVLGalleryViewController_show";

// The page of one show or series: a table of five sections (header, the
// item's videos, the gallery row, the upcoming airings with their calendar
// rows and the store link) under the episodes menu of a series. Airings and
// the gallery are fetched each time the page reloads; an answer for an item
// that is no longer shown is dropped.
class OVLShowInfoViewController : public OVLViewController, public OVLContentCollectionItemScreen {
public:
    // Values double as table section indexes, counted from 0, so StoreSection is 4 and
    // kSectionCount is 5. A new section must go before kSectionCount, and it shifts the index of
    // those after it.
    enum Section { HeaderSection = 0, VideosSection, GallerySection, AiringsSection, StoreSection, kSectionCount };
    static constexpr double kMinimumRowHeight = 28;
    static constexpr double kDefaultBottomInset = 20;
    static constexpr double kItemChangeCrossDissolve = 0.2;
    static constexpr const char* kNavigationTitle = "Show Page";
    static constexpr const char* kAiringsInstructions =
        "This show is scheduled to show on air at the following times ET/PT. Tap a time to add to your calendar.";

    OVLShowInfoViewController();
    ~OVLShowInfoViewController() override;

    void setContentCollectionItem(const std::shared_ptr<OVLContentItem>& item) override;
    // Returns a reference to the member, which will show the new item once another is set. Copy
    // the shared_ptr to hold on to the present item.
    const std::shared_ptr<OVLContentItem>& contentCollectionItem() const { return item_; }

    // What the page shows, as it computes it.
    const std::vector<std::shared_ptr<OVLVideoModel>>& videoCollection();
    // These getters are non-const because they work on the optional members below. They return
    // references into that storage, so a result must not be kept across a reset of the optional.
    const std::shared_ptr<OVLSeriesModel>& currentSeriesModel();
    const std::vector<std::shared_ptr<OVLContentItem>>& sortedContentModels();
    const std::vector<OVLTableOfContentsMenuItem>& tableOfContentsMenuItems();
    const TimeSlotList& scheduleTimeSlotModels() const { return scheduleTimeSlotModels_; }
    const OVLGalleryModel::Items& galleryItems() const { return galleryItems_; }
    // An empty optional means there is no store link to offer, which callers must tell apart from
    // a link.
    std::optional<std::string> storeURL() const;
    bool hasViewedSeriesContent() const { return hasViewedSeriesContent_; }
    bool shouldExpandShowInfoText() const { return shouldExpandShowInfoText_; }
    int numberOfRowsInSection(int section);
    double bottomInset();
    std::string trackingPageName() const;

    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<OVLTableOfContentsMenu>& tableOfContentsMenu() const { return tableOfContentsMenu_; }
    const std::shared_ptr<ui::UserActivity>& userActivity() const { return userActivity_; }
    std::shared_ptr<ui::Button> backButton;
    std::shared_ptr<ui::Button> menuButton;

    void reloadData();
    void backButtonTapped();
    void menuButtonTapped();
    void didSelectRowAtIndexPath(ui::IndexPath indexPath);
    void toggleShowInfoText();
    void shareButtonTapped();
    void playButtonTapped(OVLVideoCollectionViewCell& tile);
    void favoriteButtonTapped(OVLVideoCollectionViewCell& tile, ui::Button& button);
    void didSelectMenuItemAtIndex(std::size_t index);
    double heightForRowAtIndexPath(ui::IndexPath indexPath);

    // The member has the same text as kShowOVLGalleryViewControllerShowSegue; rename both
    // together.
    SegueBlock showOVLGalleryViewController_show;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    // Meant for callbacks that can outlive the page: lock the result and stop if it is null.
    // Capturing a shared_ptr in a callback the page itself owns would form a cycle and keep it
    // alive.
    std::weak_ptr<OVLShowInfoViewController> weakSelf();
    void clearComputedContent();
    void observeContent();
    void fetchNetworkData();
    void updateUserActivity();
    std::shared_ptr<OVLShowModel> trackingShow() const;
    std::shared_ptr<OVLSeriesModel> trackingSeries() const;
    std::optional<std::string> trackingShowName() const;
    std::string trackingEpisodeName() const;
    const char* cellIdentifierForSection(int section) const;
    ui::TableViewCellRef sizingCellForSection(int section) const;
    void configureCell(ui::TableViewCell& cell, ui::IndexPath indexPath);
    void configureShowInfoCell(OVLShowInfoTableViewCell& cell);
    void configureCollectionCell(OVLVideoCollectionTableViewCell& cell);
    void configureGalleryCell(OVLShowInfoGalleryTableViewCell& cell);
    // Takes the index path, unlike the other section-specific configure methods, because the
    // airings section can hold several rows and the cell depends on which one it is.
    void configureScheduleCell(OVLScheduleTimeSlotTableViewCell& cell, ui::IndexPath indexPath);
    void configureStoreCell(OVLShowInfoiTunesTableViewCell& cell);
    ui::CollectionViewCellRef stripTile(ui::CollectionView& collection, ui::IndexPath indexPath);
    std::shared_ptr<OVLVideoModel> videoOfTile(OVLVideoCollectionViewCell& tile);
    void reportImageFailure(const foundation::Error& error, const std::string& url, const char* operation);
    void installTableCallbacks();
    void installStripCallbacks();
    void installMenuCallbacks();

    std::shared_ptr<OVLContentItem> item_;
    bool hasViewedSeriesContent_ = false;
    bool shouldExpandShowInfoText_ = false;
    std::optional<std::vector<std::shared_ptr<OVLVideoModel>>> videoCollection_;
    // Has two empty states: no value means not computed yet, while a value holding a null pointer
    // means computed with no series found. Test the optional itself, not the pointer, to decide
    // whether to compute.
    std::optional<std::shared_ptr<OVLSeriesModel>> currentSeriesModel_;
    std::optional<std::vector<std::shared_ptr<OVLContentItem>>> sortedContentModels_;
    std::optional<std::vector<OVLTableOfContentsMenuItem>> tableOfContentsMenuItems_;
    // An empty list here does not tell "not fetched yet" from "fetched, none found"; the same
    // holds for galleryItems_.
    TimeSlotList scheduleTimeSlotModels_;
    OVLGalleryModel::Items galleryItems_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<OVLTableOfContentsMenu> tableOfContentsMenu_;
    std::shared_ptr<ui::UserActivity> userActivity_;
    ui::TableViewCellRef showInfoSizingCell_, collectionSizingCell_, gallerySizingCell_, scheduleSizingCell_,
        iTunesSizingCell_;
    std::shared_ptr<const OVLVideoCollectionTableViewCellDataSource> stripSource_;
    std::shared_ptr<const OVLVideoCollectionTableViewCellDelegate> stripDelegate_;
    std::shared_ptr<const OVLVideoCollectionViewCellDelegate> tileDelegate_;
    // Declared last, so it is destroyed first, while item_ and the other members still exist. Keep
    // it at the end when adding fields.
    foundation::KeyValueObserver observer_;
};

}  // namespace ovl
