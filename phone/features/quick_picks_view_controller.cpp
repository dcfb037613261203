/*
 * Shows a short set of videos as a horizontal row of cards over an animated scene and swaps the
 * set when the user picks another topic or pulls a card down. The selection object holds the
 * videos, and the scene, carousel and menu read them back by position through callbacks.
 * transitionToMode drives the screen: a replacement fades out what is left of a pull, flies a
 * squadron in the scene, then builds the real carousel in its place. A pull exchanges the carousel
 * for a movable copy, which either goes into that same replacement or glides back. The carousel
 * view exists only while it is shown, so its scroll offset is kept separately between hideCarousel
 * and showCarousel.
 */
#include "phone/features/quick_picks_view_controller.h"

#include <cmath>

#include "phone/browse/video_share_sheet.h"
#include "phone/features/quick_picks_carousel_geometry.h"
#include "phone/features/quick_picks_flow_layout.h"
#include "phone/features/stroked_circle_cropped_image_drawing.h"
#include "phone/shell/menu_bar_button_item.h"
#include "phone/shell/theme_attributes.h"
#include "phone/shell/theme_colors.h"
#include "phone/shell/theme_fonts.h"
#include "phone/shell/video_player_presentation.h"
#include "platform/foundation/application_state.h"
#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
#include "platform/foundation/string_compare.h"
#include "platform/foundation/user_defaults.h"
#include "platform/ui/application.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen.h"
#include "platform/ui/tap_gesture_recognizer.h"
#include "platform/ui/view_animation.h"
#include "platform/ui/window.h"
#include "services/app/analytics_utility.h"
#include "services/data/data_store.h"
#include "services/data/image_cache_seeder.h"
#include "services/data/video_model.h"

