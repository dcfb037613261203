/*
 * Runs the quiz screen from the data store's list to the answer and its explanation. Each
 * appearance copies the list, observes it and its questions, and asks for a throttled redraw,
 * which configures the cards. A tap goes through answerQuestion, which marks and saves before the
 * overlay fades in; hideResultsOverlay, reached by tap or timer, then turns the card.
 * overlayShown_ blocks further answers from the start of that sequence until the overlay begins to
 * leave. currentPage_ follows the scroll offset and names the page in tracking calls.
 */
#include "phone/features/artifacts_view_controller.h"

#include <cmath>

#include "services/app/analytics_utility.h"
#include "services/data/data_store.h"
#include "services/data/show_model.h"
#include "services/data/throttled_reloading.h"
#include "services/data/user_data_provider.h"
#include "services/data/video_model.h"
#include "phone/shell/menu_bar_button_item.h"
#include "phone/shell/neighbour_screens.h"
#include "phone/shell/theme_attributes.h"
#include "phone/shell/theme_colors.h"
#include "phone/shell/theme_fonts.h"
#include "phone/shell/video_player_presentation.h"
#include "platform/foundation/log.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/run_loop.h"
#include "platform/foundation/string_compare.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen.h"
#include "platform/ui/storyboard.h"
#include "platform/ui/tap_gesture_recognizer.h"
#include "platform/ui/view_animation.h"

namespace ovl {

namespace {

constexpr double kTitleHeight = 64;
constexpr const char* kOverlayHideKind = "hideResultsOverlay";
constexpr const char* kShowInfoScene = "OVLShowInfoViewController";

}  // namespace

// Both cancellations use raw pointers as keys, so they must run while the members still exist.
// pager_ is null when the view was not loaded.
OVLArtifactsViewController::~OVLArtifactsViewController()
{
    if (pager_) gvn_cancelPendingReload(pager_.get());
    foundation::RunLoop::main().cancelPerforms(overlayCallTarget_.get());
}

// Needs the controller to be owned by a shared_ptr, so it cannot serve during construction.
std::weak_ptr<OVLArtifactsViewController> OVLArtifactsViewController::weakSelf()
{
    return std::static_pointer_cast<OVLArtifactsViewController>(shared_from_this());
}

std::string OVLArtifactsViewController::pageNameForQuestion(std::size_t index) const
{
    return OVLAnalyticsUtility::pageNameForSectionName(std::string("Discover"), std::string("Artifacts"),
                                                       std::to_string(index + 1));
}

void OVLArtifactsViewController::loadView()
{
    const ui::Rect bounds = ui::Screen::main().bounds();
    auto root = ui::View::make(bounds);
    root->setBackgroundColor(ovlBaseBlackColor());
    auto layout = std::make_shared<ui::FlowLayout>();
    layout->scrollDirection = ui::ScrollDirection::Horizontal;
    // A card is as large as the pager and has no spacing, so page n starts at n times the width,
    // as scrollToPage and updateCurrentPage assume.
    layout->itemSize = {bounds.width(), bounds.height() - kTitleHeight};
    layout->minimumLineSpacing = 0;
    layout->minimumInteritemSpacing = 0;
    pager_ = ui::View::make<ui::CollectionView>(
        ui::Rect::make(0, kTitleHeight, bounds.width(), bounds.height() - kTitleHeight), layout);
    pager_->pagingEnabled = true;
    pager_->setBackgroundColor(ovlBaseBlackColor());
    root->addSubview(pager_);
    titleLabel_ = ui::View::make<ui::Label>(ui::Rect::make(49, 20, bounds.width() - 98, 36));
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    root->addSubview(titleLabel_);
    // Covers the full screen, title included, so a tap anywhere on it can dismiss the result.
    overlay_ = ui::View::make(bounds);
    overlay_->setBackgroundColor(ovlOverlayDarkColor());
    resultLabel_ = ui::View::make<ui::Label>(ui::Rect::make(20, bounds.height() / 2 - 60, bounds.width() - 40, 40));
    resultLabel_->setTextAlignment(ui::TextAlignment::Center);
    resultLabel_->setTextColor(ovlTitleColor());
    if (auto font = ovlArtifactsResultFont()) resultLabel_->setFont(*font);
    correctAnswerLabel_ = ui::View::make<ui::Label>(ui::Rect::make(20, bounds.height() / 2, bounds.width() - 40, 60));
    correctAnswerLabel_->setTextAlignment(ui::TextAlignment::Center);
    correctAnswerLabel_->setNumberOfLines(2);
    correctAnswerLabel_->setTextColor(ovlMenuItemSelectedTextColor());
    if (auto font = ovlArtifactsCorrectAnswerFont()) correctAnswerLabel_->setFont(*font);
    overlay_->addSubview(resultLabel_);
    overlay_->addSubview(correctAnswerLabel_);
    overlay_->setHidden(true);
    root->addSubview(overlay_);
    setView(root);
}

void OVLArtifactsViewController::viewDidLoad()
{
    OVLViewController::viewDidLoad();
    injectOVLMenuBarButtonItem(*this);
    setTitle("Artifacts");
    titleLabel_->setAttributedText(
        ui::AttributedString(foundation::uppercased(title()), ovlNavigationBarTitleAttributes()));
    // The closures below are kept by views this controller owns; a strong capture would form a
    // cycle and keep it from being destroyed.
    auto weak = weakSelf();
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    tap->addTarget([weak](ui::GestureRecognizer& recognizer) {
        auto self = weak.lock();
        if (self && recognizer.state() == ui::GestureState::Ended) self->hideResultsOverlay();
    });
    overlay_->addGestureRecognizer(tap);
    pager_->registerCell(kOVLArtifactsQuestionCollectionViewCellIdentifier,
                         [] { return std::make_shared<OVLArtifactCollectionViewCell>(); });
    pager_->dataSource.numberOfSections = [](ui::CollectionView&) { return 1; };
    pager_->dataSource.numberOfItemsInSection = [weak](ui::CollectionView&, int) {
        auto self = weak.lock();
        return self ? static_cast<int>(self->artifacts_.size()) : 0;
    };
    pager_->dataSource.cellForItemAtIndexPath = [weak](ui::CollectionView& collection,
                                                       ui::IndexPath indexPath) -> ui::CollectionViewCellRef {
        auto cell = collection.dequeueReusableCellWithReuseIdentifier(kOVLArtifactsQuestionCollectionViewCellIdentifier,
                                                                      indexPath);
        auto card = std::dynamic_pointer_cast<OVLArtifactCollectionViewCell>(cell);
        // The cell goes back even when it cannot be filled, since the collection view needs one
        // for each item.
        if (auto self = weak.lock(); self && card) self->configureCell(*card, static_cast<std::size_t>(indexPath.row));
        return cell;
    };
    pager_->delegate.didScroll = [weak](ui::ScrollView&) {
        if (auto self = weak.lock()) self->updateCurrentPage();
    };
}

void OVLArtifactsViewController::viewWillAppear(bool animated)
{
    OVLViewController::viewWillAppear(animated);
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false, false);
    // Restores the observers that viewWillDisappear removed and picks up changes made meanwhile.
    reloadData();
}

