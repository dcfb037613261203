/*
 * Searches the store's catalogue for a keyword and shows the hits as a draggable column of rows
 * beneath a native text field. A broadcast from the field leads to search, which drops the old
 * rows, builds one per result and stacks them. Update then decides from each row's place whether
 * it is visible, how faint it is and whether it may load its picture. A finger moves the list
 * directly; lifting it hands over to scrollTo, which tweens to a place within the list's limits. A
 * tapped row ends in a broadcast that carries its record.
 */
#include "tablet/browse/search_view.h"

#include <algorithm>
#include <cmath>

#include "lmcode/source/event.h"
#include "lmcode/source/message_center.h"
#include "lmcode/source/rect_shape.h"
#include "lmcode/source/text_box.h"
#include "platform/ui/application.h"
#include "platform/ui/window.h"
#include "tablet/browse/browse_parts.h"
#include "tablet/browse/search_field_controller.h"
#include "tablet/core/analytics.h"
#include "tablet/core/image_shape.h"
#include "tablet/core/touch_flags.h"
#include "tablet/data/globals.h"
#include "tablet/data/records.h"
#include "tablet/data/store.h"

namespace OVL::FindAShow::Search {

namespace {

constexpr float kRowHeight = 180.0f;
constexpr float kScreenHeight = float(OVL::screenHeight);

// The comma goes in only once there is text before it, so "a" and "b" give "a, b" and a single
// entry stands alone.
std::string joined(const std::vector<std::string>& entries)
{
    std::string text;
    for (const std::string& entry : entries) text += (text.empty() ? "" : ", ") + entry;
    return text;
}

}  // namespace

// A result needs a show or a series: wherever show is null, the series is used without a check.
// textWidth is initialised from tileWidth, so tileWidth has to stay declared before it in the
// class. The row starts hidden and without a picture; activate changes both.
Item::Item(const SearchResult& searchResult, const std::string& query)
    : tileWidth(OVL::indent + 6 * OVL::columnWidth), textWidth(tileWidth), keyword(query),
      imageWidth(OVL::indent + 4 * OVL::columnWidth), result(searchResult)
{
    makeText();
    makeImage();
    visible = false;
    setFillColor(lm::Color::transparent);
    setPadding(0.0f);
    label->visible = false;
}

Item::~Item()
{
    // Rows are dropped in whatever state they are in, so the picture is unloaded here without
    // looking at visible.
    image->unloadImage();
}

void Item::makeText()
{
    textGroup = addChild(new lm::Object());
    auto* rule = textGroup->addChild(new lm::RectShape(float(tileWidth), 1.0f, 0.0f));
    rule->fillColor = OVL::darkGrey;
    titleText = textGroup->addChild(Browse::makeTextBox(textWidth, OVL::light25, OVL::white));
    titleText->setRichText(true);
    titleText->setText(highlightKeyword(result.show ? result.show->displayTitle() : result.series->presentationTitle,
                                        keyword));
    // The layout has to come before the height is read, since the first line is placed from it. A
    // title 30 high puts that line at 24 + 30 + 7 = 61; if the line is 19 high, the next one goes
    // to 61 + 26 = 87.
    titleText->doLayout();
    titleText->position = lm::Point(0.0f, float(titleY), 0.0f);
    float y = std::floor(titleText->position.y + titleText->getHeight() + float(sectionGap));
    const std::pair<const char*, const std::vector<std::string>*> lists[] = {
        {"VIDEOS", &result.videoTitles}, {"FULL EPISODES", &result.fullEpisodeTitles}, {"TOPICS", &result.topics}};
    for (const auto& [header, entries] : lists) {
        // An empty list takes up neither a line nor a gap, so the lines below move up.
        if (entries->empty()) continue;
        lm::TextBox* line = makeSection(header, *entries);
        line->position = lm::Point(0.0f, y, 0.0f);
        y += std::floor(line->getHeight() + float(sectionGap));
    }
}

lm::TextBox* Item::makeSection(const std::string& header, const std::vector<std::string>& entries)
{
    lm::TextBox* line = textGroup->addChild(Browse::makeTextBox(textWidth, OVL::book16, OVL::grey));
    line->setRichText(true);
    line->setText(highlightKeyword(header + ": " + joined(entries), keyword));
    line->doLayout();
    sections.push_back(line);
    return line;
}

void Item::makeImage()
{
    image = new OVL::ImageShape(0);
    image->setSize(imageWidth, int(kRowHeight));
    // The picture hangs to the left of the row's origin, a margin away from it, so the text can
    // start at x 0. The list's own x makes the room for it.
    image->position = lm::Point(-image->getWidth() - float(OVL::margin), 0.0f, 0.0f);
    addChild(image);
}

void Item::loadImage()
{
    const std::string file = result.show ? result.show->imageFileName(500, 217) : result.series->imageFileName(500, 217);
    const std::string url = result.show ? result.show->imageURL(500, 217) : result.series->imageURL(500, 217);
    image->loadImage(file, url, imageWidth, int(kRowHeight), 3);
}

// Update calls this again and again for a row on screen, so a picture that is there or on its way
// ends the call early. With load false the row is shown but starts no loading, which spares rows
// that merely pass by during a drag or fling.
void Item::activate(bool load)
{
    visible = true;
    if (!load || image->hasImage() || image->isLoading()) return;
    loadImage();
    background->position = lm::Point(-image->getWidth(), 0.0f, 0.0f);
    background->reshape(float(OVL::indent) + image->getWidth() + textGroup->getWidth(), kRowHeight, 0.0f);
}

// Only the step from visible to hidden unloads the picture, so repeated calls for a row far off
// screen cost nothing. Pictures are thus held for rows on screen, and a row that returns loads its
// own again.
void Item::deactivate()
{
    if (!visible) return;
    visible = false;
    image->unloadImage();
}

View::View(Data::Store& store)
    : listX(OVL::margin + 5 * OVL::columnWidth), flingDistance(int(kScreenHeight * 2.5f)), overlayParent(Browse::overlayRootView),
      store_(store)
{
    list = addChild(new lm::Object());
    list->position.x = float(listX);
    moveChildToBack(list);
    gradient = addChild(Browse::makePicture("images/1_Global/gradient_top.png"));
    gradient->scale.y = 2.0f;
    // As the scene's own gradient stands once faded in: the first result stays readable beneath it.
    gradient->alpha = 0.5f;
    gradient->addEvent(lm::LM_TOUCH_BEGAN_INSIDE_EVENT, this);
    const int boxWidth = OVL::margin + 6 * OVL::columnWidth;
    noResultsText = addChild(Browse::makeTextBox(boxWidth, OVL::light34, OVL::lightGrey));
    noResultsText->setLeading(0.95f);
    noResultsText->setTextAlignment(lm::LM_ALIGN_TOP_CENTER);
    noResultsText->position = lm::Point(float(OVL::screenWidth) / 2 - float(boxWidth) / 2, kScreenHeight / 2.5f - 40.0f, 0.0f);
    noResultsText->visible = false;
    matchCountText = addChild(Browse::makeTextBox(1000, OVL::book14, OVL::white));
    matchCountText->useTextBounds(true);
    matchCountText->position.y = 2.0f;
    matchCountText->visible = false;
    // Touches are taken from everywhere and not just from the rows, so a drag may also start in a
    // gap or beside the list.
    list->addEvent(lm::LM_TOUCH_BEGAN_EVERYWHERE_EVENT, this);
    list->addEvent(lm::LM_TOUCH_MOVED_EVERYWHERE_EVENT, this);
    list->addEvent(lm::LM_TOUCH_ENDED_EVERYWHERE_EVENT, this);
    // No sender is named, because show makes a new controller each time and the message has to
    // arrive from whichever one is current.
    lm::MessageCenter::addSubscriber(OVLSearchFieldViewController::searchChangedMessage, this);
}

// The native field hangs in a view outside this object's tree, so it does not go away with the
// children and has to be taken off here.
View::~View()
{
    if (fieldController) fieldController->view()->removeFromSuperview();
}

void View::show(bool animated)
{
    gradient->visible = true;
    // Cancels this view's own offset: with the view at y 60 the gradient sits at −60 and so stays
    // at the parent's top. Update repeats this, so the gradient holds its place while the view
    // moves.
    gradient->position.y = -position.y;
    noResultsText->visible = false;
    list->position.y = float(listTop);
    visible = true;
    fieldController = std::make_shared<OVLSearchFieldViewController>();
    const ui::ViewRef field = fieldController->view();
    field->removeFromSuperview();
    // Without a parent the field stays in no window, and the controller then puts it in place
    // without a slide.
    if (const ui::ViewRef parent = overlayParent ? overlayParent() : nullptr) parent->addSubview(field);
    fieldController->show(int(position.y), animated);
}

// One flag decides two things. True slides the field out and drops the results; false takes the
// field away at once and leaves the rows and the match count as they are.
void View::hide(bool clear)
{
    if (fieldController) {
        fieldController->hide(clear);
        fieldController.reset();
    }
    if (!clear) return;
    clearResults();
    noResultsText->visible = false;
    matchCountText->visible = false;
    gradient->visible = false;
}

// A blank keyword leaves the present results alone and is not tracked. The rows keep plain
// pointers to the store's records, so those records have to outlive the rows.
void View::search(const std::string& keyword)
{
    if (isBlankQuery(keyword)) return;
    trackSearch(keyword);
    clearResults();
    for (const SearchResult& result : searchCatalogue(store_.allSeries(), store_.allShows(), keyword))
        addResult(result, keyword);
    if (rows.empty()) {
        noResultsText->setText("There are no shows associated with the keyword \"" + keyword + "\"");
        noResultsText->doLayout();
        noResultsText->visible = true;
        matchCountText->visible = false;
        return;
    }
    noResultsText->visible = false;
    setMatchCount(int(rows.size()));
    matchCountText->visible = true;
    layoutRows();
}

void View::addResult(const SearchResult& result, const std::string& keyword)
{
    auto* row = new Item(result, keyword);
    rows.push_back(row);
    list->addChild(row);
    // Subscribed per row, so releases of other buttons do not arrive through this subscription.
    lm::MessageCenter::addSubscriber(lm::UI::UI_BUTTON_RELEASED_MESSAGE, this, row);
}

// The right edge is fixed and the text's width varies, so the width has to be read after the new
// text is laid out.
void View::setMatchCount(int count)
{
    matchCountText->setText(Search::matchCountText(count));
    matchCountText->doLayout();
    matchCountText->position.x = float(OVL::screenWidth) - matchCountText->getWidth() - float(OVL::margin);
}

// A row stands both in the list's children and in the vector, so the two are emptied together. The
// tween is stopped before the list goes back to its top, or a running fling would carry it off
// again.
void View::clearResults()
{
    for (Item* row : rows) list->removeChild(row, true);
    rows.clear();
    list->positionTween.stop(false);
    list->position.y = float(listTop);
}

// Rows stand 180 + 5 = 185 apart: the first at 0, the second at 185, the fourth at 555.
void View::layoutRows()
{
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i]->position.y = float(i) * (float(rowGap) + kRowHeight);
}

