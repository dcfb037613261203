#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/data/content_item.h"
#include "services/data/video_model.h"
#include "platform/foundation/value.h"

namespace ovl {

// What the shell asks of screens that the browsing, playback and feature
// folders build. Each such screen derives from the interface as well as
// from OVLViewController and registers its scene in the phone storyboard
// (registerOVLStoryboardIPhoneScene), replacing the stand-in screen.

// The show page, scene "OVLShowInfoViewController": shows a show or a series.
class OVLContentCollectionItemScreen {
public:
    virtual ~OVLContentCollectionItemScreen() = default;
    // A new item resets the page and reports its page view; the same item again does nothing.
    virtual void setContentCollectionItem(const std::shared_ptr<OVLContentItem>& item) = 0;
};

// The phone player, scene "OVLVideoPlayerViewController": plays a video of a list.
class OVLVideoPlayerScreen {
public:
    virtual ~OVLVideoPlayerScreen() = default;
    virtual void setCurrentVideoModel(const std::shared_ptr<OVLVideoModel>& video,
                                      const std::vector<std::shared_ptr<OVLVideoModel>>& videoCollection,
                                      const std::optional<std::string>& videoCollectionTitle,
                                      const std::string& backButtonTitle) = 0;
};

// The player's video information screen, scene "OVLVideoInfoViewController":
// the playing video and its list go in; the Up Next video the viewer chose
// (none when it went back) comes out.
class OVLVideoInfoScreen {
public:
    virtual ~OVLVideoInfoScreen() = default;
    virtual void setCurrentVideoModel(const std::shared_ptr<OVLVideoModel>& video,
                                      const std::vector<std::shared_ptr<OVLVideoModel>>& videoCollection) = 0;
    virtual std::shared_ptr<OVLVideoModel> newlySelectedVideoModel() const = 0;
};

// The share sheet, scene "OVLSharingViewController".
class OVLSharingScreen {
public:
    virtual ~OVLSharingScreen() = default;
    virtual void setTwitterContent(const std::string& text) = 0;
    virtual void setFacebookContent(const std::string& text) = 0;
    virtual void setSharingURL(const std::string& url) = 0;
    virtual void setEmailSubject(const std::string& subject) = 0;
    virtual void setEmailContent(const std::string& html) = 0;
    virtual void setAllowDismiss(bool allow) = 0;
    virtual void setShareButtonsText(const std::string& caption) = 0;
    virtual void setTrackScreenLoad(bool track) = 0;
    virtual void setTrackingSectionName(const std::string& section) = 0;
    virtual void setTrackingData(const foundation::Dictionary& data) = 0;
};

// Posted by the favourite-added overlay's View Favorites button (object: the overlay).
inline constexpr const char* kOVLFavoritesCrossLinkNavigationRequestedNotification =
    "kOVLFavoritesCrossLinkNavigationRequestedNotification";
// Posted with no object by the artifacts quiz after it pushed a show page itself.
inline constexpr const char* kOVLCrossLinkNavigationTraversalNotification = "kOVLCrossLinkNavigationTraversalNotification";

}  // namespace ovl