namespace ovl {

namespace {

// Height taken off the view to get the carousel's height: a view 568 points high gives a carousel
// of 492.
constexpr double kCarouselHeightCut = 76;
// Seconds between two steps of the pull-back animation, about 30 steps a second.
constexpr double kPullBackInterval = 33333336e-9;

// Takes a position counted from one, so callers add one to an index: position 3 with count 5 gives
// "3 OF 5".
std::string countText(int position, std::size_t count)
{
    return foundation::uppercased(std::to_string(position) + " of " + std::to_string(count));
}

}  // namespace

OVLQuickPicksViewController::OVLQuickPicksViewController()
{
    // The page name has to be set before the selection is built, because the selection receives it
    // as an argument.
    trackingPageName_ = OVLAnalyticsUtility::pageNameForSectionName(std::string("Discover"), std::string("Quick Picks"));
    selection_ = std::make_unique<OVLQuickPicksSelection>(
        std::make_shared<OVLQuickPicksStoreCatalogue>(OVLDataStore::sharedDataStore()), trackingPageName_);
    navigationItem().setTitle("Quick Picks");
}

OVLQuickPicksViewController::~OVLQuickPicksViewController()
{
    // delayedCalls_ identifies this controller's queued calls, and giving no name drops them
    // together. The timer repeats until it is invalidated, so it has to be stopped here too.
    foundation::RunLoop::main().cancelPerforms(delayedCalls_.get());
    if (pullBackTimer_) pullBackTimer_->invalidate();
}

// Needs the controller to be owned by a shared_ptr already, so it can't be called from the
// constructor. Callbacks capture the weak result because many are stored in objects this
// controller owns; a strong capture there would form a cycle and keep the controller alive.
std::weak_ptr<OVLQuickPicksViewController> OVLQuickPicksViewController::weakSelf()
{
    return std::static_pointer_cast<OVLQuickPicksViewController>(shared_from_this());
}

void OVLQuickPicksViewController::loadView()
{
    const ui::Rect bounds = ui::Screen::main().bounds();
    auto root = ui::View::make(bounds);
    // The root stays transparent because the scene is drawn as the window's GL content, behind the
    // views.
    root->setBackgroundColor(ui::Color::rgba(0, 0, 0, 0));
    setView(root);
}

void OVLQuickPicksViewController::viewDidLoad()
{
    OVLViewController::viewDidLoad();
    injectOVLMenuBarButtonItem(*this);
    auto root = view();
    const auto bounds = root->bounds();
    // The scene gets its size in points and the screen's scale as a separate factor.
    glview::GLViewOptions options;
    options.width = static_cast<int>(bounds.width());
    options.height = static_cast<int>(bounds.height());
    options.scale = static_cast<float>(ui::Screen::main().scale());
    options.headless = ui::Application::shared().isHeadless();
    options.title = "Orvandelyte Channel";
    options.pollsInput = false;
    sceneView_ = std::make_unique<sprite::SceneView>(options);

    auto weak = weakSelf();
    // The selection reaches the screen only through these callbacks, so it needs no knowledge of
    // views. Each one copes with a controller that has already gone.
    auto& host = selection_->host();
    host.isMenuOpen = [weak] {
        auto self = weak.lock();
        return self && self->menu_ && self->menu_->isOpen();
    };
    host.previouslyShown = [weak] {
        auto self = weak.lock();
        return self && self->previouslyShown_;
    };
    host.presentMessage = [weak](const std::string& title, const std::string& message) {
        if (auto self = weak.lock()) self->presentMessageOverlay(title, message);
    };
    // Asks for the same 140 by 140 size as squadronImageForItemAtIndex. With a different size the
    // preloaded picture would not be the one the cards use.
    host.preloadImage = [](const OVLVideoModel& video) {
        if (auto url = video.imageURLWithSize(140, 140)) OVLImageCacheSeeder::sharedImageCacheSeeder().enqueueRequestWithImageURL(*url);
    };

    // The carousel gets a host view of its own, added before the other subviews. A carousel built
    // much later therefore still lies below the labels, the menu and the overlay.
    carouselHost_ = ui::View::make(bounds);
    carouselHost_->setBackgroundColor(ui::Color::rgba(0, 0, 0, 0));
    root->addSubview(carouselHost_);

    instructionLabel_ = ui::View::make<ui::Label>(ui::Rect::make(18, bounds.height() - 220, bounds.width() - 36, 80));
    instructionLabel_->setNumberOfLines(0);
    instructionLabel_->setTextAlignment(ui::TextAlignment::Center);
    instructionLabel_->setTextColor(ovlQuickPicksInstructionsTextColor());
    if (auto font = ovlQuickPicksInstructionsFont()) instructionLabel_->setFont(*font);
    instructionLabel_->setText(
        "Our world is yours to explore. Tell us your interests and we’ll provide five clips to start your personal playlist.");
    root->addSubview(instructionLabel_);

    // The lower edge sits 68 points above the bottom of the view: at a height of 568 the button
    // runs from 456 to 500.
    letsGoButton_ = ui::View::make<ui::Button>(ui::Rect::make(bounds.width() / 2 - 90, bounds.height() - 68 - 44, 180, 44));
    letsGoButton_->setTitle(foundation::uppercased("Start Now"));
    letsGoButton_->setTitleColor(ovlTitleColor());
    letsGoButton_->layer()->setBorder(1, ui::Color::white(0.8196078));
    if (auto font = ovlQuickPicksLetsGoFont()) letsGoButton_->titleLabel()->setFont(*font);
    letsGoButton_->addTarget([weak](ui::Control&) {
        if (auto self = weak.lock()) self->letsGoButtonTapped();
    }, ui::ControlEventTouchUpInside);
    root->addSubview(letsGoButton_);

    // The hint isn't added to the view yet. translateDownwardPan adds it once a pull has gone far
    // enough and takes it away again.
    pullHint_ = ui::View::make<ui::ImageView>(ui::Rect::make(0, 0, 220, 44));
    pullHint_->setImage(ui::Image::named("QuickPicks_PullForFiveMore"));
    pullHint_->setCenter(bounds.center());
    pullHint_->setAlpha(0);

    menu_ = OVLTableOfContentsMenu::make();
    menu_->setTitle(foundation::uppercased("Show me..."));
    menu_->datasource.numberOfItemsInTableOfContentsMenu = [weak](OVLTableOfContentsMenu&) -> long {
        auto self = weak.lock();
        return self ? static_cast<long>(self->selection_->topics().size()) : 0;
    };
    // The index is signed, so a negative value is ruled out before the cast to size_t, where it
    // would turn into a huge position.
    menu_->datasource.titleForItemAtIndex = [weak](OVLTableOfContentsMenu&, long index) -> std::string {
        auto self = weak.lock();
        if (!self || index < 0 || static_cast<std::size_t>(index) >= self->selection_->topics().size()) return "";
        return self->selection_->topics()[static_cast<std::size_t>(index)].title;
    };
    menu_->datasource.selectedIndexForTableOfContentsMenu = [weak](OVLTableOfContentsMenu&) -> std::size_t {
        auto self = weak.lock();
        return self ? self->selection_->selectedTopicIndex() : 0;
    };
    menu_->delegate.didSelectItemAtIndex = [weak](OVLTableOfContentsMenu&, std::size_t index) {
        if (auto self = weak.lock()) self->selectTopicAtIndex(index);
    };
    // The first time the menu closes before a carousel has been shown, the first cards are brought
    // in from here. The flag keeps a later close from starting that again.
    menu_->delegate.didCloseTableOfContentsMenu = [weak](OVLTableOfContentsMenu&) {
        auto self = weak.lock();
        if (!self) return;
        if (!self->initialTOCMenuPresented_ && !self->hasShownRealCollectionView_) {
            self->transitionToMode(kOVLQuickPicksModeCycleReplacingEntireCollection);
            self->initialTOCMenuPresented_ = true;
        }
        // An alert that is still due is presented once the menu is out of the way.
        if (self->previouslyShown_ && self->selection_->needsTagExhaustedAlert()) self->selection_->presentTagExhaustedAlert();
    };
    root->addSubview(menu_);
    // The menu stays hidden during the introduction; viewDidAppear or the end of
    // letsGoButtonTapped reveals it.
    menu_->setHidden(true);

    // One overlay serves both the tooltip picture and the text messages. The presenting method
    // unhides the parts it needs, and hideOverlayView hides them again.
    overlay_ = ui::View::make(bounds);
    overlay_->setHidden(true);
    overlay_->setAlpha(0);
    tooltip_ = ui::View::make<ui::ImageView>(ui::Rect::make(bounds.width() / 2 - 140, bounds.height() / 2 - 100, 280, 200));
    tooltip_->setImage(ui::Image::named("QuickPicks_Tooltip"));
    tooltip_->setHidden(true);
    overlay_->addSubview(tooltip_);
    overlayTitle_ = ui::View::make<ui::Label>(ui::Rect::make(20, bounds.height() / 2 - 90, bounds.width() - 40, 36));
    overlayTitle_->setTextAlignment(ui::TextAlignment::Center);
    overlayTitle_->setTextColor(ovlTitleColor());
    if (auto font = ovlQuickPicksOverlayMessageTitleFont()) overlayTitle_->setFont(*font);
    overlayMessage_ = ui::View::make<ui::Label>(ui::Rect::make(30, bounds.height() / 2 - 44, bounds.width() - 60, 120));
    overlayMessage_->setNumberOfLines(0);
    overlayMessage_->setTextAlignment(ui::TextAlignment::Center);
    overlayMessage_->setTextColor(ovlQuickPicksInstructionsTextColor());
    if (auto font = ovlQuickPicksInstructionsFont()) overlayMessage_->setFont(*font);
    overlay_->addSubview(overlayTitle_);
    overlay_->addSubview(overlayMessage_);
    // A tap closes the overlay before its timed hide, which hideOverlayView then cancels.
    auto overlayTap = std::make_shared<ui::TapGestureRecognizer>();
    overlayTap->addTarget([weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->hideOverlayView(true);
    });
    overlay_->addGestureRecognizer(overlayTap);
    root->addSubview(overlay_);

    panRecognizer_ = std::make_shared<ui::PanGestureRecognizer>();
    panRecognizer_->addTarget([weak](ui::GestureRecognizer& recognizer) {
        if (auto self = weak.lock()) self->pan(static_cast<ui::PanGestureRecognizer&>(recognizer));
    });
    // The pan may run beside other recognizers, such as those of a card's own vertical scroll
    // view, but not beside the carousel's. Without the first, a pull begun by scrolling a card
    // could not go on as a pan; the second keeps sideways scrolling separate.
    panRecognizer_->shouldRecognizeSimultaneously = [weak](ui::GestureRecognizer&, ui::GestureRecognizer& other) {
        auto self = weak.lock();
        return !(self && self->collectionView_ && other.view().get() == self->collectionView_.get());
    };
    root->addGestureRecognizer(panRecognizer_);
    // The delegate is held weakly and locked for each notification, so a delegate that has gone is
    // simply skipped.
    modeCycleDelegate = OVLTESTOVLViewControllerModeCycleDelegate::sharedInstance();
    // One close delegate is kept for the players opened from here; playCardAtIndex attaches it to
    // the player it presents.
    playerCloseDelegate_ = std::make_shared<OVLVideoPlayerViewControllerCloseDelegate>();
    playerCloseDelegate_->willCloseVideoPlayerViewController = [weak](OVLVideoPlayerViewController&, int lastActiveVideoIndex) {
        if (auto self = weak.lock()) self->willCloseVideoPlayer(lastActiveVideoIndex);
    };

    // The scene holds still while the application is inactive and goes on
    // where it stopped.
    auto& center = foundation::NotificationCenter::defaultCenter();
    applicationStateTokens_.push_back(center.addObserver(foundation::UIApplicationWillResignActiveNotification, nullptr,
                                                         [weak](const foundation::Notification&) {
                                                             if (auto self = weak.lock()) self->sceneView_->setPaused(true);
                                                         }));
    applicationStateTokens_.push_back(center.addObserver(foundation::UIApplicationDidBecomeActiveNotification, nullptr,
                                                         [weak](const foundation::Notification&) {
                                                             auto self = weak.lock();
                                                             // Becoming active isn't enough to resume: while the
                                                             // screen is out of sight or covered by the player,
                                                             // the scene has to stay paused.
                                                             if (self && self->isVisible() && !self->hiddenForPlayer_)
                                                                 self->sceneView_->setPaused(false);
                                                         }));
}

// The upper part runs at each appearance and pairs with viewDidDisappear. The part after the
// previouslyShown_ check builds the scene and runs only until the first viewDidAppear has
// finished.
void OVLQuickPicksViewController::viewWillAppear(bool animated)
{
    OVLViewController::viewWillAppear(animated);
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false, animated);
    // The view may not be in a window yet at this point, so viewDidAppear sets the content once
    // more.
    if (auto window = view()->window()) window->setGLContent(sceneView_->content());
    sceneView_->setPaused(false);
    auto weak = weakSelf();
    // The selection has to take in the change first, because reloadData then reads the number of
    // cards and their videos from it. viewDidDisappear ends the observation.
    observer_.observe(OVLDataStore::sharedDataStore(), "allVideoModels", foundation::ObservingOptions::New,
                      [weak](const foundation::Change&) {
                          auto self = weak.lock();
                          if (!self) return;
                          self->selection_->catalogueDidChange();
                          if (self->collectionView_) self->collectionView_->reloadData();
                      });
    if (previouslyShown_) return;
    // True when no topic is stored or the stored one is empty. viewDidAppear then opens the menu
    // instead of bringing in cards.
    shouldStartWithBlankSlate_ = !foundation::UserDefaults::standard()
                                      .stringForKey(kOVLQuickPicksViewControllerSelectedTagIdentifier)
                                      .value_or("")
                                      .empty()
                                      ? false
                                      : true;
    selection_->reloadTopic();
    scene_ = OVLMyScene::make(view()->bounds().size);
    scene_->addBackParticleSystem();
    scene_->addFrontParticleSystem();
    sceneView_->presentScene(scene_);
    setMode(kOVLQuickPicksModeCycleShowingNothing);
    // The scene asks for pictures by position in the active videos, the same index the cards use.
    // Both callbacks are in place before viewDidAppear starts a squadron.
    scene_->animator().datasource().imageForItemAtIndex = [weak](std::size_t index) -> ui::ImageRef {
        auto self = weak.lock();
        return self ? self->squadronImageForItemAtIndex(index) : nullptr;
    };
    scene_->animator().datasource().ringColorForItemAtIndex = [weak](std::size_t index) -> std::optional<ui::Color> {
        auto self = weak.lock();
        auto video = self ? self->selection_->videoModelAtIndex(static_cast<std::int64_t>(index)) : nullptr;
        return video ? video->accentColor() : std::nullopt;
    };
}