// Keeps the target between listTop and the point where the last row's top stands 90 below listTop.
// With the last row at 740 the lower limit is 66 − 740 + 90 = −584, so −900 becomes −584, −300
// stays and 100 becomes 66. A list too short to fill the screen goes back to listTop whatever is
// asked.
void View::scrollTo(float y, bool animated)
{
    float target = float(listTop);
    if (!rows.empty() && list->getHeight() >= kScreenHeight - float(listTop) && y <= float(listTop))
        target = std::max(y, float(listTop) - rows.back()->position.y + 90.0f);
    if (animated) {
        Browse::tweenPosition(*list, lm::Point(list->position.x, target, 0.0f), 0.5f);
    } else {
        list->positionTween.stop(false);
        list->position.y = target;
    }
}

void View::update()
{
    gradient->position.y = -position.y;
    if (rows.empty()) {
        list->visible = false;
        return;
    }
    list->visible = true;
    // Pictures wait until no finger is down and no tween runs.
    const bool still = !dragging && !list->positionTween.isRunning();
    for (Item* row : rows) {
        const float t = list->position.y + row->position.y;
        // Any overlap with the screen counts: a row whose top is at −179 is still active, one at
        // −180 is not.
        if (t + kRowHeight > 0.0f && t < kScreenHeight) {
            row->activate(still);
        } else {
            row->deactivate();
        }
        // Fades rows towards the bottom. A row whose top is at 448 or higher up has p of 268 or
        // less and is opaque; at 568, p is 388 and alpha 1 − 0.75 × 120 / 180 = 0.5; from 628 on
        // it stays at 0.25.
        const float p = position.y + list->position.y + row->position.y - kRowHeight;
        if (p <= 268.0f) {
            row->alpha = 1.0f;
        } else if (p < kScreenHeight) {
            row->alpha = std::max(1.0f - 0.75f * (p - 268.0f) / 180.0f, 0.25f);
        }
    }
}

