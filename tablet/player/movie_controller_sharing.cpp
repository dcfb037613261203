// The movie controller's share bar: sharing the video by mail, on Twitter
// and on Facebook through the tablet's share controller, the favourite
// toggle, and the favourites hint that leads to the Favorites row.
#include "platform/foundation/log.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/string_compare.h"
#include "platform/foundation/user_defaults.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/tap_gesture_recognizer.h"
#include "platform/ui/view_animation.h"
#include "lmcode/source/message_center.h"
#include "tablet/core/analytics.h"
#include "tablet/data/globals.h"
#include "tablet/data/store.h"
#include "tablet/player/movie_controller.h"
#include "tablet/player/screen_layout.h"
#include "tablet/player/video_analytics.h"
#include "tablet/player/video_share_texts.h"
#include "tablet/social/share_controller.h"
#include "tablet/social/share_texts.h"

namespace OVL {

namespace {

constexpr const char* kParentPage = "video player";
constexpr double kHintFade = 0.3;
constexpr double kHintShown = 10;
// The hint's tip sits this far from its left edge, under the heart's centre.
constexpr double kHintTipX = 178;
constexpr double kHintOverlap = 15;

}  // namespace

// Builds the bar transparent; configureShareBarAndHint later gives it its alpha and, in basic
// mode, its place. The callback holds the controller weakly because the controller keeps the
// delegate in a member: a strong capture would let the two keep each other alive.
void OVLMovieController::addShareBar()
{
    shareDelegate_ = std::make_shared<OVLShareViewDelegate>();
    auto weak = weakSelf();
    shareDelegate_->showShareOption = [weak](const std::string& option) {
        if (auto self = weak.lock()) self->showShareOption(option);
    };
    auto bar = OVLShareView::create();
    bar->setDelegate(shareDelegate_);
    bar->setAlpha(0);
    holdAll_->addSubview(bar);
    shareView_ = bar;
}

// Builds the hint as a view over the whole canvas with the popup picture inside it, so that a tap
// beside the popup is caught too and dismisses the hint. The view starts both transparent and
// hidden, and showFavouritesHintIfDue has to undo both.
void OVLMovieController::addFavouritesHint()
{
    auto block = ui::View::make<ui::View>(ui::Rect::make(0, 0, kPlayerWidth, kPlayerHeight));
    block->setAlpha(0);
    block->setHidden(true);
    auto weak = weakSelf();
    auto tap = std::make_shared<ui::TapGestureRecognizer>(1);
    tap->addTarget([weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->hideFavButton();
    });
    block->addGestureRecognizer(tap);
    auto picture = ui::Image::named("8_VideoPlayer/favorite_popup");
    // A picture that can't be found gives a popup of 0 x 0 points instead of a null access.
    const ui::Size size = picture ? picture->size() : ui::Size{0, 0};
    auto popup = ui::View::make<ui::ImageView>(ui::Rect::make(0, 0, size.width, size.height));
    popup->setImage(picture);
    // Interaction has to be on for the button inside the picture to receive its touches.
    popup->setUserInteractionEnabled(true);
    // The button gets no title or image: it is a touch area laid over the picture, from x 27 to
    // 214 and y 77 to 121.
    auto button = ui::View::make<ui::Button>(ui::Rect::make(27, 77, 187, 44), ui::ButtonType::Custom);
    button->addTarget(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->gotoFavoritesPressed();
        },
        ui::ControlEventTouchUpInside);
    popup->addSubview(button);
    block->addSubview(popup);
    holdAll_->addSubview(block);
    favBlock_ = block;
    favoritesPopup_ = popup;
}

// Applies a screen mode to the bar and the hint. The bar is placed in basic mode alone and keeps
// its last frame in the others; a bar 200 points wide lands at x = 1024 - 200 - 28 = 796.
void OVLMovieController::configureShareBarAndHint(ScreenMode mode, double barAlpha)
{
    if (auto bar = shareView()) {
        bar->setAlpha(barAlpha);
        if (mode == ScreenMode::Basic) {
            ui::Rect frame = bar->frame();
            frame.origin = {kPlayerWidth - frame.size.width - 28, 29};
            bar->setFrame(frame);
        }
    }
    // The hint points at the heart in the bar, so it goes when the player leaves basic mode. Only
    // its alpha changes here, not its hidden flag.
    if (auto block = favBlock_.lock(); block && mode != ScreenMode::Basic) block->setAlpha(0);
}