void OVLArtifactsViewController::viewDidAppear(bool animated)
{
    OVLViewController::viewDidAppear(animated);
    // Later appearances, such as returning from a show page, keep the page the user was on.
    if (!initialPresentation_) return;
    // Reloads directly, because the reload asked for in viewWillAppear is throttled and may not
    // have run before the scroll.
    pager_->reloadData();
    currentPage_ = ovlFirstUnansweredArtifactIndex(artifacts_);
    scrollToPage(currentPage_);
    // Called outright because an offset that does not change, as for page 0, may bring no scroll
    // callback.
    updateCurrentPage();
    initialPresentation_ = false;
}

void OVLArtifactsViewController::viewWillDisappear(bool animated)
{
    OVLViewController::viewWillDisappear(animated);
    observer_.unobserveAll();
}

void OVLArtifactsViewController::reloadData()
{
    // Old observers go before the list is replaced, so repeated calls do not pile them up.
    observer_.unobserveAll();
    auto store = OVLDataStore::sharedDataStore();
    artifacts_ = store->artifactModels();
    auto weak = weakSelf();
    observer_.observe(store, "artifactModels", foundation::ObservingOptions::New, [weak](const foundation::Change&) {
        // Defers to the main queue, so the reload, which removes this very observer, does not run
        // inside its own notification.
        foundation::MainQueue::async([weak] {
            if (auto self = weak.lock()) self->reloadData();
        });
    });
    for (const auto& artifact : artifacts_)
        observer_.observe(artifact, OVLObjectModel::kAggregateKey, foundation::ObservingOptions::New,
                          [weak](const foundation::Change&) {
                              if (auto self = weak.lock()) gvn_throttledReloadData(self->pager_);
                          });
    gvn_throttledReloadData(pager_);
}

