#pragma once

#include <vector>

#include "lmcode/source/object.h"
#include "lmcode/source/point.h"

namespace OVL::ShowScroller {

class Item;

// The vertical focus scroller of show and series tiles: the tile on the
// focus line (y 266 in the parent) stands at full size, those above shrink
// to 45 % within 98.1 points and those below within 436, all fading with
// their size. A drag moves the list (at a quarter past its end), a release
// snaps a tile onto the line and a fling moves up to 20 tiles. A tap on the
// focused tile asks the main view for its show page; a tap on another tile
// brings it to the line. Only tiles on screen hold pictures, loaded while
// the list is not animating.
class Scroller : public lm::Object {
public:
    Scroller();

    void update() override;
    void eventHandler(lm::Event& event) override;
    void messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object* sender) override;

    void addItem(Item* item);
    void clear();
    void sortByTitle();
    void scrollToIndex(int index, bool animated);
    void snapToNearest();
    Item* focusedItem() const;

    int focusY;
    std::vector<Item*> items;
    int currentIndex = -1;
    lm::Point touchPrevious;
    lm::Point touchLast;
};

// Tiles to move for a fling whose last step was v: (|v| clamped to 10…350
// − 10) / 340 × 20, truncated, with the sign of v; 0 for |v| ≤ 10.
int flingTiles(float v);

}  // namespace OVL::ShowScroller