// The first appearance takes one of three ways. A user who hasn't passed the introduction gets the
// initial squadron. One who has, but has no stored topic, gets the menu. With a stored topic the
// cards come up, either at a saved scroll offset or flown in by the scene.
void OVLQuickPicksViewController::viewDidAppear(bool animated)
{
    OVLViewController::viewDidAppear(animated);
    if (auto window = view()->window()) window->setGLContent(sceneView_->content());
    clearBackdrop();
    trackQuickPicksLoad();
    // Coming back from the player. willCloseVideoPlayer may have rebuilt the carousel already, so
    // it is built here only when it is still absent.
    if (hiddenForPlayer_) {
        hiddenForPlayer_ = false;
        if (!collectionView_) showCarousel(0, {});
    }
    if (previouslyShown_) return;
    auto& defaults = foundation::UserDefaults::standard();
    if (defaults.boolForKey(kOVLQuickPicksViewControllerIntroViewedByUserKey)) {
        setMode(kOVLQuickPicksModeCycleInitialSquadronDismissed);
        letsGoButton_->setHidden(true);
        instructionLabel_->setHidden(true);
        menu_->setOpen(false, false);
        menu_->setHidden(false);
        menu_->setAlpha(1);
        // The menu opens after a short delay and through delayedCalls_, so that closing the menu
        // or destroying the controller can still cancel it.
        if (shouldStartWithBlankSlate_) {
            auto weak = weakSelf();
            foundation::RunLoop::main().perform(delayedCalls_, "openTableOfContentsMenu", 0.2, [weak] {
                if (auto self = weak.lock()) self->openTableOfContentsMenu();
            });
        } else {
            auto stored = defaults.stringForKey(kOVLQuickPicksViewControllerContentOffset);
            if (collectionView_ || !stored || stored->empty()) {
                transitionToMode(kOVLQuickPicksModeCycleReplacingEntireCollection);
            } else {
                // Shown without a fade, so the content size is known at once and the saved offset
                // can be checked against it.
                showCarousel(0, {});
                double x = 0, y = 0;
                // Reads the text viewDidDisappear wrote: "{640, 0}" gives x = 640, and y is not
                // used. A text that doesn't hold two numbers leaves the carousel at its starting
                // offset.
                if (std::sscanf(stored->c_str(), "{%lf, %lf}", &x, &y) == 2 && collectionView_) {
                    // The largest x that still fills the view: content 1600 wide in a view 320
                    // wide gives 1280, so a saved 1500 becomes 1280. This matters when the content
                    // is now narrower than when the offset was saved.
                    const double maximum = std::max(0.0, collectionView_->contentSize().width - collectionView_->bounds().width());
                    // sscanf also accepts "nan" and "inf", and clamping can't make a usable offset
                    // of a NaN.
                    if (std::isfinite(x)) collectionView_->setContentOffset({std::clamp(x, 0.0, maximum), 0}, false);
                }
                // The saved offset is used once. Unless a new one is stored on leaving, the next
                // start flies the cards in.
                defaults.removeObjectForKey(kOVLQuickPicksViewControllerContentOffset);
                defaults.synchronize();
                presentTooltipIfNeeded();
                hasShownRealCollectionView_ = true;
            }
        }
    } else {
        // The initial squadron stays until letsGoButtonTapped dismisses it. The mode is set
        // directly, so the delegate gets no will and did calls for it.
        scene_->displayInitialSquadron();
        setMode(kOVLQuickPicksModeCycleShowingInitialSquadron);
    }
    // Set last, because the first-time steps here and in viewWillAppear depend on it being false.
    // The selection reads it too, through host.previouslyShown.
    previouslyShown_ = true;
}

void OVLQuickPicksViewController::viewWillDisappear(bool animated)
{
    OVLViewController::viewWillDisappear(animated);
    OVLImageCacheSeeder::sharedImageCacheSeeder().cancelAllOperations();
}

void OVLQuickPicksViewController::viewDidDisappear(bool animated)
{
    OVLViewController::viewDidDisappear(animated);
    // Saves only when the controller is leaving its navigation stack, not when it is merely
    // covered by another screen. Without a carousel there is no offset and nullopt is passed on.
    if (!navigationController() || isMovingFromParentViewController()) {
        std::optional<std::string> offset;
        if (collectionView_) {
            char text[64];
            // The format must stay in step with the sscanf in viewDidAppear. %g writes six
            // significant digits at most, so two numbers with their braces fit well within 64
            // characters.
            std::snprintf(text, sizeof text, "{%g, %g}", collectionView_->contentOffset().x, collectionView_->contentOffset().y);
            offset = text;
        }
        selection_->persistActiveVideoModelsAndContentOffset(offset);
    }
    observer_.unobserveAll();
    restoreBackdrop();
    sceneView_->setPaused(true);
    // Another screen may have set its own GL content by now, so the window is cleared only if it
    // still shows this scene.
    if (auto window = view()->window(); window && window->glContent() == sceneView_->content()) window->setGLContent(nullptr);
}

// Makes the coloured ancestors of the view transparent so that the scene behind them can be seen,
// and notes their colours for restoreBackdrop.
void OVLQuickPicksViewController::clearBackdrop()
{
    // Restoring first gives views that are no longer ancestors their colour back and keeps the
    // list free of entries from an earlier appearance.
    restoreBackdrop();
    for (auto v = view()->superview(); v; v = v->superview()) {
        const auto colour = v->backgroundColor();
        // Views without a visible background hide nothing, so they are neither changed nor
        // remembered.
        if (!colour || colour->alpha <= 0) continue;
        clearedBackdrops_.emplace_back(v, *colour);
        v->setBackgroundColor(ui::Color::rgba(0, 0, 0, 0));
    }
}

// The views are held weakly: one destroyed in the meantime is skipped. Clearing the list makes a
// second call harmless.
void OVLQuickPicksViewController::restoreBackdrop()
{
    for (const auto& [weak, colour] : clearedBackdrops_)
        if (auto v = weak.lock()) v->setBackgroundColor(colour);
    clearedBackdrops_.clear();
}

// Counts as a load both when the screen appears and when a pull brings in fresh videos.
void OVLQuickPicksViewController::trackQuickPicksLoad()
{
    OVLAnalyticsUtility::trackStateForPage(trackingPageName_ + " | Results",
                                           OVLAnalyticsUtility::screenLoadDictionaryWithSectionName(std::string("Discover"),
                                                                                                    std::string("Quick Picks")));
}

// The lock is a plain switch and not a counter: one unlock ends it however often it was set. A
// transition that locks therefore has to reach its unlocking callback, or the screen stays without
// touch input.
void OVLQuickPicksViewController::lockInteraction(bool locked)
{
    view()->setUserInteractionEnabled(!locked);
    menu_->setUserInteractionEnabled(!locked);
}