void OVLArtifactsViewController::scrollToPage(std::size_t index)
{
    if (index >= artifacts_.size()) return;
    pager_->setContentOffset({pager_->bounds().width() * static_cast<double>(index), 0});
}

void OVLArtifactsViewController::updateCurrentPage()
{
    // Static, so it is shared by all instances and outlives them: opening the quiz again on the
    // page tracked last sends no second event.
    static std::size_t lastTrackedIndex = 2147483647;
    const double width = pager_->bounds().width();
    // Guards the division by width and the size() - 1 below, which would wrap round for an empty
    // list.
    if (artifacts_.empty() || width <= 0) {
        currentPage_ = 0;
        return;
    }
    // Rounds to the nearest page: at width 320 an offset of 150 gives 310 / 320, page 0, and 170
    // gives 330 / 320, page 1. The clamp catches overscroll, where -200 gives -1.
    const double page = std::floor((pager_->contentOffset().x + width / 2) / width);
    currentPage_ = static_cast<std::size_t>(std::clamp(page, 0.0, static_cast<double>(artifacts_.size() - 1)));
    if (currentPage_ == lastTrackedIndex) return;
    lastTrackedIndex = currentPage_;
    const std::string number = std::to_string(currentPage_ + 1);
    OVLAnalyticsUtility::trackStateForPage(
        pageNameForQuestion(currentPage_),
        OVLAnalyticsUtility::screenLoadDictionaryWithSectionName(std::string("Discover"), std::string("Artifacts"), number));
}

void OVLArtifactsViewController::configureCell(OVLArtifactCollectionViewCell& cell, std::size_t index)
{
    if (index >= artifacts_.size()) return;
    const auto& artifact = artifacts_[index];
    // Resets the card to its answers first, as a reused one may show the explanation; the last
    // line turns it again for an answered question.
    cell.displayPossibleAnswerView();
    const std::string page = pageNameForQuestion(currentPage_);
    const auto url = artifact->questionImageURL();
    const std::string urlText = url ? url->absoluteString() : "";
    cell.loadQuestionImage(url, [page, urlText](const foundation::Error& error) {
        OVLAnalyticsUtility::trackImageLoadingError(error, urlText, page,
                                                    "[OVLArtifactsViewController configureCell:forItemAtIndexPath:]");
    });
    cell.questionCountLabel->setText(ovlArtifactCounterText(index, artifacts_.size()));
    cell.questionTextLabel->setText(artifact->questionText());
    cell.correctAnswerDescriptionLabel->setText(artifact->moreInformationText());
    const auto answers = artifact->possibleAnswers();
    auto weak = weakSelf();
    for (std::size_t i = 0; i < cell.answerButtons.size(); ++i) {
        auto& button = cell.answerButtons[i];
        // With three answers the fourth button is hidden; answers past the fourth get no button.
        button->setHidden(i >= answers.size());
        if (i >= answers.size()) continue;
        button->setTitle(foundation::uppercased(answers[i]));
        // Passes positions rather than text, because answerQuestion reads the original option and
        // the title is upper-cased.
        button->setButtonHandler([weak, index, i](OVLButton& tapped) {
            auto self = weak.lock();
            // Tested before the button is marked, so a tap during a result leaves no selection
            // behind.
            if (!self || self->overlayShown_) return;
            tapped.setSelected(true);
            self->answerQuestion(index, i);
        });
    }
    const std::string linkTitle = ovlArtifactLinkTitle(*artifact);
    cell.learnMoreButton->setHidden(linkTitle.empty());
    cell.learnMoreButton->setTitle(linkTitle + "  \u203A");
    // Weak, so the card does not keep a question alive after the list has dropped it.
    std::weak_ptr<OVLArtifactModel> weakArtifact = artifact;
    cell.learnMoreButton->setButtonHandler([weak, weakArtifact](OVLButton&) {
        auto self = weak.lock();
        auto model = weakArtifact.lock();
        if (self && model && model->linkedContentID() > 0) self->displayLinkedContentForArtifact(*model);
    });
    if (artifact->hasBeenAnswered()) cell.displayCorrectAnswerViewAnimated(false);
}

