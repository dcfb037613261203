/*
 * Stacks the rows in one tall object and scrolls it vertically behind the title. The personal rows
 * are refilled from the store at each entry, before the transition starts, while the named rows
 * are filled once at construction. Rows receive the same touches as the scene: the scene decides
 * per touch whether it is a vertical scroll and, if so, ends the rows' own drag. Each frame
 * update() hides rows outside the screen and fades those near its lower edge.
 */
#include "tablet/browse/featured_scene.h"

#include <algorithm>
#include <cmath>

#include "lmcode/source/event.h"
#include "lmcode/source/rect_shape.h"
#include "lmcode/source/resource_store.h"
#include "lmcode/source/text_box.h"
#include "tablet/browse/browse_parts.h"
#include "tablet/browse/featured_playlist.h"
#include "tablet/browse/fling.h"
#include "tablet/core/bundle_path.h"
#include "tablet/data/globals.h"
#include "tablet/data/store.h"

namespace OVL::Featured {

namespace {

constexpr float kBottomInset = 77.0f;
constexpr float kFlingCap = 2500.0f;
constexpr float kLockDistance = 2.0f * OVL::tapDistance;

// Works on its own copy, so the caller's list keeps its order.
std::vector<Video*> newestFirst(std::vector<Video*> videos)
{
    std::reverse(videos.begin(), videos.end());
    return videos;
}

}  // namespace

Scene::Scene(Data::Store& store) : contentTop(OVL::menuTop + 5), store_(store)
{
    lm::Texture* backdrop = lm::getTexture(lm::FilePath(bundlePath("images/4_Watch/watchchannels_bggradient.png")), 0);
    topGradient->placeTexture(backdrop, lm::LM_TEX_FIT_NONE, lm::LM_ALIGN_TOP_LEFT);
    topGradient->addEvent(lm::LM_TOUCH_BEGAN_INSIDE_EVENT, this);
    setTitle("Watch our videos");
    viewport = addChild(new lm::Object());
    makePlaylists();
    // The gradient and then the title go in front of the viewport, so the rows pass beneath them
    // when scrolled.
    moveChildToFront(topGradient);
    moveChildToFront(titleText);
    addEvent(lm::LM_TOUCH_BEGAN_EVERYWHERE_EVENT);
    addEvent(lm::LM_TOUCH_MOVED_EVERYWHERE_EVENT);
    addEvent(lm::LM_TOUCH_ENDED_EVERYWHERE_EVENT);
}

Scene::~Scene() = default;

// The order of rows matters elsewhere: the two personal rows come first, so rows[2] is the store's
// first playlist, where applyPendingScroll() goes.
void Scene::makePlaylists()
{
    rowStack = new lm::Object();
    recentlyWatchedRow = new Playlist("Recently Watched", 0, store_);
    recentlyWatchedRow->setIcon("images/4_Watch/recently-watched_circle.png");
    recentlyWatchedRow->setPrompt("images/4_Watch/recently-watched_prompt.png");
    rows.push_back(recentlyWatchedRow);
    favoritesRow = new Playlist("Favorites", 1, store_);
    favoritesRow->setIcon("images/4_Watch/favorites_star.png");
    favoritesRow->setPrompt("images/4_Watch/favorites_prompt.png");
    rows.push_back(favoritesRow);
    for (const Data::Playlist& playlist : store_.playlists()) {
        auto* row = new Playlist(playlist.name, 2, store_);
        row->setVideos(playlist.videos);
        rows.push_back(row);
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Each row is placed by its own height times its index, so the spacing is even just as
        // long as all rows are equally high.
        rows[i]->position = lm::Point(0.0f, float(i) * (rows[i]->getHeight() + float(rowSpacing)), 0.0f);
        rowStack->addChild(rows[i]);
    }
    viewport->addChild(rowStack);
    rowStack->position.y = float(contentTop);
}

// The videos go in before reset(), which sets the scroll limits and the prompt from the tiles
// present.
void Scene::transitionIn(int direction)
{
    recentlyWatchedRow->setVideos(newestFirst(store_.recentlyWatchedVideos()));
    favoritesRow->setVideos(newestFirst(store_.favoriteVideos()));
    for (Playlist* row : rows) row->reset();
    OVL::Scene::transitionIn(direction);
}

void Scene::transitionOut(int direction)
{
    OVL::Scene::transitionOut(direction);
    for (Playlist* row : rows) row->leave();
}

void Scene::messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object* sender)
{
    // The scroll waits until the scene has come in, so the viewer sees it move.
    if (message == OVL::sceneTransitionInFinishedMessage) {
        applyPendingScroll();
    } else if (message == OVL::sceneTransitionOutFinishedMessage) {
        visible = false;
    } else {
        OVL::Scene::messageHandler(message, dictionary, sender);
    }
}

