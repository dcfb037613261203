#pragma once

#include <string>
#include <vector>

#include "lmcode/source/object.h"
#include "lmcode/source/point.h"
#include "lmcode/source/rect.h"

namespace OVL::LiveLayer {

class InfoPopup;
class Item;

// The Explore view's popup, made by the view and drawn by the scene above everything.
extern InfoPopup* exploreInfoPopup;

// The Explore view: the bubbles of every show that matches a chosen topic
// float here. One is selected (full size with its details); the view pans
// it to (275, 500) on the screen and the others swarm round it; every few
// seconds a nearby bubble is titled on its own. Tapping the selected bubble
// plays the lineup built from it. Bubbles fade under the heads-up display
// and the topic list. The scene places the view at the window's centre, the
// origin of its bubbles' coordinates; it lists the bubbles without owning them.
class FreeArrangeView : public lm::Object {
public:
    FreeArrangeView();

    void update() override;
    void eventHandler(lm::Event& event) override;
    void messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object* sender) override;

    // The bubble's position, a window position, is mapped into the view and kept near the screen.
    void addItem(Item* item);
    void addItems(const std::vector<Item*>& list);
    // Empties the view's lists (the bubbles stay children) and adds these.
    void setItems(const std::vector<Item*>& list);
    // Gives the bubble back with its window position; the selected one leaves no selection.
    void removeItem(Item* item);
    void removeAllItems();
    // Selects a bubble the view holds; the selected bubble showing its details plays the lineup instead.
    void selectItem(Item* item);
    void activate();
    void deactivate();
    void clearVisited();
    void setHudRect(float x, float y, float w, float h);
    void setListRect(float x, float y, float w, float h);
    void panTo(float x, float y);
    // The nearest bubble farther than 200 points from the selected one, not titled yet, is titled.
    void advance();
    void hideInfoPopup();
    void placeInfoPopup();

    Item* selectedItem() const { return selected; }
    const std::vector<Item*>& items() const { return items_; }
    const std::vector<Item*>& lineupOrder() const { return lineupOrder_; }
    const std::vector<Item*>& visited() const { return visited_; }
    bool hasItems() const { return !items_.empty(); }
    bool isActive() const { return active; }
    const lm::Rect& hudRect() const { return hudRect_; }
    const lm::Rect& listRect() const { return listRect_; }
    // Clips of the bubbles' shows, and their running time in milliseconds.
    int totalVideos() const;
    int totalRunningTime() const;

    static constexpr float kPanDuration = 0.85f;
    static constexpr float kAnchorX = 275.0f;
    static constexpr float kAnchorY = 500.0f;

private:
    void rebuildLineupOrder();
    void applyForces();

    float viewWidth;
    bool active = false;
    lm::Rect hudRect_;
    lm::Rect listRect_;
    std::vector<Item*> items_;
    Item* selected = nullptr;
    lm::Point selectedTarget;
    float lastAdvanceTime = 0;
    std::vector<Item*> visited_;
    std::vector<Item*> lineupOrder_;
    bool dragging = false;
    lm::Point lastTouch;
};

}  // namespace OVL::LiveLayer