// Runs in sequence: the button and text slide away while the scene dismisses its squadron, then
// the menu fades in closed, and only then does it open. The introduction is marked as seen at
// once, so later starts skip it.
void OVLQuickPicksViewController::letsGoButtonTapped()
{
    foundation::UserDefaults::standard().setBool(kOVLQuickPicksViewControllerIntroViewedByUserKey, true);
    transitionToMode(kOVLQuickPicksModeCycleInitialSquadronDismissed);
    auto weak = weakSelf();
    ui::ViewAnimation::animate(0.8, [weak] {
        auto self = weak.lock();
        if (!self) return;
        for (const ui::ViewRef& v : {ui::ViewRef(self->letsGoButton_), ui::ViewRef(self->instructionLabel_)}) {
            v->setAlpha(0);
            v->setTransform(ui::AffineTransform::translation(0, 200));
        }
    }, [weak](bool) {
        auto self = weak.lock();
        if (!self) return;
        self->letsGoButton_->removeFromSuperview();
        self->instructionLabel_->removeFromSuperview();
        self->view()->bringSubviewToFront(self->menu_.get());
        // Alpha goes to zero before the menu is unhidden, so it doesn't flash up at full strength
        // ahead of the fade.
        self->menu_->setAlpha(0);
        self->menu_->setHidden(false);
        self->menu_->setOpen(false, false);
        ui::ViewAnimation::animate(0.3, [weak] {
            if (auto me = weak.lock()) me->menu_->setAlpha(1);
        }, [weak](bool) {
            if (auto me = weak.lock()) me->menu_->setOpen(true, true);
        });
    });
}

void OVLQuickPicksViewController::openTableOfContentsMenu() { menu_->setOpen(true, true); }

void OVLQuickPicksViewController::closeTableOfContentsMenu()
{
    // Dropping the queued calls keeps a delayed open from bringing the menu back just after it was
    // closed.
    foundation::RunLoop::main().cancelPerforms(delayedCalls_.get());
    menu_->setOpen(false, true);
}

// Handles a choice in the menu. Picking the current topic while the carousel shows changes nothing
// and just closes the menu; a new topic replaces the cards. An index past the end is ignored.
void OVLQuickPicksViewController::selectTopicAtIndex(std::size_t index)
{
    const auto& topics = selection_->topics();
    if (index >= topics.size()) return;
    // A copy, so the identifier stays valid even if setting the selected topic changes the list it
    // came from.
    const std::string topic = topics[index].identifier;
    const bool fresh = !selection_->selectedTagID() || *selection_->selectedTagID() != topic;
    if (fresh) selection_->setSelectedTagID(topic);
    auto weak = weakSelf();
    // With no carousel there is nothing to fade out, so the replacement starts directly. It is
    // left out when a squadron is already in flight, because that flight ends by showing the
    // selection's current videos anyway.
    if (!fresh || !collectionView_) {
        // A new topic always flies its cards in when no carousel shows.
        if (!hasShownRealCollectionView_ || (fresh && mode_ != kOVLQuickPicksModeCycleFlyingSecondSquadron))
            transitionToMode(kOVLQuickPicksModeCycleReplacingEntireCollection);
    } else {
        hideCarousel(0.5, [weak] {
            auto self = weak.lock();
            if (!self) return;
            // hideCarousel has just stored the old topic's offset, so the reset has to come after
            // it. A zero offset makes showCarousel start with the first card centred.
            self->preHidingContentOffset_ = {0, 0};
            self->transitionToMode(kOVLQuickPicksModeCycleReplacingEntireCollection);
        });
    }
    // The short wait leaves the menu on screen for a moment after the choice.
    foundation::RunLoop::main().perform(delayedCalls_, "closeTableOfContentsMenu", 0.2, [weak] {
        if (auto self = weak.lock()) self->closeTableOfContentsMenu();
    });
}

// Moves the screen to a mode, running whatever animation lies between. Replacing the entire
// collection passes through the flight and the fade-in and ends in the displaying mode, handing
// completion down to the last step. Showing nothing, dismissing the initial squadron and an
// unknown mode don't call completion.
void OVLQuickPicksViewController::transitionToMode(int mode, Completion completion)
{
    auto weak = weakSelf();
    switch (mode) {
    case kOVLQuickPicksModeCycleShowingNothing: return;
    case kOVLQuickPicksModeCycleInitialSquadronDismissed:
        // The will and did notices are sent apart, around the animation, and the mode is the
        // fading one in between. enterMode would send them back to back.
        notifyDelegateWillTransitionTo(kOVLQuickPicksModeCycleInitialSquadronDismissed);
        setMode(kOVLQuickPicksModeCycleFadingInitialSquadron);
        lockInteraction(true);
        scene_->dismissInitialSquadronWithCompletion([weak](const sprite::NodeRef&) {
            auto self = weak.lock();
            if (!self) return;
            self->setMode(kOVLQuickPicksModeCycleInitialSquadronDismissed);
            self->notifyDelegateDidTransitionTo(kOVLQuickPicksModeCycleInitialSquadronDismissed);
            self->lockInteraction(false);
        });
        return;
    case kOVLQuickPicksModeCycleFlyingSecondSquadron: {
        enterMode(kOVLQuickPicksModeCycleFlyingSecondSquadron);
        // The copies of the callback share this counter. Calls one to four only raise it; the
        // fifth lands the squadron and moves on to the real carousel.
        auto landed = std::make_shared<int>(0);
        scene_->flySquadronWithCompletion([weak, landed, completion](const sprite::NodeRef&) {
            auto self = weak.lock();
            if (!self || ++*landed != 5) return;
            // Interaction is given back only after the carousel has faded in, which ends the lock
            // taken when the replacement began.
            self->transitionToMode(kOVLQuickPicksModeCycleTransitioningToRealCollectionView, [weak, completion] {
                if (auto me = weak.lock()) me->lockInteraction(false);
                if (completion) completion();
            });
        });
        return;
    }
    case kOVLQuickPicksModeCycleTransitioningToRealCollectionView: {
        enterMode(kOVLQuickPicksModeCycleTransitioningToRealCollectionView);
        // The squadron leaves while the carousel fades in over it, so the two overlap instead of
        // leaving a gap.
        scene_->dismissSquadronWithCompletion({});
        const bool first = !hasShownRealCollectionView_;
        showCarousel(0.5, [weak, completion, first] {
            auto self = weak.lock();
            if (!self) return;
            self->enterMode(kOVLQuickPicksModeCycleDisplayingRealCollectionView);
            // The tooltip uses the same overlay as messages, so at most one of the two is started
            // here. With a stored count of 0, 1 or 2 the tooltip goes first; from 3 on, a due
            // alert gets its turn even the first time.
            const auto count = foundation::UserDefaults::standard().integerForKey(kOVLQuickPicksViewControllerPushPullTooltipPresentationCountKey);
            if (first && count < 3)
                self->presentTooltipIfNeeded();
            else if (self->selection_->needsTagExhaustedAlert())
                self->selection_->presentTagExhaustedAlert();
            self->hasShownRealCollectionView_ = true;
            if (completion) completion();
        });
        return;
    }
    case kOVLQuickPicksModeCycleReplacingNodeInRealCollectionView:
        enterMode(mode);
        if (completion) completion();
        return;
    // Reached when a replaced card has finished its pop. The alert is held back until then so that
    // it doesn't cover the animation.
    case kOVLQuickPicksModeCycleReplacedNodeInRealCollectionView:
        enterMode(mode);
        if (selection_->needsTagExhaustedAlert()) selection_->presentTagExhaustedAlert();
        if (completion) completion();
        return;
    // Input is locked before anything moves. After a pull, the pulled copy shrinks and fades out
    // here; after a topic change there is no copy, and the same path merely leads on to the
    // flight.
    case kOVLQuickPicksModeCycleReplacingEntireCollection: {
        lockInteraction(true);
        enterMode(kOVLQuickPicksModeCycleReplacingEntireCollection);
        pullHint_->setAlpha(0);
        pullHint_->removeFromSuperview();
        // The animation keeps its own reference, so the view survives even if the member is reset
        // while it runs.
        auto fake = fake_;
        ui::ViewAnimation::animate(0.4, [fake] {
            if (!fake) return;
            fake->setCenter({fake->center().x, 420});
            fake->setAlpha(0);
            fake->setTransform(ui::AffineTransform::scale(0.3, 0.3));
        }, [weak, completion](bool) {
            auto self = weak.lock();
            if (!self) return;
            if (self->fake_) self->fake_->removeFromSuperview();
            self->fake_.reset();
            self->fakeCentralCell_.reset();
            // Lifts the freeze set by startPull, so that a card in the next carousel can be pulled
            // again.
            self->frozen_ = false;
            self->transitionToMode(kOVLQuickPicksModeCycleFlyingSecondSquadron, completion);
        });
        return;
    }
    case kOVLQuickPicksModeCycleTransitioningFromFakeCollectionViewBackToRealCollectionView:
        enterMode(mode);
        // Stored and not called here: pullBackTick runs it when the copy has reached its starting
        // place.
        pullBackDone_ = [weak, completion] {
            auto self = weak.lock();
            if (!self) return;
            self->enterMode(kOVLQuickPicksModeCycleDisplayingRealCollectionView);
            if (completion) completion();
        };
        pullBack_.restart();
        // An earlier timer is stopped first, since two running timers would move the copy at
        // double speed.
        if (pullBackTimer_) pullBackTimer_->invalidate();
        pullBackTimer_ = foundation::Timer::scheduled(kPullBackInterval, true, [weak](foundation::Timer&) {
            if (auto self = weak.lock()) self->pullBackTick();
        });
        return;
    default: foundation::log("DEFAULT IN CASE STATEMENT!!!!!"); return;
    }
}

