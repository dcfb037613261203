#pragma once

#include <memory>
#include <optional>
#include <string>

#include "phone/shell/neighbour_screens.h"
#include "phone/shell/ovl_view_controller.h"
#include "platform/mail/mail_compose_view_controller.h"
#include "platform/social/compose_view_controller.h"
#include "platform/social/link_shortener.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/layout_constraint.h"

namespace ovl {

inline constexpr const char* kOVLSharingViewControllerScene = "OVLSharingViewController";
inline constexpr const char* kOVLModalSharingViewControllerIdentifier = "kOVLModalSharingViewControllerIdentifier";

// The phone's share sheet: posts a prepared text and link to Facebook or
// Twitter, writes a prepared HTML mail, or copies the link. The link is
// shortened while the viewer decides; a share uses the short link once it
// has arrived. "Share Item" goes to analytics once a share has completed
// (posted, mail sent, link copied), and a completed share closes the sheet
// unless dismissing is off.
class OVLSharingViewController : public OVLViewController, public OVLSharingScreen {
public:
    static constexpr double kPortraitContainerOffset = 43;
    static constexpr double kLandscapeContainerOffset = 28;
    static constexpr double kDimmedAlpha = 0.7;

    OVLSharingViewController() = default;
    ~OVLSharingViewController() override;

    void setTwitterContent(const std::string& text) override { twitterContent_ = text; }
    void setFacebookContent(const std::string& text) override { facebookContent_ = text; }
    void setSharingURL(const std::string& url) override;
    void setEmailSubject(const std::string& subject) override { emailSubject_ = subject; }
    void setEmailContent(const std::string& html) override { emailContent_ = html; }
    void setAllowDismiss(bool allow) override { allowDismiss_ = allow; }
    void setShareButtonsText(const std::string& caption) override { shareButtonsText_ = caption; }
    void setTrackScreenLoad(bool track) override { trackScreenLoad_ = track; }
    void setTrackingSectionName(const std::string& section) override { trackingSectionName_ = section; }
    void setTrackingData(const foundation::Dictionary& data) override { trackingData_ = data; }
    void setSnapshotView(std::shared_ptr<ui::View> snapshot) { snapshotView_ = std::move(snapshot); }
    ui::InterfaceOrientation interfaceOrientation() const { return interfaceOrientation_; }
    void setInterfaceOrientation(ui::InterfaceOrientation orientation);

    const std::optional<std::string>& sharingURL() const { return sharingURL_; }
    const std::optional<std::string>& shortenedSharingURL() const { return shortenedSharingURL_; }
    const std::string& emailContent() const { return emailContent_; }
    bool allowDismiss() const { return allowDismiss_; }
    // The caption above the buttons: "Share" for a blank text.
    std::string effectiveShareButtonsText() const;

    std::shared_ptr<ui::Label> titleLabel;  // not in the modal scene
    std::shared_ptr<ui::Label> shareButtonsLabel;
    std::shared_ptr<ui::Button> facebookButton;
    std::shared_ptr<ui::Button> twitterButton;
    std::shared_ptr<ui::Button> emailButton;
    std::shared_ptr<ui::Button> copyLinkButton;
    std::shared_ptr<ui::LayoutConstraint> containerViewCenterYConstraint;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    void facebookShareButtonTapped() { composeFacebookPost(); }
    void twitterShareButtonTapped() { composeTweet(); }
    void emailShareButtonTapped() { composeEmail(); }
    void copyLinkButtonTapped();
    void sharingViewTapped();

    // The link a share carries: the short one once it has arrived.
    std::optional<std::string> determinePostURL() const;

    unsigned supportedInterfaceOrientations() const override { return ui::InterfaceOrientationMaskAll; }
    ui::InterfaceOrientation preferredInterfaceOrientationForPresentation() const override
    {
        return interfaceOrientation_;
    }

private:
    std::weak_ptr<OVLSharingViewController> weakSelf();
    void initiateSharingURLShortening();
    void trackShareForPlatform(const std::string& platform);
    void composeFacebookPost();
    void composeTweet();
    void composePostWithText(const std::string& text, social::ServiceType service);
    void composeEmail();
    void mailComposeFinished(mail::MailComposeViewController& composer, mail::MailComposeResult result,
                             const std::optional<foundation::Error>& error);
    void dismissAfterCompletedShare();

    std::string twitterContent_, facebookContent_, emailSubject_, emailContent_, trackingSectionName_;
    std::optional<std::string> sharingURL_;
    std::optional<std::string> shortenedSharingURL_;
    std::optional<std::string> shareButtonsText_;
    foundation::Dictionary trackingData_;
    bool trackScreenLoad_ = false;
    bool allowDismiss_ = true;
    ui::InterfaceOrientation interfaceOrientation_ = ui::InterfaceOrientation::Portrait;
    std::shared_ptr<ui::View> snapshotView_;
    std::unique_ptr<social::LinkShortener> linkShortener_;
};

}  // namespace ovl
