/*
 * Hosts one of two page views at a time behind a fixed header and moves the whole scene in and
 * out. openShow or openSeries empties and detaches both views, then attaches the fitting one;
 * transitionIn(0) slides it up, and the end of the tween comes back through messageHandler, which
 * starts the view and adds the share bar. A visible scene that leaves with direction 1 ends in
 * cleanUp, while another direction only hides it and keeps the view for a return. Views and popup
 * belong to unique_ptrs, so they are always detached without deletion.
 */
#include "tablet/browse/show_page_scene.h"

#include <cmath>
#include <iostream>

#include "lmcode/source/easing.h"
#include "lmcode/source/event.h"
#include "lmcode/source/message_center.h"
#include "lmcode/source/rect_shape.h"
#include "lmcode/source/text_box.h"
#include "lmcode/source/text_helpers.h"
#include "tablet/browse/browse_parts.h"
#include "tablet/browse/favorite_popup.h"
#include "tablet/browse/show_page_thumbs.h"
#include "tablet/browse/show_page_views.h"
#include "tablet/core/back_button.h"
#include "tablet/core/bug.h"
#include "tablet/core/share_view.h"
#include "tablet/core/touch_flags.h"
#include "tablet/data/globals.h"
#include "tablet/data/records.h"

namespace OVL::ShowPage {

Scene::Scene(Data::Store& store)
{
    buildHeader();
    // The share bar has to exist before the two views, which are both handed it.
    buildShareBar();
    standaloneView = std::make_unique<StandaloneView>(shareBar, store);
    seriesView = std::make_unique<SeriesView>(shareBar, store);
    favoritePopup = std::make_unique<FavoritePopup>();
    topGradient->visible = false;
    titleText->visible = false;
    // The scene waits one screen height down, where transitionIn(0) also starts its slide.
    position.y = float(OVL::screenHeight);
    addEvent(lm::LM_TOUCH_BEGAN_EVERYWHERE_EVENT);
    addEvent(lm::LM_TOUCH_MOVED_EVERYWHERE_EVENT);
    lm::MessageCenter::addSubscriber(lm::UI::UI_BUTTON_RELEASED_MESSAGE, this, backButton);
    lm::MessageCenter::addSubscriber(VideoThumb::favoritedMessage, this);
    lm::MessageCenter::addSubscriber(FavoritePopup::pressedMessage, this);
}

// Detaching first leaves one owner for each part: the unique_ptrs delete them after this body, and
// the base class no longer finds them among its children.
Scene::~Scene()
{
    // The views and the popup are the scene's own, attached or not.
    for (lm::Object* part : {static_cast<lm::Object*>(standaloneView.get()), static_cast<lm::Object*>(seriesView.get()),
                             static_cast<lm::Object*>(favoritePopup.get())})
        if (part->getParent() == this) removeChild(part, false);
    if (shareBar) shareBar->removeFromSuperview();
}

void Scene::buildHeader()
{
    header = addChild(new lm::Object());
    header->position = lm::Point(0.0f, float(OVL::margin), 0.0f);
    backPlate = header->addChild(Browse::makePicture("images/6_Show/button_back.jpg"));
    backButton = header->addChild(new BackButton(lm::toUpperCase("Show Page")));
    backButton->setLabelColor(OVL::lightGrey);
    // Half the padding and two more points are taken off, so the label itself starts at margin - 2
    // while the button reaches further left.
    backButton->position = lm::Point(float(OVL::margin) - backButton->getHorizontalPadding() / 2 - 2.0f, 5.0f, 0.0f);
}

void Scene::buildShareBar()
{
    shareBar = OVLShareView::create();
    shareBar->showFavoriteButton(false);
    ui::Rect frame = shareBar->frame();
    // Puts the bar's right edge one margin from the screen's: a screen of 1024, a bar of 200 and a
    // margin of 20 give x = 804.
    frame.origin.x = double(OVL::screenWidth) - frame.size.width - double(OVL::margin);
    frame.origin.y = double(OVL::margin - 2);
    shareBar->setFrame(frame);
}

void Scene::attachShareBar()
{
    shareBar->hideButtons(false);
    if (const std::shared_ptr<ui::View> parent = Browse::overlayRootView()) parent->addSubview(shareBar);
}

void Scene::setBackLabel(const std::string& label)
{
    backButton->setLabel(lm::toUpperCase(lm::toLowerCase(label)));
    // The right end of the label's text, without the button's padding. With x = 10, width 120 and
    // padding 16 it is 122; a margin of 20 and a plate 400 wide then give the plate x = -258, so
    // it ends at 142, one margin past the text.
    const float end = std::trunc(backButton->position.x + backButton->getWidth() - backButton->getHorizontalPadding() / 2);
    backPlate->position = lm::Point(float(OVL::margin) + end - backPlate->getWidth(), 0.0f, 0.0f);
}

void Scene::detachViews()
{
    seriesView->clear();
    standaloneView->clear();
    if (seriesView->getParent() == this) removeChild(seriesView.get(), false);
    if (standaloneView->getParent() == this) removeChild(standaloneView.get(), false);
}

void Scene::attach(lm::Object* view)
{
    // Index 0 places the view behind the header, which has been a child since the constructor.
    addChildAt(view, 0);
}

void Scene::openShow(Show* show)
{
    currentShow = show;
    currentSeries = nullptr;
    // Runs before the null check, so that a null show leaves an empty page and not the previous
    // one.
    detachViews();
    if (show == nullptr) return;
    if (show->hasSeries()) {
        attach(seriesView.get());
        seriesView->openShow(show);
    } else {
        attach(standaloneView.get());
        standaloneView->openShow(show);
    }
}

void Scene::openSeries(Series* series)
{
    currentShow = nullptr;
    currentSeries = series;
    detachViews();
    if (series == nullptr) return;
    attach(seriesView.get());
    seriesView->setSeries(series);
}

void Scene::transitionIn(int direction)
{
    visible = true;
    if (direction == 0) {
        // The notification goes before the tween is stopped, so a fade left over from an earlier
        // transition can no longer report its end into this one.
        alphaTween.setNotification(nullptr, "");
        alphaTween.stop(false);
        alpha = 1.0f;
        scaleTween.stop(false);
        scale = lm::Point(1.0f, 1.0f, 1.0f);
        positionTween.stop(false);
        position = lm::Point(0.0f, float(OVL::screenHeight), 0.0f);
        Browse::tweenPosition(*this, lm::Point(), 0.5f);
        // messageHandler waits for this message before it starts the view and attaches the share
        // bar, so neither happens during the slide.
        positionTween.setNotification(this, OVL::sceneTransitionInFinishedMessage, lm::Dictionary().set("direction", 0));
        active = true;
    } else {
        OVL::Scene::transitionIn(direction);
    }
    lm::MessageCenter::broadcastMessage(OVL::bugHideMessage, nullptr, lm::Dictionary());
}

void Scene::transitionOut(int direction)
{
    // A hidden scene has no slide to wait for, so its views are emptied at once.
    if (!visible) {
        cleanUp();
    } else if (direction == 1) {
        const View& attached = seriesView->getParent() != nullptr ? static_cast<const View&>(*seriesView)
                                                                   : static_cast<const View&>(*standaloneView);
        // A banner moved within its page lengthens the way down: a screen height of 768 and an
        // offset of 300 give 1068, covered in the same half second.
        const float target = float(OVL::screenHeight) + std::fabs(attached.bannerOffset());
        Browse::tweenPosition(*this, lm::Point(0.0f, target, 0.0f), 0.5f);
        positionTween.setNotification(this, OVL::sceneTransitionOutFinishedMessage,
                                      lm::Dictionary().set("direction", 1));
        if (favoritePopup->getParent() == this) removeChild(favoritePopup.get(), false);
        active = false;
        std::cout << "Hiding Backward!" << std::endl;
    } else {
        OVL::Scene::transitionOut(direction);
    }
    // The bar is a native view and does not move with the scene, so it goes as soon as the exit
    // begins, whatever the direction.
    shareBar->removeFromSuperview();
}

void Scene::messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object* sender)
{
    if (message == OVL::sceneTransitionInFinishedMessage) {
        // Without this, a later tween of the scene's position could report the finished transition
        // again.
        positionTween.setNotification(nullptr, "");
        // Only the slide from below starts the view. After a return from another direction it
        // still holds what it showed, and just the share bar has to come back.
        if (dictionary.getInt("direction") == 0) {
            if (seriesView->getParent() != nullptr) {
                seriesView->start();
            } else if (standaloneView->getParent() != nullptr) {
                standaloneView->showOverview();
            }
        }
        attachShareBar();
    } else if (message == OVL::sceneTransitionOutFinishedMessage) {
        positionTween.setNotification(nullptr, "");
        if (dictionary.getInt("direction") == 1) {
            cleanUp();
        } else {
            visible = false;
            std::cout << "Invisible!" << std::endl;
        }
    } else if (message == lm::UI::UI_BUTTON_RELEASED_MESSAGE) {
        if (sender == backButton) lm::MessageCenter::broadcastMessage(OVL::previousSceneMessage, nullptr, lm::Dictionary());
    } else if (message == FavoritePopup::pressedMessage) {
        cleanUp();
        // Set before the broadcast, so that the flag already holds when a subscriber acts on the
        // request.
        OVL::showFavoritesOnEntry = true;
        lm::MessageCenter::broadcastMessage(OVL::showSceneMessage, this, lm::Dictionary().set("scene", 1));
    } else if (message == VideoThumb::favoritedMessage) {
        // The cast gives null for a null sender as well as for one of another type, and no popup
        // is shown then.
        const auto* thumb = dynamic_cast<const VideoThumb*>(sender);
        if (thumb == nullptr) return;
        const lm::Object* toggle = thumb->favoriteButton;
        // The toggle's position is in the thumb's coordinates, so it goes through global ones into
        // the scene's; half the toggle's width then moves the point to its horizontal middle.
        lm::Point point = globalToLocal(thumb->localToGlobal(toggle->position));
        point.x += toggle->getWidth() / 2;
        showFavoritePopup(point);
    }
}