// Returns the first visible card whose centre lies less than 160 points from the middle of the
// carousel, or null. With offset 250 and width 320 the middle is 410, so a card centred at 400 is
// taken and one at 680 is not.
std::shared_ptr<OVLQuickPicksCollectionViewCell> OVLQuickPicksViewController::centralCell() const
{
    if (!collectionView_) return nullptr;
    const double middle = collectionView_->contentOffset().x + collectionView_->bounds().width() / 2;
    for (const auto& cell : collectionView_->visibleCells()) {
        auto card = std::dynamic_pointer_cast<OVLQuickPicksCollectionViewCell>(cell);
        auto path = collectionView_->indexPathForCell(cell.get());
        if (!card || !path || card->isHidden()) continue;
        if (std::fabs(collectionView_->layoutAttributesForItemAtIndexPath(*path).center().x - middle) < 160) return card;
    }
    return nullptr;
}

// Builds a new carousel at the offset hideCarousel saved. If one already exists it is left as it
// is and completion runs at once. With a duration of zero everything is done before the call
// returns.
void OVLQuickPicksViewController::showCarousel(double duration, Completion completion)
{
    if (collectionView_) {
        if (completion) completion();
        return;
    }
    frozen_ = false;
    const auto bounds = view()->bounds();
    auto layout = std::make_shared<OVLQuickPicksFlowLayout>(ui::Screen::main().bounds().height());
    // On short views the carousel moves by the offset the squadron animation data gives, so that
    // the cards and the flown squadron agree in height.
    const double top = bounds.height() < 568 ? OVLSquadronAnimationData::shortScreenSecondSquadronOffset() : 0;
    collectionView_ = ui::View::make<ui::CollectionView>(ui::Rect::make(0, top, bounds.width(), bounds.height() - kCarouselHeightCut), layout);
    collectionView_->setBackgroundColor(ui::Color::rgba(0, 0, 0, 0));
    collectionView_->allowsSelection = false;
    collectionView_->showsHorizontalScrollIndicator = false;
    collectionView_->showsVerticalScrollIndicator = false;
    collectionView_->layer()->setSublayerTransform(ovlQuickPicksCarouselPerspective());
    // Equal margins let the first and last card reach the middle: a card 248 wide in a view 320
    // wide gets 36 points on either side.
    const double inset = (bounds.width() - layout->itemSize.width) / 2;
    collectionView_->setContentInset({0, inset, 0, inset});
    auto weak = weakSelf();
    collectionView_->registerCell(OVLQuickPicksCollectionViewCell::kReuseIdentifier,
                                  [] { return std::make_shared<OVLQuickPicksCollectionViewCell>(); });
    collectionView_->dataSource.numberOfItemsInSection = [weak](ui::CollectionView&, int) {
        auto self = weak.lock();
        return self ? static_cast<int>(self->selection_->activeVideoModels().size()) : 0;
    };
    collectionView_->dataSource.cellForItemAtIndexPath = [weak](ui::CollectionView& view, ui::IndexPath path) -> ui::CollectionViewCellRef {
        auto cell = view.dequeueReusableCellWithReuseIdentifier(OVLQuickPicksCollectionViewCell::kReuseIdentifier, path);
        auto self = weak.lock();
        // A cell is returned even when the controller has gone, since the collection view needs
        // one; it is then left unfilled.
        if (auto card = std::dynamic_pointer_cast<OVLQuickPicksCollectionViewCell>(cell); card && self) self->configureCell(*card, path.row);
        return cell;
    };
    collectionView_->delegate.didScroll = [weak](ui::ScrollView&) {
        if (auto self = weak.lock()) self->applyCarouselLook();
    };
    collectionView_->delegate.didEndDecelerating = [weak](ui::ScrollView&) {
        if (auto self = weak.lock()) self->applyCarouselLook();
    };
    // A zero or negative saved offset means starting from the beginning, where -inset centres the
    // first card. With an inset of 36 that is -36, while a saved 300 is used unchanged.
    const double x = preHidingContentOffset_.x > 0 ? preHidingContentOffset_.x : -inset;
    collectionView_->setContentOffset({x, 0}, false);
    carouselHost_->addSubview(collectionView_);
    // The layout is forced now because applyCarouselLook works on visible cells, and these would
    // not exist before the first layout.
    collectionView_->layoutIfNeeded();
    applyCarouselLook();
    if (duration > 0) {
        collectionView_->setAlpha(0);
        auto shown = collectionView_;
        ui::ViewAnimation::animate(duration, [shown] { shown->setAlpha(1); }, [completion](bool) {
            if (completion) completion();
        });
    } else if (completion) {
        completion();
    }
}

// Removes the carousel altogether and doesn't just hide it. With a duration of zero it is gone on
// return, which startPull and playCardAtIndex rely on. Without a carousel, completion runs at once
// and the saved offset stays untouched.
void OVLQuickPicksViewController::hideCarousel(double duration, Completion completion)
{
    if (!collectionView_) {
        if (completion) completion();
        return;
    }
    foundation::log("Hide collection View");
    // Has to be read while the view still exists. A caller that wants the next carousel to start
    // at the beginning resets this value afterwards.
    preHidingContentOffset_ = collectionView_->contentOffset();
    auto removal = [weak = weakSelf(), completion] {
        auto self = weak.lock();
        if (self && self->collectionView_) {
            self->collectionView_->removeFromSuperview();
            self->collectionView_.reset();
        }
        if (completion) completion();
    };
    if (duration > 0) {
        auto hidden = collectionView_;
        ui::ViewAnimation::animate(duration, [hidden] { hidden->setAlpha(0); }, [removal](bool) { removal(); });
    } else {
        removal();
    }
}

void OVLQuickPicksViewController::toggleCollectionViewVisible(double duration, Completion completion)
{
    if (collectionView_)
        hideCarousel(duration, std::move(completion));
    else
        showCarousel(duration, std::move(completion));
}

// Sets each visible card's look from its signed distance to the middle. It also decides which
// cards scroll vertically, and so which of them can be pulled down. Runs on each scroll event and
// once after the carousel is built.
void OVLQuickPicksViewController::applyCarouselLook()
{
    if (!collectionView_) return;
    const double middle = collectionView_->contentOffset().x + collectionView_->bounds().width() / 2;
    for (const auto& cell : collectionView_->visibleCells()) {
        auto card = std::dynamic_pointer_cast<OVLQuickPicksCollectionViewCell>(cell);
        auto path = collectionView_->indexPathForCell(cell.get());
        if (!card || !path) continue;
        const auto depth = ovlQuickPicksCardDepth(middle - collectionView_->layoutAttributesForItemAtIndexPath(*path).center().x);
        card->setMixedUIAlpha(depth.mixedUIAlpha);
        card->scrollView()->scrollEnabled = depth.allowVerticalScrolling;
    }
}

