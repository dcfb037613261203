#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/foundation/notification_center.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/swipe_gesture_recognizer.h"
#include "platform/ui/tap_gesture_recognizer.h"
#include "platform/ui/view_controller.h"
#include "tablet/data/records.h"
#include "tablet/player/player_lineup.h"

namespace OVL {

// What the lineup drawer tells its owner.
struct OVLThumbsDelegate {
    std::function<void(int group, int video)> thumbnailTapped;
    std::function<void()> thumbnailsOpening;
    std::function<void()> thumbnailsClosing;
};

// One video's thumbnail in the drawer; its tag names its (group, video).
class OVLThumbnail : public ui::ImageView {
public:
    bool isLoaded = false;
    int playlistIdx = 0;
    int videoIdx = 0;
    // Counts the image requests, so that an image asked for before the
    // thumbnail was last unloaded is not put in.
    unsigned requests = 0;
};

// The "YOUR LINEUP" drawer: a strip of the lineup's thumbnails that slides
// in from the right edge of the player, frames the playing video and
// reports a tapped thumbnail. Images are fetched only for thumbnails in
// sight, at most two at a time, and dropped when they leave it.
class OVLThumbsController : public ui::ViewController {
public:
    static constexpr double kDrawerY = 599;
    static constexpr double kClosedX = 810;
    static constexpr double kOpenX = -6;
    static constexpr double kSlideDuration = 0.5;
    static constexpr double kTapMoveDuration = 0.2;
    static constexpr int kThumbnailImageWidth = 380;
    static constexpr int kThumbnailImageHeight = 214;

    OVLThumbsController();
    ~OVLThumbsController() override;

    void loadView() override;

    void setPlaylist(std::vector<Data::PlaylistGroup> groups);
    std::vector<Data::PlaylistGroup> playlist() const { return playlist_; }

    void open();
    void close();
    // Closed at once, without animation and without telling the delegate.
    void forceClose();
    // A close after the delay that the next scroll of the strip cancels.
    void closeAfter(double seconds);
    bool isOpen() const { return isOpen_; }

    void highlightThumbForGroup(int group, int video);
    void scrollToThumbnail(const OVLThumbnail* thumbnail);
    void skootchHighlight(double offset);
    void syncThumbnailsVisiblity();
    // Every image is dropped; the visible ones are fetched again.
    void didReceiveMemoryWarning();
    // A recognised tap at the point of the strip's content.
    void tapAt(ui::Point inContent);

    OVLThumbsDelegate delegate;

    const std::vector<std::shared_ptr<OVLThumbnail>>& thumbnails() const { return thumbnails_; }
    const ui::ImageRef& placeholder() const { return placeholder_; }
    const std::vector<ui::LayerRef>& strokes() const { return strokes_; }
    const std::shared_ptr<ui::ScrollView>& scroller() const { return scroller_; }
    const std::shared_ptr<ui::Label>& label() const { return label_; }
    const std::shared_ptr<ui::View>& hiliteMarker() const { return hiliteMarker_; }
    const OVLThumbnail* hilited() const { return hilited_.lock().get(); }
    const std::shared_ptr<ui::TapGestureRecognizer>& tapGesture() const { return tapGesture_; }
    const std::shared_ptr<ui::TapGestureRecognizer>& tapOpenGesture() const { return tapOpenGesture_; }

private:
    std::weak_ptr<OVLThumbsController> weakSelf();
    void addGestures();
    void unload(OVLThumbnail& thumbnail);
    void load(const std::shared_ptr<OVLThumbnail>& thumbnail);
    std::shared_ptr<OVLThumbnail> thumbnailWithTag(int tag) const;

    std::vector<Data::PlaylistGroup> playlist_;
    std::vector<std::shared_ptr<OVLThumbnail>> thumbnails_;
    std::vector<ui::LayerRef> strokes_;
    bool isOpen_ = false;
    ui::ImageRef placeholder_;
    std::shared_ptr<ui::ImageView> handle_;
    std::shared_ptr<ui::Label> label_;
    std::shared_ptr<ui::ScrollView> scroller_;
    std::shared_ptr<ui::View> thumbsHolder_;
    std::shared_ptr<ui::View> hiliteMarker_;
    std::weak_ptr<OVLThumbnail> hilited_;
    std::shared_ptr<ui::TapGestureRecognizer> tapGesture_;
    std::shared_ptr<ui::TapGestureRecognizer> tapOpenGesture_;
    std::shared_ptr<ui::SwipeGestureRecognizer> swipeLeftGesture_;
    std::shared_ptr<ui::SwipeGestureRecognizer> swipeRightGesture_;
    foundation::NotificationToken memoryWarning_;
    std::shared_ptr<int> performTarget_ = std::make_shared<int>(0);
};

}  // namespace OVL