void OVLArtifactsViewController::answerQuestion(std::size_t index, std::size_t option)
{
    if (index >= artifacts_.size() || overlayShown_) return;
    auto& artifact = *artifacts_[index];
    const auto answers = artifact.possibleAnswers();
    // The question may have changed since the card was configured, so the option is checked
    // against the present answers.
    if (option >= answers.size()) return;
    const OVLArtifactAnswerResult result = ovlAnswerArtifact(artifact, answers[option]);
    OVLUserDataProvider::sharedUserDataProvider()->saveUserArtifactsDataWithError(nullptr);
    showResultsOverlay(result);
    OVLAnalyticsUtility::trackAction(
        "Artifacts answer",
        OVLAnalyticsUtility::questionAnsweredDictionaryWithPageName(pageNameForQuestion(currentPage_),
                                                                     static_cast<long>(currentPage_ + 1)));
}

void OVLArtifactsViewController::showResultsOverlay(const OVLArtifactAnswerResult& result)
{
    // Set before the fade so that further taps are refused from the first moment.
    overlayShown_ = true;
    resultLabel_->setText(result.resultText);
    correctAnswerLabel_->setText(result.correctAnswerText);
    overlay_->setAlpha(0);
    overlay_->setHidden(false);
    view()->bringSubviewToFront(overlay_.get());
    auto weak = weakSelf();
    auto shown = overlay_;
    ui::ViewAnimation::animate(kOverlayFade, [shown] { shown->setAlpha(1); }, [weak](bool) {
        auto self = weak.lock();
        if (!self) return;
        // The hold counts from the end of the fade-in, so without a tap the overlay starts to
        // leave after 0.3 + 1.0 = 1.3 seconds.
        foundation::RunLoop::main().perform(self->overlayCallTarget_, kOverlayHideKind, kOverlayHold, [weak] {
            if (auto again = weak.lock()) again->hideResultsOverlay();
        });
    });
}

void OVLArtifactsViewController::hideResultsOverlay()
{
    // Tap and timer can both arrive; whichever is first clears the flag and the other returns
    // here.
    if (!overlayShown_) return;
    overlayShown_ = false;
    foundation::RunLoop::main().cancelPerforms(overlayCallTarget_.get(), kOverlayHideKind);
    auto weak = weakSelf();
    auto shown = overlay_;
    ui::ViewAnimation::animate(kOverlayFade, [shown] { shown->setAlpha(0); }, [weak](bool) {
        auto self = weak.lock();
        // A new result may have opened during the fade-out, and hiding the overlay then would cut
        // it off.
        if (!self || self->overlayShown_) return;
        self->overlay_->setHidden(true);
        self->view()->sendSubviewToBack(self->overlay_.get());
        // Turns the first visible card still showing its answers and leaves any other as it is.
        for (const auto& cell : self->pager_->visibleCells())
            if (auto card = std::dynamic_pointer_cast<OVLArtifactCollectionViewCell>(cell);
                card && !card->showsCorrectAnswerView()) {
                card->displayCorrectAnswerViewAnimated(true);
                break;
            }
    });
}

void OVLArtifactsViewController::displayLinkedContentForArtifact(const OVLArtifactModel& artifact)
{
    // Tracked before the target is resolved, so a tap counts even if nothing opens.
    OVLAnalyticsUtility::trackAction("Artifacts Link",
                                     OVLAnalyticsUtility::clickOnAnswerLinkWithPageName(pageNameForQuestion(currentPage_)));
    auto linked = artifact.linkedModelObject();
    if (auto show = std::dynamic_pointer_cast<OVLShowModel>(linked)) {
        auto navigation = navigationController();
        auto board = navigation ? navigation->storyboard() : storyboard();
        auto page = board ? board->instantiateViewControllerWithIdentifier(kShowInfoScene) : nullptr;
        auto screen = std::dynamic_pointer_cast<OVLContentCollectionItemScreen>(page);
        if (!navigation || !screen) return;
        // The show is set before the push, so the page has its content when it appears.
        screen->setContentCollectionItem(show);
        navigation->pushViewController(page, true);
        foundation::NotificationCenter::defaultCenter().post(kOVLCrossLinkNavigationTraversalNotification);
        return;
    }
    if (auto video = std::dynamic_pointer_cast<OVLVideoModel>(linked)) {
        presentOVLVideoPlayer(*this, video, {video}, std::nullopt, foundation::uppercased(title()), false);
        return;
    }
    // Reached for a missing object too, since casting a null pointer gives null.
    foundation::logf("Unhandled linked content id: %d of type: %d", artifact.linkedContentID(), artifact.linkType());
}

}  // namespace ovl