// Fills a new or reused cell, and refills the same cell when its video is replaced. An index
// without a video leaves the cell unchanged.
void OVLQuickPicksViewController::configureCell(OVLQuickPicksCollectionViewCell& cell, int index)
{
    auto video = selection_->videoModelAtIndex(index);
    if (!video) return;
    // The callbacks below read the index from the cell when they fire, so they follow the cell
    // when it is reused for another position.
    cell.dataModelIndex = index;
    auto attributes = ovlQuickPicksCellTitleAttributes();
    cell.titleLabel()->setAttributedText(ui::AttributedString(video->title(), attributes));
    // The title gets 160 points of height on screens higher than 480, otherwise 76. A title
    // needing 40 points gets a label of 40, one needing 200 is limited to the box.
    const double boxHeight = ui::Screen::main().bounds().height() > 480 ? 160 : 76;
    const auto fits = cell.titleLabel()->sizeThatFits({247, boxHeight});
    const auto frame = cell.titleLabel()->frame();
    cell.titleLabel()->setFrame(ui::Rect::make(frame.minX(), frame.minY(), 247, std::min(boxHeight, fits.height)));
    cell.durationLabel()->setText(video->duration());
    cell.countLabel()->setText(countText(index + 1, selection_->activeVideoModels().size()));
    cell.topImageView()->setImage(squadronImageForItemAtIndex(static_cast<std::size_t>(index)));
    cell.favoriteButton()->setSelected(video->isFavorite());
    auto weak = weakSelf();
    cell.delegate.playTapped = [weak](OVLQuickPicksCollectionViewCell& card) {
        if (auto self = weak.lock()) self->playCardAtIndex(static_cast<std::size_t>(card.dataModelIndex));
    };
    cell.delegate.favoriteTapped = [weak](OVLQuickPicksCollectionViewCell& card, ui::Button& button) {
        auto self = weak.lock();
        auto picked = self ? self->selection_->videoModelAtIndex(card.dataModelIndex) : nullptr;
        if (!picked) return;
        // Worked out before the store is updated, so the button and the tracking call agree on the
        // new state.
        const bool favorite = !picked->isFavorite();
        OVLDataStore::sharedDataStore()->updateFavoriteForVideoModel(favorite, *picked);
        button.setSelected(favorite);
        OVLAnalyticsUtility::trackAction(favorite ? "Favorited" : "Unfavorited",
                                         OVLAnalyticsUtility::addToFavoritesDictionaryWithParentPage(self->trackingPageName_, picked));
    };
    cell.delegate.shareTapped = [weak](OVLQuickPicksCollectionViewCell& card, ui::Button&) {
        if (auto self = weak.lock()) self->shareCardAtIndex(static_cast<std::size_t>(card.dataModelIndex));
    };
    // The video is exchanged first and the cell filled again after it, at the same index, so the
    // card comes back with its new content.
    cell.delegate.willPop = [weak](OVLQuickPicksCollectionViewCell& card) {
        auto self = weak.lock();
        if (!self) return;
        self->selection_->replaceActiveVideoModelAtIndex(static_cast<std::size_t>(card.dataModelIndex));
        self->configureCell(card, card.dataModelIndex);
        self->transitionToMode(kOVLQuickPicksModeCycleReplacingNodeInRealCollectionView);
    };
    cell.delegate.didPop = [weak](OVLQuickPicksCollectionViewCell&) {
        if (auto self = weak.lock()) self->transitionToMode(kOVLQuickPicksModeCycleReplacedNodeInRealCollectionView);
    };
    cell.delegate.didScrollDown = [weak](OVLQuickPicksCollectionViewCell&) {
        // A card can report scrolling down many times in one gesture; only the first report may
        // start a pull.
        if (auto self = weak.lock(); self && !self->frozen_) self->startPull();
    };
}

// Answers at once with the best picture at hand: the finished circle if there is one, otherwise a
// placeholder while the real picture is requested. Finished circles are kept by video identifier,
// so they stay right when a video changes its position.
ui::ImageRef OVLQuickPicksViewController::squadronImageForItemAtIndex(std::size_t index)
{
    auto video = selection_->videoModelAtIndex(static_cast<std::int64_t>(index));
    if (!video) return nullptr;
    if (auto it = circleImages_.find(video->videoID()); it != circleImages_.end()) return it->second;
    if (auto url = video->imageURLWithSize(140, 140)) {
        const std::int32_t id = video->videoID();
        const auto ring = video->accentColor();
        auto weak = weakSelf();
        OVLImageCacheSeeder::sharedImageCacheSeeder().enqueueRequestWithImageURL(
            *url, OVLImageCacheSeeder::kDefaultTimeoutInterval,
            [weak, id, ring](const net::ImageRef& picture) {
                auto self = weak.lock();
                // A picture that can't be decoded is dropped and nothing is stored, so the
                // placeholder stays and a later call can ask again.
                auto image = self && picture ? ui::Image::fromData(picture->data()) : nullptr;
                if (!image) return;
                // The circle has to be stored before cardPictureArrived runs, as that method takes
                // the image from the map.
                self->circleImages_[id] = OVLStrokedCircleCroppedImageDrawing(image, ring).drawnAsImage();
                self->cardPictureArrived(id);
            },
            [weak, url = *url](const foundation::Error& error) {
                auto self = weak.lock();
                if (!self) return;
                OVLAnalyticsUtility::trackImageLoadingError(error, url.absoluteString(),
                                                            OVLAnalyticsUtility::pageNameForSectionName(self->trackingPageName_),
                                                            "[OVLQuickPicksViewController squadronImageForItemAtIndex:imageView:]");
            });
        // Looks a second time in case the request was answered before enqueueRequestWithImageURL
        // returned. The finished circle then goes out without showing the placeholder first.
        if (auto it = circleImages_.find(id); it != circleImages_.end()) return it->second;
    }
    const std::string category = video->category();
    // Drawn once per category and then shared; its ring has the accent colour of the first video
    // that needed it.
    auto& placeholder = placeholderImages_[category];
    if (!placeholder) placeholder = OVLStrokedCircleCroppedImageDrawing(ui::Image::named("loading_280x280"), video->accentColor()).drawnAsImage();
    return placeholder;
}

// Updates only cards on screen. Others get the stored circle when configureCell next fills them.
void OVLQuickPicksViewController::cardPictureArrived(std::int32_t videoID)
{
    if (!collectionView_) return;
    for (const auto& cell : collectionView_->visibleCells()) {
        auto card = std::dynamic_pointer_cast<OVLQuickPicksCollectionViewCell>(cell);
        if (!card) continue;
        auto video = selection_->videoModelAtIndex(card->dataModelIndex);
        // A late picture goes only to a card that still shows its video.
        if (video && video->videoID() == videoID) card->topImageView()->setImage(circleImages_[videoID]);
    }
}

// The carousel goes first, which also saves its offset for the return. The flag must be set for as
// long as the player is open, so that becoming active doesn't restart the scene behind it.
void OVLQuickPicksViewController::playCardAtIndex(std::size_t index)
{
    auto video = selection_->videoModelAtIndex(static_cast<std::int64_t>(index));
    if (!video) return;
    hideCarousel(0, {});
    hiddenForPlayer_ = true;
    sceneView_->setPaused(true);
    auto store = OVLDataStore::sharedDataStore();
    OVLAnalyticsUtility::trackAction(
        "Play Video", OVLAnalyticsUtility::selectVideoDictionaryWithParentPageQuickPicksActionName(
                          trackingPageName_, "Quick Picks | Video " + std::to_string(index + 1), video,
                          store->showModelForVideoModel(*video), store->seriesModelForVideoModel(*video)));
    // The player gets the whole active set along with the chosen video, so the last active index
    // it reports on closing is a position in this carousel.
    auto player = presentOVLVideoPlayer(*this, video, selection_->activeVideoModels().array(), std::nullopt,
                                        navigationItem().title(), true);
    // Does nothing when no player was presented or it is a screen of another type.
    if (auto* screen = dynamic_cast<OVLVideoPlayerViewController*>(player.get())) screen->closeDelegate = playerCloseDelegate_;
}

