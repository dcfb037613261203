#pragma once

#include <memory>
#include <string>
#include <vector>

#include "lmcode/source/object.h"
#include "lmcode/source/point.h"

class Show;

namespace lm {
class GeometryMask;
class RectShape;
}  // namespace lm

namespace OVL::LiveLayer {
class Item;
class InfoPopup;

// The lineup's popup, made by the lineup view and drawn by the scene above everything.
extern InfoPopup* lineupInfoPopup;
}  // namespace OVL::LiveLayer

namespace OVL::LiveLayer::LineupView {

class Item;

// The matched shows as a vertical list of rows right of x 526: the row on
// the focus line (y 275) is expanded and selected, the others shrink to
// 40 %. The list drags from anywhere on the screen, flings, and always
// rests with a row on the focus line; the first row stays pinned at the top
// when the list is scrolled up. Tapping the selected row's bubble plays the
// lineup from it. It borrows the bubbles and owns the rows.
class View : public lm::Object {
public:
    View();
    ~View() override;

    void update() override;
    void eventHandler(lm::Event& event) override;
    void messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object* sender) override;

    // The bubbles in lineup order, their positions in window coordinates.
    void setItems(const std::vector<LiveLayer::Item*>& bubbles);
    // Gives every bubble back with its window position and deletes the rows.
    void clearItems();
    std::vector<LiveLayer::Item*> items() const { return bubbles_; }
    void snapTo(float y, bool animated);
    void scrollToIndex(int index, bool animated);
    void hideInfo();
    void placeInfoPopup(const Show& show);
    void layoutRows();

    const std::vector<Item*>& rows() const { return rows_; }
    Item* selectedRow() const { return selected; }
    Item* pinnedRow() const { return pinned; }
    lm::Object* container() const { return container_; }
    lm::Object* header() const { return header_; }
    lm::RectShape* maskShape() const;

    static constexpr float kHeaderY = 65;
    static constexpr float kListX = 526;
    static constexpr float kFocusY = 275;
    static constexpr float kRowPitch = 110;

private:
    void playLineup();

    std::vector<LiveLayer::Item*> bubbles_;
    lm::Object* container_ = nullptr;
    std::unique_ptr<lm::GeometryMask> mask;
    std::vector<Item*> rows_;
    Item* selected = nullptr;
    lm::Object* header_ = nullptr;
    Item* pinned = nullptr;
    bool dragging = false;
    lm::Point startPoint;
    lm::Point previousPoint;
    lm::Point lastPoint;
};

}  // namespace OVL::LiveLayer::LineupView
