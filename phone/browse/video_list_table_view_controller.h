#pragma once

#include <map>
#include <memory>
#include <vector>

#include "phone/browse/video_collection_table_view_cell.h"
#include "phone/browse/video_tile.h"
#include "services/data/playlist_model.h"
#include "services/data/video_model.h"
#include "phone/shell/ovl_view_controller.h"
#include "platform/foundation/key_value_observing.h"
#include "platform/ui/table_view.h"

namespace ovl {

// One row of the Recommended screen: a playlist and its videos as they
// were when the row was made.
class OVLPlaylistDatasource : public foundation::Object {
public:
    OVLPlaylistDatasource() = default;
    explicit OVLPlaylistDatasource(std::shared_ptr<OVLPlaylistModel> playlist);

    const std::shared_ptr<OVLPlaylistModel>& playlist() const { return playlist_; }
    const std::vector<std::shared_ptr<OVLVideoModel>>& videoModels() const { return videoModels_; }

private:
    std::shared_ptr<OVLPlaylistModel> playlist_;
    std::vector<std::shared_ptr<OVLVideoModel>> videoModels_;
};

// The Recommended screen: one titled strip of medium tiles per recommended
// playlist. It remembers how far each strip was scrolled until the next
// reload; strips never scrolled start alternately at the left edge and
// 142 points in. While on screen it observes every playlist and video shown.
class OVLVideoListTableViewController : public OVLViewController {
public:
    static constexpr double kHeaderHeight = 80;
    static constexpr double kMinimumRowHeight = 260;
    static constexpr double kEstimatedRowHeight = 284;
    static constexpr double kOddRowOffset = 142;
    static constexpr std::uint64_t kMinimumNanosecondsBetweenReloads = 2'000'000'000;

    ~OVLVideoListTableViewController() override;

    const std::vector<std::shared_ptr<OVLPlaylistModel>>& playlistModels() const { return playlistModels_; }
    const std::vector<std::shared_ptr<OVLPlaylistDatasource>>& playlistDatasources() const { return playlistDatasources_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    std::shared_ptr<ui::View> topHeaderView;
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::LayoutConstraint> titleLabelCenterYLayoutConstraint;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    void reloadData();
    // The page name of "Watch" and "Recommended".
    static std::string pageName();
    void playButtonTapped(OVLVideoCollectionViewCell& tile);

private:
    std::weak_ptr<OVLVideoListTableViewController> weakSelf();
    void setPlaylistModels(std::vector<std::shared_ptr<OVLPlaylistModel>> playlists);
    void setPlaylistDatasources(std::vector<std::shared_ptr<OVLPlaylistDatasource>> records);
    std::shared_ptr<OVLPlaylistDatasource> recordForStrip(OVLVideoCollectionTableViewCell& strip) const;
    void configureStrip(OVLVideoCollectionTableViewCell& strip);
    double heightForRow(ui::IndexPath indexPath);
    void stripWillDisplay(ui::TableViewCell& cell, ui::IndexPath indexPath);
    void stripDidEndDisplaying(ui::TableViewCell& cell, ui::IndexPath indexPath);
    void setRowsInteractive(bool interactive);
    void showTitle();

    std::vector<std::shared_ptr<OVLPlaylistModel>> playlistModels_;
    std::vector<std::shared_ptr<OVLPlaylistDatasource>> playlistDatasources_;
    std::map<ui::IndexPath, ui::Point> scrollPositionDictionary_;
    // The row each strip on screen was last made for (a strip being made is not in the table yet).
    std::map<const OVLVideoCollectionTableViewCell*, std::size_t> stripRows_;
    std::shared_ptr<OVLVideoCollectionTableViewCell> sizingCell_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<const OVLVideoCollectionTableViewCellDataSource> stripSource_;
    std::shared_ptr<const OVLVideoCollectionTableViewCellDelegate> stripDelegate_;
    std::shared_ptr<const OVLVideoCollectionViewCellDelegate> tileDelegate_;
    foundation::KeyValueObserver observer_;
};

}  // namespace ovl