void OVLQuickPicksViewController::shareCardAtIndex(std::size_t index)
{
    auto navigation = navigationController();
    if (!navigation) return;
    presentVideoShareSheet(*navigation, selection_->videoModelAtIndex(static_cast<std::int64_t>(index)), trackingPageName_);
}

// Rebuilds the carousel while the player is still closing, so that it is there when the player
// leaves. The scroll to the last played card is only noted and waits for the next layout.
void OVLQuickPicksViewController::willCloseVideoPlayer(int lastActiveVideoIndex)
{
    if (!collectionView_) showCarousel(0, {});
    postVideoPlayerDismissalIndex_ = lastActiveVideoIndex;
    view()->setNeedsLayout();
    sceneView_->setPaused(false);
}

void OVLQuickPicksViewController::viewDidLayoutSubviews()
{
    OVLViewController::viewDidLayoutSubviews();
    if (!postVideoPlayerDismissalIndex_ || !collectionView_) return;
    const int item = *postVideoPlayerDismissalIndex_;
    // Cleared before the range check, so an index is tried once and a bad one, such as -1, isn't
    // tried again at each layout.
    postVideoPlayerDismissalIndex_.reset();
    if (item < 0 || item >= collectionView_->numberOfItemsInSection(0)) return;
    collectionView_->scrollToItemAtIndexPath(ui::IndexPath::forItem(item, 0), ui::CollectionViewScrollPosition::CenteredHorizontally, false);
}

void OVLQuickPicksViewController::notifyDelegateWillTransitionTo(int mode)
{
    if (auto delegate = modeCycleDelegate.lock()) delegate->willTransitionToMode(*this, mode);
}

void OVLQuickPicksViewController::notifyDelegateDidTransitionTo(int mode)
{
    if (auto delegate = modeCycleDelegate.lock()) delegate->didTransitionToMode(*this, mode);
}

// For mode changes without an animation of their own: the delegate hears of the change before
// setMode and again after it.
void OVLQuickPicksViewController::enterMode(int mode)
{
    notifyDelegateWillTransitionTo(mode);
    setMode(mode);
    notifyDelegateDidTransitionTo(mode);
}

// Replaces the carousel with fake_, a view that can be moved as a whole. The real central card
// moves into it, and the neighbours are shown as plain pictures. Nothing happens if a pull is
// already running or no card is near the middle.
void OVLQuickPicksViewController::startPull()
{
    auto card = centralCell();
    if (frozen_ || !card || !collectionView_) return;
    frozen_ = true;
    collectionView_->scrollEnabled = false;
    card->scrollView()->scrollEnabled = false;
    const auto frame = collectionView_->frame();
    fake_ = ui::View::make(frame);
    fake_->setBackgroundColor(ui::Color::rgba(0, 0, 0, 0));
    const std::size_t count = selection_->activeVideoModels().size();
    const int central = card->dataModelIndex;
    fakeImageViews_.clear();
    // Lines the pictures up with the central card's own picture. In a frame 492 high, a card 460
    // high with its picture centre at 100 gives 16 + 100 + 16 = 132; the first 16 matches the
    // shift the card gets below.
    const auto anchor = ui::Point{frame.width() / 2, 16 + card->topImageContainerView()->center().y + (frame.height() - card->bounds().height()) / 2};
    for (const auto& placement : ovlQuickPicksFakeImagePlacements(count, static_cast<std::size_t>(std::max(0, central)))) {
        auto image = ui::View::make<ui::ImageView>(ui::Rect::make(0, 0, 151, 151));
        image->setImage(squadronImageForItemAtIndex(placement.imageIndex));
        image->setCenter({anchor.x + placement.offsetX, anchor.y});
        image->setTransform(ui::AffineTransform::scale(0.82, 0.82));
        image->setAlpha(0.6);
        fake_->addSubview(image);
        fakeImageViews_.push_back(image);
    }
    // The card has to leave the carousel before hideCarousel destroys it. It then lives on in
    // fake_ and in fakeCentralCell_.
    card->removeFromSuperview();
    card->setTransform3D(ui::Transform3D::translation(0, 16, 0));
    card->setCenter({frame.width() / 2, frame.height() / 2});
    fake_->addSubview(card);
    fakeCentralCell_ = card;
    card->setMixedUIAlpha(0.5);
    view()->insertSubviewAbove(fake_, carouselHost_.get());
    hideCarousel(0, {});
    // The pull is measured from this centre, so it is taken once the copy is in place and before
    // it moves.
    initialFakeCenter_ = fake_->center();
    trackingPan_ = true;
    // The card and pictures in item order: with five items and the central one at 2, that is
    // pictures 0 and 1, the card, then pictures 2 and 3. This relies on the placements giving one
    // picture for each other item, in the same order.
    std::vector<std::shared_ptr<ui::View>> row;
    for (std::size_t i = 0, k = 0; i < count; ++i)
        row.push_back(static_cast<int>(i) == central ? std::static_pointer_cast<ui::View>(card) : fakeImageViews_[k++]);
    initialPanPositions_.clear();
    for (const auto& v : row) initialPanPositions_.push_back(v->center().x);
    targetPanPositions_ = ovlQuickPicksFannedPositions(frame.width(), count);
}

// Positive when pulled downwards, zero when there is no pull.
double OVLQuickPicksViewController::pullDistance() const { return fake_ ? fake_->center().y - initialFakeCenter_.y : 0; }

// Moves the copy by one step and fits its look to the total distance. The finger in pan and the
// glide in pullBackTick both use it, so the return runs through the same looks backwards.
void OVLQuickPicksViewController::translateDownwardPan(double dy)
{
    if (!fake_ || !fakeCentralCell_) return;
    const ui::Point moved{fake_->center().x, fake_->center().y + dy};
    const double c = moved.y - initialFakeCenter_.y;
    // The look depends on the whole distance and not on the last step, so the transforms are set
    // afresh each time and rounding errors can't add up. No movement happens while the card's own
    // content is still scrolled.
    auto look = ovlQuickPicksPullLook(c, initialPanPositions_, targetPanPositions_);
    if (look && fakeCentralCell_->scrollView()->contentOffset().y <= 0) {
        fake_->setTransform(ui::AffineTransform::identity());
        fakeCentralCell_->lowerAreaHostView()->setTransform(ui::AffineTransform::scale(look->lowerAreaScale, look->lowerAreaScale));
        fakeCentralCell_->setMixedUIAlpha(look->mixedUIAlpha);
        // Walks the items in the order startPull laid down. k counts only the pictures, so it
        // falls one behind i after the central card.
        const int central = fakeCentralCell_->dataModelIndex;
        for (std::size_t i = 0, k = 0; i < look->centresX.size(); ++i) {
            const bool isCentral = static_cast<int>(i) == central;
            ui::View* v = isCentral ? static_cast<ui::View*>(fakeCentralCell_.get()) : (k < fakeImageViews_.size() ? fakeImageViews_[k++].get() : nullptr);
            if (!v) continue;
            // Only x changes here; the vertical movement comes from moving fake_ as a whole.
            v->setCenter({look->centresX[i], v->center().y});
            if (isCentral)
                fakeCentralCell_->topImageContainerView()->setTransform(ui::AffineTransform::scale(look->centralImageScale, look->centralImageScale));
            else
                v->setTransform(ui::AffineTransform::scale(look->sideImageScale, look->sideImageScale));
        }
        fake_->setCenter(moved);
        fake_->setTransform(ui::AffineTransform::scale(look->fakeScale, look->fakeScale));
        fake_->setAlpha(look->fakeAlpha);
        const auto hint = ovlQuickPicksPullHint(c);
        if (hint.shown) {
            if (!pullHint_->superview()) view()->addSubview(pullHint_);
            pullHint_->setCenter({pullHint_->center().x, hint.centerY});
            pullHint_->setAlpha(hint.alpha);
        } else if (pullHint_->superview()) {
            // The animation holds the hint itself and removes it at the end, so it fades out even
            // if the controller goes away.
            auto shown = pullHint_;
            ui::ViewAnimation::animate(0.25, [shown] { shown->setAlpha(0); }, [shown](bool) { shown->removeFromSuperview(); });
        }
    } else if (c <= 0) {
        // Holds the copy at its start when pushed further up: with a start of 284, a move to 280
        // stays at 284.
        fake_->setCenter({moved.x, std::max(moved.y, initialFakeCenter_.y)});
    }
}

