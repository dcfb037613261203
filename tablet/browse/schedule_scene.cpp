/*
 * Shows the schedule one day at a time, with a menu of days above a scroller of airings. The menu
 * value is the day's index in the schedule's list, and showMenuEntry uses the same index to
 * rebuild the tiles. Changing day carries the focused time of day over to the new list, while
 * entering the scene moves to the current airing if it is listed. A null schedule leaves menu and
 * list empty.
 */
#include "tablet/browse/schedule_scene.h"

#include "lmcode/source/message_center.h"
#include "lmcode/source/rect_shape.h"
#include "lmcode/source/text_box.h"
#include "tablet/browse/browse_parts.h"
#include "tablet/browse/schedule_item.h"
#include "tablet/browse/show_scroller.h"
#include "tablet/browse/show_scroller_menu.h"
#include "tablet/data/globals.h"
#include "tablet/data/schedule.h"

namespace OVL::ScheduleView {

Scene::Scene(const Data::Schedule* schedule) : schedule_(schedule)
{
    menu = addChild(new ShowScroller::Menu());
    menu->position = lm::Point(float(OVL::margin), float(OVL::menuTop), 0.0f);
    setTitle("Schedule");
    buildMenu();
    for (lm::Object* front : {static_cast<lm::Object*>(topGradient), static_cast<lm::Object*>(titleText),
                              static_cast<lm::Object*>(menu)})
        moveChildToFront(front);
    // The note is placed from the title's position and height, so the title has to be set before
    // this.
    makeTimeNote();
    lm::MessageCenter::addSubscriber(ShowScroller::Menu::categoryPressedMessage, this, menu);
}

void Scene::makeTimeNote()
{
    timeNoteText = Browse::makeTextBox(300, OVL::book14, OVL::lightGrey);
    timeNoteText->useTextBounds(true);
    timeNoteText->setText(timeNote);
    timeNoteText->doLayout();
    // Right-aligned to the margin, with its bottom edge 10 above that of the title: a title at 40
    // with height 50 and a note of height 16 give y = 64.
    timeNoteText->position =
        lm::Point(float(OVL::screenWidth - OVL::margin) - timeNoteText->getWidth(),
                  titleText->position.y + titleText->getHeight() - timeNoteText->getHeight() - 10.0f, 0.0f);
    addChild(timeNoteText);
}

void Scene::buildMenu()
{
    if (schedule_ == nullptr) return;
    const std::vector<Data::ScheduleDay> days = schedule_->airings();
    for (std::size_t i = 0; i < days.size(); ++i) menu->addEntry(days[i].label, int(i));
    menu->selectFirst();
}

void Scene::showMenuEntry(int index)
{
    int hour = 0;
    int minute = 0;
    // An empty key means no day has been shown yet, so there is no time to carry over.
    const bool carryOver = !currentEntryKey.empty();
    if (carryOver) {
        // The focused time is read before clear() removes the tiles. Without a focused tile the
        // time stays 0:00.
        if (const auto* focused = dynamic_cast<const Item*>(scroller->focusedItem())) {
            hour = focused->airingRecord.hour;
            minute = focused->airingRecord.minute;
        }
    }
    scroller->clear();
    const std::vector<Data::ScheduleDay> days = schedule_ != nullptr ? schedule_->airings() : std::vector<Data::ScheduleDay>();
    if (index >= 0 && std::size_t(index) < days.size()) {
        const Data::ScheduleDay& day = days[std::size_t(index)];
        // The list of days is a local copy, which is fine because each tile keeps its own copy of
        // its airing.
        for (const Data::Airing& airing : day.airings) scroller->addItem(new Item(day, airing));
    }
    if (carryOver) focusTimeOfDay(hour, minute);
    currentEntryKey = std::to_string(index);
    menu->selectByValue(index);
}

// Expects the tiles in time order. It finds the first tile with a later hour, takes the one before
// it, and goes back one more if that tile's minute is past the wanted one. With 18:00, 19:00,
// 19:30 and 20:00, a wanted 19:15 stops at 20:00, steps to 19:30 and then to 19:00. If no tile has
// a later hour, the last one is chosen.
void Scene::focusTimeOfDay(int hour, int minute)
{
    const std::vector<ShowScroller::Item*>& tiles = scroller->items;
    if (tiles.empty()) return;
    // The cast relies on showMenuEntry filling the scroller with this namespace's Item only.
    auto airingOf = [&](std::size_t i) { return static_cast<const Item*>(tiles[i])->airingRecord; };
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        if (airingOf(i).hour <= hour) continue;
        std::size_t j = i == 0 ? 0 : i - 1;
        if (airingOf(j).minute > minute && j > 0) --j;
        scroller->scrollToIndex(int(j), false);
        return;
    }
    scroller->scrollToIndex(int(tiles.size()) - 1, false);
}

void Scene::transitionIn(int direction)
{
    ShowScroller::Scene::transitionIn(direction);
    // The first entry opens day 0; later ones keep the day that was chosen.
    if (currentEntryKey.empty()) showMenuEntry(0);
    const Data::Airing* current = schedule_ != nullptr ? schedule_->currentAiring(now()) : nullptr;
    // Without a current airing, or a tile with the same hour and minute, the scroll position stays
    // as it is.
    if (current == nullptr) return;
    for (std::size_t i = 0; i < scroller->items.size(); ++i) {
        const Data::Airing& airing = static_cast<const Item*>(scroller->items[i])->airingRecord;
        if (airing.hour == current->hour && airing.minute == current->minute) {
            scroller->scrollToIndex(int(i), false);
            return;
        }
    }
}

void Scene::messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object* sender)
{
    ShowScroller::Scene::messageHandler(message, dictionary, sender);
    // A press that arrives while the scene is hidden leaves the list alone.
    if (message == ShowScroller::Menu::categoryPressedMessage && visible) showMenuEntry(dictionary.getInt("value"));
}

}  // namespace OVL::ScheduleView
