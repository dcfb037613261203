/*
 * Scrolls a page of banner, title, tabs and sections, and fills it in two steps. Touches and tab
 * releases move the page's y, which is zero at the top and negative further down; update() then
 * derives the other positions from it, so the banner stops at a strip and title and tabs stay
 * below it while the content scrolls on. fillPage shows at once what it is given and asks for
 * gallery and airings, and finishFill adds those when both answers are in. clear() must leave late
 * answers without effect, for which a generation number is raised.
 */
#include "tablet/browse/show_page_view.h"

#include "lmcode/source/easing.h"
#include "lmcode/source/event.h"
#include "lmcode/source/message_center.h"
#include "lmcode/source/rect_shape.h"
#include "lmcode/source/text_box.h"
#include "tablet/browse/browse_parts.h"
#include "tablet/browse/show_page_content.h"
#include "tablet/browse/show_page_menu.h"
#include "tablet/core/image_shape.h"
#include "tablet/core/share_view.h"
#include "tablet/data/globals.h"
#include "tablet/data/records.h"

namespace OVL::ShowPage {

View::View(std::shared_ptr<OVLShareView> bar, Data::Store& store) : shareBar(std::move(bar)), store_(store)
{
    background = addChild(new lm::RectShape(100.0f, 100.0f, 0.0f));
    page = addChild(new lm::Object());
    content = page->addChild(new Content(store_));
    menu = page->addChild(new Menu());
    gradientStrip = page->addChild(new lm::RectShape(0.0f, 0.0f, 0.0f));
    gradientStrip->alpha = 0.0f;
    titleBox = page->addChild(Browse::makeTextBox(1000, OVL::light34, OVL::white));
    banner = page->addChild(new OVL::ImageShape(0));
    banner->setSize(OVL::screenWidth, 302);
    // The page's touches are handled by this view and are heard wherever they fall, so a drag may
    // leave the page and still go on.
    page->addEvent(lm::LM_TOUCH_BEGAN_EVERYWHERE_EVENT, this);
    page->addEvent(lm::LM_TOUCH_MOVED_EVERYWHERE_EVENT, this);
    page->addEvent(lm::LM_TOUCH_ENDED_EVERYWHERE_EVENT, this);
    lm::MessageCenter::addSubscriber(Menu::itemReleasedMessage, this, menu);
}

void View::setBackgroundImage(const std::string& path, float x)
{
    removeChild(background, true);
    background = addChildAt(Browse::makePicture(path), 0);
    background->reshape(background->getWidth(), float(OVL::screenHeight), 0.0f);
    background->position.x = x;
}

void View::setGradientStripImage(const std::string& path, float x)
{
    const float alpha = gradientStrip->alpha;
    // The new strip takes over the old one's index and alpha, so it keeps its place among the
    // page's children and stays hidden if it was.
    const int index = page->getChildIndex(gradientStrip);
    page->removeChild(gradientStrip, true);
    gradientStrip = page->addChildAt(Browse::makePicture(path), index);
    gradientStrip->alpha = alpha;
    gradientStrip->position.x = x;
}

void View::setColumn(float x, int width)
{
    titleBox->setSize(width, int(titleBox->getLayout().size.y));
    titleBox->doLayout();
    titleBox->position.x = x;
    menu->position.x = x;
    menu->setWidth(width);
    content->position.x = x;
    content->setWidth(width);
}

void View::loadShowBanner()
{
    banner->loadImage(show->imageFileName(OVL::screenWidth, 302), show->imageURL(OVL::screenWidth, 302),
                      OVL::screenWidth, 302, 0);
}

void View::loadSeriesBanner()
{
    banner->loadImage(series->imageFileName(OVL::screenWidth, 302), series->imageURL(OVL::screenWidth, 302),
                      OVL::screenWidth, 302, 0);
}

// The show must not be null, as its banner is loaded straight away.
void View::setShow(Show* openShow)
{
    show = openShow;
    series = nullptr;
    loadShowBanner();
    resetLayout();
}

void View::resetLayout()
{
    // A tween still running would move the page away from the top again at the next update.
    page->positionTween.stop(false);
    page->position.y = 0.0f;
    banner->position.y = 0.0f;
    titleBox->position.y = banner->getHeight() + float(titleGap);
    menu->position.y = titleBox->position.y + titleBox->getHeight() + float(menuGap);
    content->position.y = menu->position.y + menu->getHeight();
}

void View::clear()
{
    // An answer still on its way now carries an old generation and is dropped when it arrives.
    ++generation_;
    pendingAnswers_ = 0;
    banner->unloadImage();
    menu->clear();
    content->clear();
    titleBox->setText("");
    titleBox->doLayout();
    // These four parts become invisible so that fadeIn can bring them up together; the banner is
    // not among them.
    for (lm::Object* part : {static_cast<lm::Object*>(titleBox), static_cast<lm::Object*>(menu),
                             static_cast<lm::Object*>(gradientStrip), static_cast<lm::Object*>(content)})
        part->alpha = 0.0f;
    dragEnabled = false;
}

void View::fadeIn()
{
    for (lm::Object* part : {static_cast<lm::Object*>(titleBox), static_cast<lm::Object*>(menu),
                             static_cast<lm::Object*>(gradientStrip), static_cast<lm::Object*>(content)}) {
        lm::Tween<float>& tween = part->alphaTween;
        tween.reset();
        // Starting from the current alpha lets a fade that was interrupted go on without a jump.
        tween.startValue = part->alpha;
        tween.endValue = 1.0f;
        tween.setTweenFunction(lm::quadOutFunc).setDuration(1.0f);
        tween.start();
    }
}

float View::bannerOffset() const
{
    return banner->position.y;
}

void View::update()
{
    // The tween moves first, so that everything below is placed for this frame's position and not
    // the last one's.
    page->positionTween.update();
    const float y = page->position.y;
    if (shareBar) {
        ui::Rect frame = shareBar->frame();
        // The native share bar follows the page only when it is pulled below its top: at y = 30 it
        // sits 30 under its usual margin.
        frame.origin.y = y > 0.0f ? y + float(OVL::margin) : float(OVL::margin);
        shareBar->setFrame(frame);
    }
    background->position.y = y > 0.0f ? y : 0.0f;
    const float h = banner->getHeight();
    const float pin = h - float(bannerKeep);
    // Past the pin the banner moves against the page and stands still on screen. With a pin of 200
    // and y = -500 it gets 300, so its top is at -200 and the last bannerKeep points stay visible.
    banner->position.y = y < -pin ? -pin - y : 0.0f;
    content->setClipOffset(banner->position.y);
    // The order matters, as each part hangs from the one above it. The content is left out and
    // keeps the place resetLayout gave it, so it alone scrolls past the pinned header.
    titleBox->position.y = banner->position.y + h + float(titleGap);
    menu->position.y = titleBox->position.y + titleBox->getHeight() + float(menuGap);
    gradientStrip->position.y = menu->position.y + menu->getHeight();
}

float View::scrollLimit() const
{
    const std::vector<int> ids = content->sectionIds();
    // Room for the last section below the tabs lets even a short one be scrolled up to them;
    // without sections it counts as zero.
    const float last = ids.empty() ? 0.0f : content->sectionHeight(ids.back());
    float limit = menu->position.y + menu->getHeight() + float(menuGap) + last;
    if (banner->position.y < banner->getHeight() - float(bannerKeep)) limit += banner->position.y;
    return limit;
}

void View::settle(float target, bool animated)
{
    // The limit is read from the banner and menu, so they must match the page's current position
    // first.
    update();
    float p = target;
    if (p > 0.0f) {
        p = 0.0f;
    } else {
        const float end = content->position.y + content->totalHeight();
        const float limit = scrollLimit();
        if (end < limit) {
            // The content's end may not rise above the limit: with an end at 1500, a limit of 1620
            // and a target of -900, the page goes to -780. A page too short for that would be
            // pushed below its top, so it is held at 0.
            p += limit - end;
            if (p > 0.0f) p = 0.0f;
        }
    }
    if (animated) {
        Browse::tweenPosition(*page, lm::Point(0.0f, p, 0.0f), 0.5f);
    } else {
        // The tween has to stop before y is written, or its next update would overwrite the value.
        page->positionTween.stop(false);
        page->position.y = p;
    }
}

void View::eventHandler(lm::Event& event)
{
    if (!dragEnabled) return;
    const lm::Point& touch = event.globalPosition;
    if (event.type == lm::LM_TOUCH_BEGAN_EVERYWHERE_EVENT) {
        lastTouch = touch;
        // A touch catches a page that is still gliding and holds it where it is.
        page->positionTween.stop(false);
        dragging = true;
    } else if (event.type == lm::LM_TOUCH_MOVED_EVERYWHERE_EVENT && dragging) {
        const float menuBottom = menu->position.y + menu->getHeight();
        const std::vector<int> ids = content->sectionIds();
        const float last = ids.empty() ? 0.0f : content->sectionHeight(ids.back());
        const bool resisting = page->position.y > 0.0f ||
                               content->position.y + content->totalHeight() < menuBottom + float(menuGap) + last;
        const float delta = touch.y - lastTouch.y;
        // Past either end the page follows at a third of the finger's way, so 30 points of drag
        // move it 10. The release then lets settle() bring it back.
        page->position.y += resisting ? delta / 3.0f : delta;
        lastTouch = touch;
    } else if (event.type == lm::LM_TOUCH_ENDED_EVERYWHERE_EVENT || event.type == lm::LM_TOUCH_MOVED_EVERYWHERE_EVENT) {
        dragging = false;
        settle(page->position.y, true);
    }
}

void View::messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object* sender)
{
    if (message != Menu::itemReleasedMessage || sender != menu || !dictionary.has("id")) return;
    const float y = content->sectionTop(dictionary.getInt("id"));
    float p = -y;
    const float pin = banner->getHeight() - float(bannerKeep);
    // The pinned tabs stand higher than at rest by the pin, so the section has to rise by as much
    // to meet them: a section top of 900 and a pin of 200 give -1100.
    if (pin > p) p -= pin;
    settle(p, true);
}