// Decides the pull when the finger lifts: far enough brings fresh videos, anything less sends the
// copy back.
void OVLQuickPicksViewController::endPull()
{
    if (!frozen_ || !fake_) return;
    trackingPan_ = false;
    if (ovlQuickPicksPullRefreshes(pullDistance())) {
        // The new videos have to be in place before the transition, because the flying squadron
        // asks for its pictures by position.
        selection_->cycleInFreshActiveVideoModels();
        preHidingContentOffset_ = {0, 0};
        trackQuickPicksLoad();
        transitionToMode(kOVLQuickPicksModeCycleReplacingEntireCollection);
        OVLAnalyticsUtility::trackAction("Refresh Picks", OVLAnalyticsUtility::pullDownToRefreshDictionaryWithPageName(trackingPageName_));
    } else {
        returnFake();
    }
}

// Lets the copy glide back and then puts the real carousel in its place. The copy is removed only
// at the end of the glide.
void OVLQuickPicksViewController::returnFake()
{
    auto weak = weakSelf();
    transitionToMode(kOVLQuickPicksModeCycleTransitioningFromFakeCollectionViewBackToRealCollectionView, [weak] {
        auto self = weak.lock();
        if (!self) return;
        if (self->fake_) self->fake_->removeFromSuperview();
        self->fake_.reset();
        self->fakeCentralCell_.reset();
        self->pullHint_->removeFromSuperview();
        self->showCarousel(0, {});
        // showCarousel turns a saved offset of zero or less into its starting position, so the
        // exact offset from before the pull is set here again.
        if (self->collectionView_) self->collectionView_->setContentOffset(self->preHidingContentOffset_, false);
        self->frozen_ = false;
    });
}

void OVLQuickPicksViewController::pullBackTick()
{
    // Negative while the copy is below its start: a start of 284 and a centre of 384 leave -100 to
    // go.
    const double remaining = fake_ ? initialFakeCenter_.y - fake_->center().y : 0;
    const auto tick = pullBack_.tick(remaining);
    if (fake_) {
        translateDownwardPan(tick.step);
        // Ends exactly on the start, whatever rounding the single steps have left behind.
        if (tick.progress >= 1) fake_->setCenter(initialFakeCenter_);
    }
    // The timer stops when the glide is finished, and also when a finger is still holding the
    // copy. In the second case the stored callback doesn't run and the gesture goes on.
    if (tick.progress < 1 && !trackingPan_) return;
    if (pullBackTimer_) pullBackTimer_->invalidate();
    pullBackTimer_.reset();
    if (tick.progress >= 1 && pullBackDone_) {
        // Taken out of the member before the call, because the callback may start a transition
        // that stores a new one there.
        auto done = std::move(pullBackDone_);
        pullBackDone_ = nullptr;
        done();
    }
}

// Receives pans over the whole view but moves something only after startPull has frozen the
// carousel. The translation is set back after each step, so t is the movement since the last event
// and not since the touch began.
void OVLQuickPicksViewController::pan(ui::PanGestureRecognizer& recognizer)
{
    const auto t = recognizer.translationIn(view().get());
    const auto state = recognizer.state();
    // A step that goes more sideways than down is discarded, and its translation with it: (12, 5)
    // is dropped, (3, 9) counts.
    if ((state == ui::GestureState::Began || state == ui::GestureState::Changed) && std::fabs(t.y) < std::fabs(t.x)) {
        recognizer.setTranslation({0, 0}, view().get());
        return;
    }
    if (!frozen_) return;
    if (state == ui::GestureState::Began || state == ui::GestureState::Changed) {
        // With a start of 284, a copy at 290 and a step of -10 would end 4 points above the start,
        // so the copy is sent back instead.
        if (fake_ && fake_->center().y + t.y - initialFakeCenter_.y >= 0)
            translateDownwardPan(t.y);
        else
            returnFake();
    } else if (state == ui::GestureState::Ended) {
        endPull();
    } else if (state == ui::GestureState::Cancelled) {
        // The flag has to drop before the return begins, or pullBackTick would stop at its first
        // step. A cancelled pull never brings in new videos, however far it went.
        trackingPan_ = false;
        returnFake();
    }
    recognizer.setTranslation({0, 0}, view().get());
}

// Shows the tooltip three times at most, counted across starts: the stored count goes from 0 to 3
// and then blocks it. It is raised when the tooltip is shown, not when it is closed.
void OVLQuickPicksViewController::presentTooltipIfNeeded()
{
    auto& defaults = foundation::UserDefaults::standard();
    const auto count = defaults.integerForKey(kOVLQuickPicksViewControllerPushPullTooltipPresentationCountKey);
    if (count >= 3) return;
    defaults.setInteger(kOVLQuickPicksViewControllerPushPullTooltipPresentationCountKey, count + 1);
    overlay_->setBackgroundColor(ovlOverlayDefaultColor());
    tooltip_->setHidden(false);
    overlayTitle_->setHidden(true);
    overlayMessage_->setHidden(true);
    fadeInOverlay();
}

// Expects the caller to have chosen the background and the visible parts. The overlay is brought
// to the front because hiding it sends it to the back.
void OVLQuickPicksViewController::fadeInOverlay()
{
    overlay_->setAlpha(0);
    overlay_->setHidden(false);
    view()->bringSubviewToFront(overlay_.get());
    auto weak = weakSelf();
    ui::ViewAnimation::animate(0.3, [weak] {
        if (auto self = weak.lock()) self->overlay_->setAlpha(1);
    }, [weak](bool) {
        auto self = weak.lock();
        if (!self) return;
        // The six seconds start after the fade-in. The name lets hideOverlayView cancel just this
        // call when the user taps first.
        foundation::RunLoop::main().perform(self->delayedCalls_, "hideOverlayView", 6.0, [weak] {
            if (auto me = weak.lock()) me->hideOverlayView(true);
        });
    });
}

void OVLQuickPicksViewController::presentMessageOverlay(const std::string& title, const std::string& message)
{
    overlay_->setBackgroundColor(ovlOverlayDarkColor());
    overlayTitle_->setHidden(false);
    overlayMessage_->setHidden(false);
    overlayTitle_->setText(title);
    overlayMessage_->setText(message);
    fadeInOverlay();
}

void OVLQuickPicksViewController::hideOverlayView(bool animated)
{
    // Cancelled by name, so a delayed call of the menu stays queued. Otherwise an old timer could
    // close the next overlay too early.
    foundation::RunLoop::main().cancelPerforms(delayedCalls_.get(), "hideOverlayView");
    auto weak = weakSelf();
    auto done = [weak](bool) {
        auto self = weak.lock();
        if (!self) return;
        // The parts are hidden as well as the overlay, so the next message or tooltip starts from
        // an empty one.
        self->overlay_->setHidden(true);
        self->tooltip_->setHidden(true);
        self->overlayTitle_->setHidden(true);
        self->overlayMessage_->setHidden(true);
        self->view()->sendSubviewToBack(self->overlay_.get());
    };
    if (animated)
        ui::ViewAnimation::animate(0.3, [weak] {
            if (auto self = weak.lock()) self->overlay_->setAlpha(0);
        }, done);
    else {
        // Without animation the same closing steps run at once, so both ways end in the same
        // state.
        overlay_->setAlpha(0);
        done(true);
    }
}

}  // namespace ovl
