#pragma once

#include <memory>
#include <string>

#include "platform/ui/button.h"
#include "platform/ui/view.h"

// What the share bar tells its owner: the option tapped, "favorite",
// "facebook", "twitter" or "email".
struct OVLShareViewDelegate {
    std::function<void(const std::string& option)> showShareOption;
};

// The tablet's share bar, a strip of round toolkit buttons laid over the GL
// stage: the favourite heart, Facebook, Twitter and e-mail, and the share
// toggle that slides the three share buttons out to the left and back in
// behind it. It shares nothing itself: it tells its delegate which button
// was tapped or, once a sharing message is set, broadcasts that framework
// message with {"name": the button's title} for the share buttons. It keeps
// the favourite state and shows the heart filled or empty.
class OVLShareView : public ui::View {
public:
    // A bar of 312 × 53 points with its buttons, the share buttons hidden.
    static std::shared_ptr<OVLShareView> create();
    OVLShareView();

    void showButtons(bool animated);
    void hideButtons(bool animated);
    bool isShowing() const { return showing; }
    void setSharingMessage(const std::string& message) { sharingMessage = message; }
    void showFavoriteButton(bool show);
    void setFavorite(bool value);
    bool isFavorite() const { return favorite; }
    ui::Point favoritesButtonPosition() const;
    // The action of every button, on touch up inside.
    void btnShareAction(ui::Button& sender);

    // Held weakly: the owner keeps it.
    void setDelegate(const std::shared_ptr<OVLShareViewDelegate>& shareDelegate) { delegate = shareDelegate; }

    std::string sharingMessage;
    bool favorite = false;
    bool showing = false;
    std::weak_ptr<OVLShareViewDelegate> delegate;
    std::shared_ptr<ui::Button> favoriteButton;
    std::shared_ptr<ui::Button> facebookButton;
    std::shared_ptr<ui::Button> twitterButton;
    std::shared_ptr<ui::Button> emailButton;
    std::shared_ptr<ui::Button> showHideButton;

private:
    void init();
    std::shared_ptr<ui::Button> createButtonWithImageNamed(const std::string& imageName, const std::string& title);
};