void Scene::showFavoritePopup(const lm::Point& point)
{
    if (!OVL::favoritePopupArmed) return;
    favoritePopup->position = point;
    // The point ends up 71.5% across the popup and 20 above its bottom edge: for a popup 200 by
    // 100 and a point at (500, 400), the corner is at (357, 320).
    favoritePopup->position.x -= 0.715f * favoritePopup->getWidth();
    favoritePopup->position.y = point.y - favoritePopup->getHeight() + 20.0f;
    addChild(favoritePopup.get());
    OVL::favoritePopupCount += 1;
    // The showing that reaches the limit is still seen; the next call returns at the top. Count
    // and flag are globals, so they outlast this scene.
    if (OVL::favoritePopupCount == OVL::maxFavoritePopups) OVL::favoritePopupArmed = false;
}

bool Scene::isPopupShown() const
{
    return favoritePopup->getParent() == this;
}

void Scene::eventHandler(lm::Event& event)
{
    if (!isPopupShown()) return;
    if (event.type == lm::LM_TOUCH_BEGAN_EVERYWHERE_EVENT) {
        // A touch inside leaves the popup up so that it can be pressed; a touch elsewhere
        // dismisses it.
        if (!favoritePopup->pointInside(event.globalPosition.x, event.globalPosition.y, 0.0f, true))
            removeChild(favoritePopup.get(), false);
    } else if (event.type == lm::LM_TOUCH_MOVED_EVERYWHERE_EVENT && !OVL::touchIsTap) {
        removeChild(favoritePopup.get(), false);
    }
}

void Scene::cleanUp()
{
    if (isPopupShown()) removeChild(favoritePopup.get(), false);
    detachViews();
    // Undoes the hide message that transitionIn sends.
    lm::MessageCenter::broadcastMessage(OVL::bugShowMessage, this, lm::Dictionary().set("bAnimate", 1));
}

}  // namespace OVL::ShowPage