// A row at y in the stack reaches the top when the stack is at contentTop - y. A request for the
// favourites goes first and also uses up the first-entry scroll, so that one can't override it
// later. Other entries keep the scroll position as it was.
void Scene::applyPendingScroll()
{
    if (OVL::showFavoritesOnEntry) {
        scrollTo(float(contentTop) - favoritesRow->position.y, true);
        OVL::showFavoritesOnEntry = false;
        firstEntry = false;
    } else if (firstEntry) {
        if (rows.size() > 2) scrollTo(float(contentTop) - rows[2]->position.y, true);
        firstEntry = false;
    }
}

// Limits the stack so that the first row doesn't drop below contentTop and the last row ends
// kBottomInset above the screen's edge. On a screen 768 high, a last row at 1500 and 240 high
// gives 768 - 77 - 1500 - 240 = -1049 as the lowest y.
void Scene::scrollTo(float y, bool animated)
{
    const Playlist* last = rows.back();
    const float lowest = float(int(float(OVL::screenHeight) - kBottomInset - last->position.y - last->getScaledHeight()));
    float target = y;
    if (target > float(contentTop)) {
        target = float(contentTop);
    } else if (target < lowest) {
        target = lowest;
    }
    if (animated) {
        Browse::tweenPosition(*rowStack, lm::Point(rowStack->position.x, target, 0.0f), 0.5f);
    } else {
        rowStack->positionTween.stop(false);
        rowStack->position.y = target;
    }
}

void Scene::setRowsDraggable(bool on)
{
    for (Playlist* row : rows) row->setDragging(on);
}

// dragLock is 0 while undecided, 1 for sideways and 2 for vertical, and holds until the next touch
// begins. Sideways is tested first, so a diagonal move beyond both limits belongs to the row.
void Scene::eventHandler(lm::Event& event)
{
    const lm::Point& touch = event.globalPosition;
    if (event.type == lm::LM_TOUCH_BEGAN_EVERYWHERE_EVENT) {
        rowStack->positionTween.stop(false);
        touchStart = touchPrevious = touchLast = touch;
        dragLock = 0;
        dragging = false;
    } else if (event.type == lm::LM_TOUCH_MOVED_EVERYWHERE_EVENT) {
        touchPrevious = touchLast;
        if (dragLock == 0) {
            if (std::fabs(touchStart.x - touch.x) > kLockDistance) {
                dragLock = 1;
                dragging = false;
            } else if (std::fabs(touchStart.y - touch.y) > kLockDistance) {
                dragLock = 2;
                // Ends the drag a row began with this touch; otherwise the strip would move
                // sideways during the vertical scroll and fling at its end.
                setRowsDraggable(false);
                dragging = true;
            }
        }
        if (dragging) {
            // touchLast stays at the starting point until the lock, so the first step covers the
            // whole way so far: a lock 25 points down moves the stack by 25 at once.
            float dy = touch.y - touchLast.y;
            const bool pastTop = rowStack->position.y > float(contentTop);
            const bool pastEnd = rowStack->position.y + rows.back()->position.y + 280.0f < float(OVL::screenHeight);
            if (pastTop || pastEnd) dy /= 3.0f;
            rowStack->position.y += dy;
            touchLast = touch;
        }
    } else if (event.type == lm::LM_TOUCH_ENDED_EVERYWHERE_EVENT) {
        if (dragging) {
            // Applies what the last move left over, then adds the fling; scrollTo() pulls the
            // result back within the limits.
            rowStack->position.y += touch.y - touchLast.y;
            const float v = touch.y - touchPrevious.y;
            scrollTo(rowStack->position.y + Browse::flingDistance(v, OVL::flingMaximum, kFlingCap), true);
        }
        dragging = false;
    }
}

void Scene::update()
{
    for (Playlist* row : rows) {
        const float top = row->position.y + rowStack->position.y;
        const float bottom = top + row->getScaledHeight();
        row->visible = !(top > float(OVL::screenHeight) || bottom < 0.0f);
        if (!row->visible) continue;
        const float h = row->getHeight();
        const float middle = float(OVL::screenHeight) - (top + h / 2);
        // t is 0 when the row's middle is h + 25 above the lower screen edge and 1 when it is on
        // that edge. With h = 240 and a minRowAlpha of 0.5, a middle 132.5 above the edge gives t
        // = 0.5 and an alpha of 0.75. The clamp keeps rows higher up fully opaque.
        const float t = (middle - (h + 25.0f)) / -(h + 25.0f);
        row->alpha = std::clamp(1.0f + (minRowAlpha - 1.0f) * t, minRowAlpha, 1.0f);
    }
}

}  // namespace OVL::Featured
