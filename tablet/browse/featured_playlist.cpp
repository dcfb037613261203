/*
 * Keeps a row of tiles on a strip and moves that strip under the finger. setVideos() fills the
 * tiles from the left, reset() prepares the row for display, and leave() frees the images and ends
 * editing. Touch events drag and fling the strip, while update() compares each tile with the
 * screen and loads or unloads it. The order of the tiles is also the order of playback, so a
 * tile's index picks the video to start with. Tiles report taps by message, and the row answers by
 * changing the store or asking for playback.
 */
#include "tablet/browse/featured_playlist.h"

#include <algorithm>
#include <cstdlib>

#include "lmcode/source/button.h"
#include "lmcode/source/easing.h"
#include "lmcode/source/event.h"
#include "lmcode/source/message_center.h"
#include "lmcode/source/rect_shape.h"
#include "lmcode/source/text_box.h"
#include "lmcode/source/text_helpers.h"
#include "tablet/browse/browse_parts.h"
#include "tablet/browse/featured_item.h"
#include "tablet/browse/fling.h"
#include "tablet/core/touch_flags.h"
#include "tablet/data/globals.h"
#include "tablet/data/store.h"

namespace OVL::Featured {

namespace {

constexpr float kCellWidth = 408.0f;
constexpr int kMinimumTiles = 6;
constexpr float kRowFlingMaxMove = 1.25f * OVL::flingMaximum;
constexpr float kRowFlingCap = 1500.0f;

}  // namespace

Playlist::Playlist(const std::string& name, int rowKind, Data::Store& store) : kind(rowKind), store_(store)
{
    // The title comes first: the strip is placed below its height and the edit button after its
    // width.
    makeTitle(name);
    makeStrip();
    fillPlaceholders();
    // A named row has no edit button, so editButton stays null there and shared code has to test
    // it.
    if (kind == 0 || kind == 1) {
        makeEditButton();
        editButton->visible = false;
    }
    addEvent(lm::LM_TOUCH_BEGAN_EVERYWHERE_EVENT);
    addEvent(lm::LM_TOUCH_MOVED_EVERYWHERE_EVENT);
    addEvent(lm::LM_TOUCH_ENDED_EVERYWHERE_EVENT);
}

Playlist::~Playlist() = default;

void Playlist::makeTitle(const std::string& name)
{
    title = addChild(Browse::makeTextBox(OVL::screenWidth, OVL::book16, OVL::white, lm::toUpperCase(name)));
    title->useTextBounds(true);
    title->doLayout();
    title->position = lm::Point(float(OVL::margin), -8.0f, 0.0f);
}

void Playlist::makeStrip()
{
    strip = new lm::Object();
    int offset = 0;
    // Gives a named row a random starting scroll. Where rand() stays below 2^31 the fraction is
    // under 1, so the offset runs from 0 to 299 and the strip starts between x = -5 and x = -304.
    if (kind == 2) offset = int(double(std::rand()) / 2147483648.0 * double(randomRange));
    strip->position = lm::Point(float(maxOffset - offset), title->getHeight() + float(titleGap), 0.0f);
    addChild(strip);
}

void Playlist::makeEditButton()
{
    editButton = Browse::makeTextButton("Edit", OVL::book14, OVL::blue, OVL::white, float(gap));
    editButton->position = lm::Point(title->position.x + title->getWidth() + float(gap), title->position.y - 8.0f, 0.0f);
    addChild(editButton);
    lm::MessageCenter::addSubscriber(lm::UI::UI_BUTTON_RELEASED_MESSAGE, this, editButton);
}

// The icon takes the title's place, and the title and edit button move right: an icon 20 wide
// shifts the title by 20 + 8 = 28. Each call adds another picture and shifts again, so a row calls
// this once.
void Playlist::setIcon(const std::string& path)
{
    icon = addChild(Browse::makePicture(path));
    icon->position = lm::Point(title->position.x,
                               title->position.y + title->getHeight() / 2 - icon->getHeight() / 2 + 1.0f, 0.0f);
    title->position.x = icon->position.x + icon->getWidth() + float(gap);
    if (editButton != nullptr) editButton->position.x = title->position.x + title->getWidth() + float(gap);
}

// Replaces any earlier prompt. It stays hidden until updatePrompt() finds the row without videos.
void Playlist::setPrompt(const std::string& path)
{
    if (prompt != nullptr) strip->removeChild(prompt, true);
    prompt = new lm::UI::Button();
    prompt->setPadding(0.0f);
    strip->addChild(prompt);
    prompt->visible = false;
    lm::RectShape* picture = Browse::makePicture(path);
    prompt->setImage(picture);
    // The padding centres the picture in one tile's area, cut to whole points: a 300 × 100 picture
    // gets 54 at the sides and 57 above and below.
    prompt->setPadding(float(int((kCellWidth - picture->getWidth()) / 2)), float(int((214.0f - picture->getHeight()) / 2)));
    prompt->position.y -= 3.0f;
    // The prompt of the Favorites row alone reacts to a tap; messageHandler() then asks for
    // another scene.
    if (kind == 1) lm::MessageCenter::addSubscriber(lm::UI::UI_BUTTON_RELEASED_MESSAGE, this, prompt);
}

Item* Playlist::addItem()
{
    auto* item = new Item();
    // Starts one cell right of the last tile, wherever that tile is now. After a removal the new
    // tile thus slides in together with the others.
    if (!items.empty()) item->position.x = items.back()->position.x + kCellWidth;
    items.push_back(item);
    strip->addChild(item);
    lm::MessageCenter::addSubscriber(Item::removeMessage, this, item);
    lm::MessageCenter::addSubscriber(Item::playMessage, this, item);
    return item;
}

// Tops the row up to six tiles, then numbers the first six afresh, because a removal shifts tiles
// to new indexes. Tiles with a video take the picture too but keep it hidden.
void Playlist::fillPlaceholders()
{
    while (items.size() < std::size_t(kMinimumTiles)) addItem();
    for (int k = 0; k < kMinimumTiles; ++k)
        items[std::size_t(k)]->setPlaceholder("images/4_Watch/watch-placeholder" + std::to_string(k + 1) + ".png");
}

void Playlist::layoutItems(bool animated)
{
    for (std::size_t j = 0; j < items.size(); ++j) {
        const lm::Point target(float(j) * kCellWidth, 0.0f, 0.0f);
        if (animated) {
            Browse::tweenPosition(*items[j], target, 0.5f);
            items[j]->positionTween.setTweenFunction(lm::quartOutFunc);
        } else {
            // A tween still running would go on moving the tile away from the position set here.
            items[j]->positionTween.stop(false);
            items[j]->position = target;
        }
    }
}

// Deletes the tiles and starts again with six placeholders, so items isn't left empty. Pointers to
// the old tiles are invalid afterwards.
void Playlist::clearItems()
{
    for (Item* item : items) {
        item->clearVideo();
        strip->removeChild(item, true);
    }
    items.clear();
    fillPlaceholders();
    layoutItems(true);
}

// Uses the six fresh tiles first and adds more as needed: eight videos add two tiles, four videos
// leave two placeholders at the end. The last layout is not animated and so stops the tweens
// clearItems() started. The prompt is not touched here; reset() has to follow for that.
void Playlist::setVideos(const std::vector<Video*>& videos)
{
    clearItems();
    for (std::size_t i = 0; i < videos.size(); ++i) {
        Item* item = i < items.size() ? items[i] : addItem();
        item->setVideo(videos[i]);
    }
    updateEditButton();
    updateHeader();
    layoutItems(false);
}

int Playlist::videoCount() const
{
    return int(std::count_if(items.begin(), items.end(), [](const Item* item) { return item->hasVideo(); }));
}

void Playlist::updateEditButton()
{
    if (editButton != nullptr) editButton->visible = videoCount() > 0;
}

void Playlist::updatePrompt()
{
    if (prompt == nullptr) return;
    if (videoCount() > 0) {
        prompt->visible = false;
        return;
    }
    prompt->visible = true;
    // Without this the placeholder tiles, added to the strip later, could cover the prompt.
    strip->moveChildToFront(prompt);
}

// Two videos of 400000 and 360000 ms give "2 Videos" and "12m 40s" after the title, with the edit
// button moved behind that text. Without videos the text is hidden and the button's place falls
// back to the end of the title.
void Playlist::updateHeader()
{
    if (kind != 1) return;
    if (info == nullptr) {
        info = addChild(Browse::makeTextBox(1000, OVL::book16, OVL::grey));
        info->useTextBounds(true);
    }
    int count = 0;
    long long total = 0;
    for (const Item* item : items) {
        if (!item->hasVideo()) continue;
        ++count;
        // A negative duration counts as 0, so it can't reduce the others' sum. The total is a long
        // long because several int durations could overflow an int.
        total += std::max(item->video->duration, 0);
    }
    const std::string runningTime = formatRunningTime(total);
    const float titleEnd = title->position.x + title->getWidth();
    if (count > 0) {
        info->visible = true;
        info->setText("  |  " + std::to_string(count) + " Video" + (count > 1 ? "s" : "") + "  |  " + runningTime + " ");
        info->doLayout();
        info->position = lm::Point(float(int(titleEnd)), title->position.y, 0.0f);
        if (editButton != nullptr) editButton->position.x = info->position.x + info->getWidth();
    } else {
        info->visible = false;
        if (editButton != nullptr) editButton->position.x = titleEnd;
    }
}

void Playlist::reset()
{
    // Scrolls to where the strip already is, just to apply the limits: the row may have fewer
    // tiles than when it was last scrolled.
    scrollRowTo(strip->position.x, false);
    updatePrompt();
    title->setCacheToTexture(true);
    title->doLayout();
}

void Playlist::leave()
{
    for (Item* item : items) item->unload();
    // Goes through the toggle instead of clearing the flag, so that the tiles and the button's
    // label change back too.
    if (editing) toggleEditing();
    title->setCacheToTexture(false);
    title->doLayout();
    visible = false;
}

// Needs the edit button, so it is for the two personal rows. The label and the loop read the old
// state, which is why the flag flips last.
void Playlist::toggleEditing()
{
    editButton->setText(editing ? "Edit" : "Done");
    for (Item* item : items) {
        if (editing) {
            item->leaveEditMode();
        } else {
            item->enterEditMode();
        }
    }
    editing = !editing;
}

// Ignores a tile that isn't in this row or has no video. The store is told first, because
// clearVideo() drops the pointer it needs, and the tile leaves items before it is deleted. With
// six tiles, removing the third leaves the last at x = 2040; the new placeholder starts at 2448
// and slides to 2040 as the gap closes.
void Playlist::removeItem(Item* item, bool fromStore)
{
    const auto found = std::find(items.begin(), items.end(), item);
    if (found == items.end() || !item->hasVideo()) return;
    if (fromStore && kind == 0) store_.removeRecentlyWatched(item->video);
    if (fromStore && kind == 1) store_.removeFavorite(item->video);
    item->clearVideo();
    items.erase(found);
    strip->removeChild(item, true);
    fillPlaceholders();
    layoutItems(true);
    updateEditButton();
    updateHeader();
}

// Collects the videos in tile order. Placeholders stand behind all videos, since setVideos() fills
// from the left and a removal keeps the order, so skipping them doesn't shift any index.
void Playlist::buildPlaybackList()
{
    std::vector<Video*> videos;
    for (const Item* item : items)
        if (item->hasVideo()) videos.push_back(item->video);
    playbackGroups = store_.groupsForVideos(videos);
}

void Playlist::play(Item* item)
{
    const auto found = std::find(items.begin(), items.end(), item);
    if (found == items.end()) return;
    buildPlaybackList();
    lm::Dictionary request;
    // Passes a pointer to the row's own list, which is why the list is a member: a local one would
    // be gone once this method returns.
    request.set("playlist", static_cast<void*>(&playbackGroups));
    // The tile's index serves as the group's index, which relies on the store giving one group per
    // video in the same order.
    request.set("group", int(found - items.begin()));
    request.set("playlistName", title->getText());
    lm::MessageCenter::broadcastMessage(OVL::playVideoMessage, this, request);
}

void Playlist::messageHandler(const std::string& message, const lm::Dictionary&, lm::Object* sender)
{
    if (!OVL::touchIsTap) return;
    if (message == lm::UI::UI_BUTTON_RELEASED_MESSAGE) {
        // editButton and prompt can be null, so a null sender must not be allowed to match them.
        if (sender != nullptr && sender == editButton) {
            toggleEditing();
        } else if (sender != nullptr && sender == prompt && kind == 1) {
            lm::MessageCenter::broadcastMessage(OVL::showSceneMessage, this, lm::Dictionary().set("scene", 3));
        }
    } else if (message == Item::removeMessage) {
        removeItem(static_cast<Item*>(sender), true);
    } else if (message == Item::playMessage) {
        play(static_cast<Item*>(sender));
    }
}

// Keeps the strip between its two ends: the first tile starts at maxOffset at most, and the last
// tile ends at the right screen edge. Six tiles on a screen 1024 wide allow x from 1024 - 2448 =
// -1424 to -5. The size() - 1 relies on the row having at least one tile.
void Playlist::scrollRowTo(float x, bool animated)
{
    float target = x;
    if (target > float(maxOffset)) {
        target = float(maxOffset);
    } else {
        const float lowest = float(int(float(OVL::screenWidth) - (float(items.size() - 1) * kCellWidth + kCellWidth)));
        target = std::max(target, lowest);
    }
    if (animated) {
        Browse::tweenPosition(*strip, lm::Point(target, strip->position.y, 0.0f), 0.5f);
    } else {
        strip->positionTween.stop(false);
        strip->position.x = target;
    }
}

void Playlist::showCaptions()
{
    for (Item* item : items) item->showCaption();
}

void Playlist::hideCaptions()
{
    for (Item* item : items) item->hideCaption();
}

// touchLast is the newest point applied and touchPrevious the one before it, so the final step is
// still known when the finger lifts. With touches at 500, 520 and 550 and a lift at 550, nothing
// is left to move and the fling is computed from 550 - 520 = 30.
void Playlist::eventHandler(lm::Event& event)
{
    const lm::Point& touch = event.globalPosition;
    if (event.type == lm::LM_TOUCH_BEGAN_EVERYWHERE_EVENT) {
        // The event arrives for touches anywhere, so the row takes up just those that begin inside
        // it.
        if (!pointInside(touch.x, touch.y, 0.0f, true)) return;
        strip->positionTween.stop(false);
        touchStart = touchPrevious = touchLast = touch;
        dragging = true;
        showCaptions();
    } else if (event.type == lm::LM_TOUCH_MOVED_EVERYWHERE_EVENT) {
        touchPrevious = touchLast;
        if (!dragging) return;
        float dx = touch.x - touchPrevious.x;
        const float stripWidth = float(items.size()) * kCellWidth;
        // Past either end the strip follows at half speed; the scroll at the end of the touch
        // brings it back within its limits.
        if (strip->position.x > 0.0f || strip->position.x + stripWidth < float(OVL::screenWidth)) dx /= 2.0f;
        strip->position.x += dx;
        touchLast = touch;
    } else if (event.type == lm::LM_TOUCH_ENDED_EVERYWHERE_EVENT) {
        if (dragging) {
            // The last move is applied once: what lies beyond it, then the fling of the last step.
            strip->position.x += touch.x - touchLast.x;
            const float dx = touch.x - touchPrevious.x;
            scrollRowTo(strip->position.x + Browse::flingDistance(dx, kRowFlingMaxMove, kRowFlingCap), true);
        }
        // Runs even when no drag is active, because the scene may have ended the drag for a
        // vertical scroll after the captions came up.
        hideCaptions();
        dragging = false;
    }
}

// With the strip at x = -500 on a screen 1024 wide, tile 0 ends at -92 and is unloaded, tiles 1 to
// 3 are loaded, and tile 4 starts at 1132 and is unloaded. A tile that is still sliding to its
// place keeps its image until the slide is over.
void Playlist::update()
{
    for (Item* item : items) {
        const float left = item->position.x + strip->position.x;
        const float right = left + kCellWidth;
        if (right < 0.0f || left > float(OVL::screenWidth)) {
            if (!item->positionTween.isRunning()) item->unload();
        } else {
            item->load();
        }
    }
}

}  // namespace OVL::Featured