void View::fillPage(const PageFill& fill)
{
    titleBox->setText(fill.title);
    titleBox->doLayout();
    menu->clear();
    content->clear();
    content->setDescription(fill.aboutHeading, fill.description);
    // The first tab added is also the selected one. The ids 0 to 4 given to the tabs are the ones
    // messageHandler looks up as sections.
    menu->addItem("About", 0);
    if (!fill.fullEpisodes.empty()) {
        content->setFullEpisodes(fill.fullEpisodes);
        menu->addItem(fill.fullEpisodes.size() >= 2 ? "Full Episodes" : "Full Episode", 1);
    }
    if (!fill.videos.empty()) {
        content->setVideos(fill.videos);
        menu->addItem("Videos", 2);
    }

    const unsigned generation = ++generation_;
    // Emptied first, so that a page without a gallery or airings does not show those of the page
    // before.
    gallery_ = Data::ShowGallery();
    airings_.clear();
    storeLink_ = fill.storeLink;
    // Set before either request, because an answer may come at once and count down during this
    // call. The two stand for gallery and airings, and a part that is not requested counts as
    // answered.
    pendingAnswers_ = 2;
    // Each answer goes on only while this view lives and still shows the page it was asked for.
    auto current = [this, generation, alive = lifetime_.weak()] { return !alive.expired() && generation == generation_; };
    auto answered = [this] {
        if (--pendingAnswers_ == 0) finishFill();
    };
    if (fill.galleryShow != nullptr && fill.galleryShow->hasGallery) {
        store_.requestGalleryForShow(fill.galleryShow, [this, current, answered](Data::ShowGallery gallery) {
            if (!current()) return;
            gallery_ = std::move(gallery);
            answered();
        });
    } else {
        answered();
    }
    const Data::Schedule* schedule = store_.schedule();
    auto airingsArrived = [this, current, answered](std::vector<Data::Airing> airings) {
        if (!current()) return;
        airings_ = std::move(airings);
        answered();
    };
    // The show is preferred when both are given. Without a schedule or anything to ask for, the
    // airings stay empty and the page is still finished.
    if (schedule != nullptr && fill.airingsShow != nullptr) {
        schedule->requestNextAiringsForShow(*fill.airingsShow, airingsArrived);
    } else if (schedule != nullptr && fill.airingsSeries != nullptr) {
        schedule->requestNextAiringsForSeries(*fill.airingsSeries, airingsArrived);
    } else {
        answered();
    }
    // The title's height, and with it the place of everything below, is known only now that its
    // text is set.
    resetLayout();
}

void View::finishFill()
{
    // Waiting for both answers keeps the tab order fixed: tabs are appended, so Gallery comes
    // before Schedule whichever answer was first. Schedule is added even with no airings.
    if (!gallery_.images.empty()) {
        content->setGallery(gallery_);
        menu->addItem("Gallery", 3);
    }
    content->setAirings(airings_, storeLink_);
    menu->addItem("Schedule", 4);
}

}  // namespace OVL::ShowPage