void View::eventHandler(lm::Event& event)
{
    const lm::Point& touch = event.globalPosition;
    if (event.type == lm::LM_TOUCH_BEGAN_EVERYWHERE_EVENT) {
        touchPrevious = touchLast = touch;
        dragging = true;
        list->positionTween.stop(false);
    } else if (event.type == lm::LM_TOUCH_MOVED_EVERYWHERE_EVENT) {
        // Keeps the point before the latest one, so that the end of the touch can be measured
        // against it. That last step serves as the speed of the fling.
        touchPrevious = touchLast;
        list->position.y += touch.y - touchLast.y;
        touchLast = touch;
        // Once the touch no longer counts as a tap, the rows are let go so that none stays pressed
        // during the drag.
        if (!OVL::touchIsTap)
            for (Item* row : rows) row->release(false);
    } else if (event.type == lm::LM_TOUCH_ENDED_EVERYWHERE_EVENT) {
        const float d = touch.y - touchPrevious.y;
        float target = list->position.y;
        if (std::fabs(d) >= OVL::flingMinimum) {
            const float speed = std::clamp(std::fabs(d), OVL::flingMinimum, OVL::flingMaximum);
            // The travel grows evenly with the speed: 5 at flingMinimum, flingDistance at
            // flingMaximum, and halfway between those two at a middling speed. The clamp above
            // keeps faster flicks from going farther.
            const float travel = 5.0f + (speed - OVL::flingMinimum) / (OVL::flingMaximum - OVL::flingMinimum) *
                                            (float(flingDistance) - 5.0f);
            target += d < 0 ? -travel : travel;
        }
        // Called even without a fling, so a list dragged past one of its ends comes back.
        scrollTo(target, true);
        dragging = false;
    }
}

void View::messageHandler(const std::string& message, const lm::Dictionary&, lm::Object* sender)
{
    if (message == OVLSearchFieldViewController::searchChangedMessage) {
        search(fieldController ? fieldController->getText() : std::string());
        return;
    }
    if (message != lm::UI::UI_BUTTON_RELEASED_MESSAGE || !OVL::touchIsTap) return;
    // The sender is matched by address against the present rows, so a message from anything else
    // is ignored.
    const auto found = std::find(rows.begin(), rows.end(), sender);
    if (found == rows.end()) return;
    lm::Dictionary request;
    // The request holds the record under "show" or under "series", not both, and the key is what
    // tells a receiver the type behind the void pointer. The two must stay matched.
    if ((*found)->result.show != nullptr) {
        request.set("show", static_cast<void*>((*found)->result.show));
    } else {
        request.set("series", static_cast<void*>((*found)->result.series));
    }
    request.set("sceneName", std::string("Search"));
    lm::MessageCenter::broadcastMessage(OVL::viewShowPageMessage, this, request);
}

}  // namespace OVL::FindAShow::Search