// Carries out one choice made on the bar. The name is compared in lower case, so "Email" and
// "email" are the same, and a name outside the four known ones does nothing but leave a log line.
void OVLMovieController::showShareOption(const std::string& option)
{
    const std::string chosen = foundation::lowercased(option);
    foundation::logf("showShareOption: %s", chosen.c_str());
    Video* video = currentVideo();
    if (video == nullptr || closed_) return;
    auto& share = Social::ShareController::instance();
    const VideoNames names = videoNames(*video);
    // The common end of the three networks: reports the share, then sets the playback rate to 0 to
    // stop the video. It follows the share call directly and knows nothing of its outcome, so what
    // is counted is the request to share.
    const auto shared = [&](const char* network) {
        trackShareItem(network, kParentPage, names.series, names.show, names.title);
        if (moviePlayer_) moviePlayer_->setCurrentPlaybackRate(0);
    };
    if (chosen == "email") {
        const VideoMail mail = videoShareMail(*video);
        share.shareByEmail(mail.subject, mail.htmlBody, video->shareURL());
        shared("email");
    } else if (chosen == "twitter") {
        share.shareOnTwitter(videoTweetText(Social::ShareTexts::shared().twitterAccount), video->shareURL());
        shared("twitter");
    } else if (chosen == "facebook") {
        share.shareOnFacebook(kVideoShareLine, video->shareURL());
        shared("facebook");
    } else if (chosen == "favorite") {
        auto bar = shareView();
        // The bar's own state gives the direction, so the heart must already have switched when
        // this runs: set means add. Adding is tracked and may bring up the hint; removing does
        // neither.
        if (bar && bar->isFavorite()) {
            Data::Store::instance().addFavorite(video);
            trackFavorited(kParentPage, names.series, names.show, names.title);
            showFavouritesHintIfDue();
        } else {
            Data::Store::instance().removeFavorite(video);
        }
    }
}

// Shows the hint under the heart while the stored count is 0, 1 or 2, so three times in all. An
// early return leaves the count as it was: a showing that could not take place does not use one
// up.
void OVLMovieController::showFavouritesHintIfDue()
{
    auto& defaults = foundation::UserDefaults::standard();
    const std::int64_t shown = defaults.integerForKey(kFavoritesLinkShownKey);
    auto bar = shareView();
    auto block = favBlock_.lock();
    auto popup = favoritesPopup_.lock();
    if (shown > 2 || !bar || !block || !popup) return;
    const ui::Rect heart = bar->favoriteButton->frame();
    // The heart's frame is in the coordinates of the bar, while the popup lies in a block that
    // starts at the origin of holdAll_, hence the conversion.
    const ui::Point origin = bar->convertPointTo(heart.origin, holdAll_.get());
    ui::Rect frame = popup->frame();
    // With a heart of 40 x 40 points at (800, 40) the popup goes to x = 800 + 20 - 178 = 642 and y
    // = 40 + 40 - 15 = 65.
    frame.origin = {origin.x + heart.size.width / 2 - kHintTipX, origin.y + heart.size.height - kHintOverlap};
    popup->setFrame(frame);
    // An earlier showing may have left the alpha at 1, and the fade in needs to start from 0.
    block->setAlpha(0);
    block->setHidden(false);
    // The delayed steps hold the view weakly, so the ten seconds of waiting don't keep it alive
    // after the player has gone.
    std::weak_ptr<ui::View> weakBlock = block;
    // Each showing has its ten seconds: the end of an earlier one leaves a
    // later hint alone.
    const unsigned showing = ++favouritesHintShowings_;
    auto weak = weakSelf();
    ui::ViewAnimation::animate(
        kHintFade, [block] { block->setAlpha(1); },
        [weak, weakBlock, showing](bool) {
            foundation::MainQueue::after(kHintShown, [weak, weakBlock, showing] {
                const auto self = weak.lock();
                if (!self || self->favouritesHintShowings_ != showing) return;
                if (auto shownBlock = weakBlock.lock())
                    ui::ViewAnimation::animate(kHintFade, [shownBlock] { shownBlock->setAlpha(0); });
            });
        });
    // Counted as soon as the hint comes up, however quickly the viewer dismisses it.
    defaults.setInteger(kFavoritesLinkShownKey, shown + 1);
    defaults.synchronize();
}

// Dismisses the hint on a tap. The view is hidden only once the fade has ended, since hiding it
// first would cut the fade off.
void OVLMovieController::hideFavButton()
{
    auto block = favBlock_.lock();
    if (!block) return;
    std::weak_ptr<ui::View> weakBlock = block;
    ui::ViewAnimation::animate(
        kHintFade, [block] { block->setAlpha(0); },
        [weakBlock](bool) {
            if (auto hidden = weakBlock.lock()) hidden->setHidden(true);
        });
}

void OVLMovieController::gotoFavoritesPressed()
{
    // Holds the controller through the whole method, in case homeButtonPressed lets go of its last
    // owner.
    auto keep = weakSelf().lock();
    homeButtonPressed();
    // Set before the broadcast, so that whoever handles the message already finds it.
    showFavoritesOnEntry = true;
    lm::MessageCenter::broadcastMessage(showSceneMessage, nullptr, lm::Dictionary().set("scene", 1));
}

// Copies the record's flag to the heart. It has to run when the current video changes: otherwise
// the heart keeps the state of the video before, and showShareOption takes its direction from that
// state.
void OVLMovieController::showFavouriteState()
{
    const Video* video = currentVideo();
    if (auto bar = shareView(); bar && video != nullptr) bar->setFavorite(video->isFavorite);
}

}  // namespace OVL
