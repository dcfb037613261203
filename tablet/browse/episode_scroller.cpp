/*
 * Builds and runs a draggable column of entries, one for a series and one for each of its
 * episodes. build stacks the entries in the list object, and scrolling moves that object while the
 * background and the mask stay in place. Touch events drag the list, and settle brings it back
 * within its limits when the touch ends. A button release that still counts as a tap moves the
 * selection and broadcasts the entry's dictionary, which holds the record.
 */
#include "tablet/browse/episode_scroller.h"

#include "lmcode/source/event.h"
#include "lmcode/source/geometry_mask.h"
#include "lmcode/source/message_center.h"
#include "lmcode/source/rect_shape.h"
#include "lmcode/source/text_box.h"
#include "lmcode/source/text_helpers.h"
#include "tablet/browse/browse_parts.h"
#include "tablet/core/touch_flags.h"
#include "tablet/data/globals.h"
#include "tablet/data/records.h"

namespace OVL::ShowPage {

namespace {

const lm::Color kColumnFill(24.0f / 255.0f, 24.0f / 255.0f, 24.0f / 255.0f, 1.0f);
const lm::Color kActiveFill(34.0f / 255.0f, 34.0f / 255.0f, 34.0f / 255.0f, 1.0f);

}  // namespace

const std::string EpisodeScroller::buttonPressedMessage = "EPISODE_SCROLLER_BUTTON_PRESSED_MESSAGE";

EpisodeScroller::Button::Button(const std::string& title, const std::string& subtitle, int width)
{
    // The button's own label is hidden, as the two text boxes added below take its place.
    label->visible = false;
    auto* separator = addChild(new lm::RectShape(float(width), 1.0f, 0.0f));
    separator->fillColor = kActiveFill;
    titleText = addChild(Browse::makeTextBox(width - 2 * horizontalPadding, OVL::medium15, OVL::lightGrey,
                                             lm::toUpperCase(title)));
    // With text bounds the height is that of the text, which decides where the subtitle starts, so
    // the layout is run again before it is read.
    titleText->useTextBounds(true);
    titleText->doLayout();
    titleText->position = lm::Point(float(horizontalPadding), float(verticalPadding), 0.0f);
    subtitleText = addChild(Browse::makeTextBox(width - 2 * horizontalPadding, OVL::book13, OVL::grey, subtitle));
    subtitleText->useTextBounds(true);
    subtitleText->doLayout();
    subtitleText->position =
        lm::Point(float(horizontalPadding), titleText->position.y + titleText->getHeight() + 1.0f, 0.0f);
    setPadding(float(verticalPadding), float(horizontalPadding), float(verticalPadding), float(horizontalPadding));
    // The size leaves out the padding. At a width of 300 it is 244 by 34, and the padding of 28
    // and 21 on each side makes up the full 300 by 76.
    setSize(float(width - 2 * horizontalPadding), float(buttonHeight - 2 * verticalPadding));
    setFillColor(kColumnFill);
    setPressedFillColor(kActiveFill);
    updateState();
}

void EpisodeScroller::Button::updateState()
{
    // Nothing can be coloured until the constructor has made the texts.
    if (titleText == nullptr) return;
    const bool active = pressed || toggled;
    background->fillColor = active ? kActiveFill : lm::Color::transparent;
    titleText->textColor = active ? OVL::white : OVL::grey;
    subtitleText->textColor = active ? OVL::lightGrey : OVL::grey;
}

EpisodeScroller::EpisodeScroller(int columnWidth) : width(columnWidth)
{
    background = addChild(new lm::RectShape(float(width), 0.0f, 0.0f));
    background->fillColor = kColumnFill;
    list = addChild(new lm::Object());
    // Serves as the outline of the mask and is not added as a child, so setHeight has to reshape
    // it together with the background.
    clipShape = new lm::RectShape(float(width), 0.0f, 0.0f);
    mask_ = std::make_unique<lm::GeometryMask>(clipShape, true, false);
    addModifier(mask_.get());
    // Moves and ends are wanted everywhere, so that a drag goes on when the finger leaves the
    // column. eventHandler checks for itself that the touch began inside.
    addEvent(lm::LM_TOUCH_BEGAN_EVERYWHERE_EVENT);
    addEvent(lm::LM_TOUCH_MOVED_EVERYWHERE_EVENT);
    addEvent(lm::LM_TOUCH_ENDED_EVERYWHERE_EVENT);
}

EpisodeScroller::~EpisodeScroller()
{
    // mask_ frees the mask right after this body, before the base class is torn down, so the
    // object has to let go of it here.
    removeModifier(mask_.get(), false);
}

EpisodeScroller::Button* EpisodeScroller::addEntry(const std::string& title, const std::string& subtitle,
                                                   const char* key, void* record, float y)
{
    auto* entry = list->addChild(new Button(title, subtitle, width));
    // The record is kept as a bare pointer and handed out with the broadcast, so it must outlive
    // the entry.
    entry->dictionary.set(key, record);
    entry->position.y = y;
    buttons.push_back(entry);
    lm::MessageCenter::addSubscriber(lm::UI::UI_BUTTON_RELEASED_MESSAGE, this, entry);
    return entry;
}

// Entries are appended, so a refill needs clear first. That also resets selected, which the
// fallback to the series entry depends on.
void EpisodeScroller::build(Series* series, Show* current)
{
    if (series == nullptr) return;
    Button* seriesEntry = addEntry(series->presentationTitle, "Series Description", "series", series, 0.0f);
    float y = seriesEntry->getHeight();
    const int n = int(series->seasons.size());
    for (int k = 0; k < n; ++k) {
        const std::vector<Show*>& episodes = series->seasons[std::size_t(k)]->episodes;
        for (int index = int(episodes.size()) - 1; index >= 0; --index) {
            Show* episode = episodes[std::size_t(index)];
            Button* entry = addEntry(episode->title,
                                     "Season " + std::to_string(n - k) + ", Episode " + std::to_string(index + 1),
                                     "show", episode, y);
            if (current != nullptr && episode == current) selected = entry;
            y += entry->getHeight();
        }
    }
    if (selected == nullptr) selected = seriesEntry;
    selected->toggleOn();
    // Brings the selected entry to the top of the column; settle then corrects this where the list
    // would end too early.
    list->position.y = -selected->position.y;
    settle(false);
}

void EpisodeScroller::clear()
{
    list->removeAllChildren(true);
    // These pointers refer to the children just removed, so they must go at the same time.
    buttons.clear();
    selected = nullptr;
}

void EpisodeScroller::setHeight(float h)
{
    background->reshape(float(width), h, 0.0f);
    clipShape->reshape(float(width), h, 0.0f);
    // A drag or a running glide is left undisturbed; the drag settles against the new height when
    // it ends.
    if (!dragging && !list->positionTween.isRunning()) settle(false);
}

// Keeps the list from leaving a gap above or below. With a column of 600 and a list of 1000, a
// position of 50 becomes 0 and -500 becomes -400, while -200 stays. A list shorter than the column
// goes to 0.
void EpisodeScroller::settle(bool animated)
{
    float b = list->position.y;
    const float listHeight = list->getHeight();
    const float columnHeight = background->getHeight();
    if (b > 0.0f || listHeight < columnHeight) {
        b = 0.0f;
    } else if (columnHeight > b + listHeight) {
        b = columnHeight - listHeight;
    }
    // A tween still running would overwrite the position set below.
    list->positionTween.stop(false);
    if (animated) {
        Browse::tweenPosition(*list, lm::Point(list->position.x, b, 0.0f), 0.5f);
    } else {
        list->position.y = b;
    }
}

void EpisodeScroller::update()
{
    const float band = background->getHeight();
    for (Button* entry : buttons) {
        const float top = list->position.y + entry->position.y;
        // An entry that only touches the band stays visible: 76 high, it is hidden at a top of -77
        // but not at -76.
        entry->visible = !(top + entry->getHeight() < 0.0f || top > band);
    }
}

void EpisodeScroller::eventHandler(lm::Event& event)
{
    const lm::Point& touch = event.globalPosition;
    if (event.type == lm::LM_TOUCH_BEGAN_EVERYWHERE_EVENT) {
        if (!background->pointInside(touch.x, touch.y, 0.0f, true)) return;
        firstTouch = lastTouch = touch;
        dragging = true;
        list->positionTween.stop(false);
    } else if (event.type == lm::LM_TOUCH_MOVED_EVERYWHERE_EVENT) {
        if (!dragging) return;
        // Once the touch has become a drag, pressed entries are let go. The selected one is
        // skipped so that it keeps its highlight.
        if (!OVL::touchIsTap) {
            for (Button* entry : buttons) {
                if (entry == selected) continue;
                entry->toggleOff();
                entry->release(false);
            }
        }
        // Moves by the step since the last event and without limits, so the list can be pulled
        // past its ends until settle corrects it.
        list->position.y += touch.y - lastTouch.y;
        lastTouch = touch;
    } else if (event.type == lm::LM_TOUCH_ENDED_EVERYWHERE_EVENT) {
        if (dragging) settle(true);
        dragging = false;
    }
}

void EpisodeScroller::messageHandler(const std::string& message, const lm::Dictionary&, lm::Object* sender)
{
    // Releases that end a drag are ignored, and so are those that come while nothing is selected,
    // as after clear.
    if (message != lm::UI::UI_BUTTON_RELEASED_MESSAGE || !OVL::touchIsTap || selected == nullptr) return;
    Button* entry = nullptr;
    for (Button* candidate : buttons)
        if (candidate == sender) entry = candidate;
    if (entry == nullptr) return;
    // The order matters when the selected entry is tapped again: it goes off, then on, stays
    // highlighted and is announced once more.
    selected->toggleOff();
    entry->toggleOn();
    selected = entry;
    lm::MessageCenter::broadcastMessage(buttonPressedMessage, this, entry->dictionary);
}

}  // namespace OVL::ShowPage
