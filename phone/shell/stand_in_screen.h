#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "phone/shell/neighbour_screens.h"
#include "phone/shell/ovl_view_controller.h"
#include "platform/ui/label.h"

namespace ovl {

// The screen a storyboard scene shows until its own screen is built: its
// title (a menu item's, a show's or a video's) in the navigation bar and in
// the middle of the screen, with the menu button. It keeps what it was
// given, as the real screen would take it.
class OVLStandInScreen : public OVLViewController,
                         public OVLContentCollectionItemScreen,
                         public OVLVideoPlayerScreen,
                         public OVLSharingScreen {
public:
    explicit OVLStandInScreen(std::string title);

    void loadView() override;
    void viewWillAppear(bool animated) override;

    void setContentCollectionItem(const std::shared_ptr<OVLContentItem>& item) override;
    void setCurrentVideoModel(const std::shared_ptr<OVLVideoModel>& video,
                              const std::vector<std::shared_ptr<OVLVideoModel>>& videoCollection,
                              const std::optional<std::string>& videoCollectionTitle,
                              const std::string& backButtonTitle) override;
    void setTwitterContent(const std::string& text) override { share.twitterContent = text; }
    void setFacebookContent(const std::string& text) override { share.facebookContent = text; }
    void setSharingURL(const std::string& url) override { share.sharingURL = url; }
    void setEmailSubject(const std::string& subject) override { share.emailSubject = subject; }
    void setEmailContent(const std::string& html) override { share.emailContent = html; }
    void setAllowDismiss(bool allow) override { share.allowDismiss = allow; }
    void setShareButtonsText(const std::string& caption) override { share.shareButtonsText = caption; }
    void setTrackScreenLoad(bool track) override { share.trackScreenLoad = track; }
    void setTrackingSectionName(const std::string& section) override { share.trackingSectionName = section; }
    void setTrackingData(const foundation::Dictionary& data) override { share.trackingData = data; }

    struct ShareSettings {
        std::string twitterContent, facebookContent, sharingURL, emailSubject, emailContent, shareButtonsText,
            trackingSectionName;
        bool allowDismiss = true;
        bool trackScreenLoad = false;
        foundation::Dictionary trackingData;
    };
    ShareSettings share;
    std::shared_ptr<OVLContentItem> contentItem;
    std::shared_ptr<OVLVideoModel> video;
    std::vector<std::shared_ptr<OVLVideoModel>> videoCollection;
    std::string backButtonTitle;

private:
    void showTitle(const std::string& title);
    std::weak_ptr<ui::Label> titleLabel_;
};

}  // namespace ovl
