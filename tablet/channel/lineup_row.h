#pragma once

#include <string>

#include "lmcode/source/button.h"

namespace lm {
class RectShape;
class TextBox;
}  // namespace lm

namespace OVL::LiveLayer {
class Item;
}

namespace OVL::LiveLayer::LineupView {

extern const std::string lineupItemReleasedMessage;       // "LIVE_LAYER_LINEUP_ITEM_RELEASED_MESSAGE"
extern const std::string lineupItemInfoToggledOnMessage;  // "LIVE_LAYER_LINEUP_ITEM_INFO_TOGGLED_ON_MESSAGE"
extern const std::string lineupItemInfoToggledOffMessage; // "LIVE_LAYER_LINEUP_ITEM_INFO_TOGGLED_OFF_MESSAGE"

// The scale of a collapsed row.
inline constexpr float lineupItemMinScale = 0.4f;

// One row of the lineup: a show bubble left of the row's origin and, to its
// right, the title, an info button and the videos line, with the row's
// place ("START WITH" for the first, "#n IN YOUR LINEUP" and a large number
// for the others). The lineup view tells it how far it is expanded (0.4 to
// 1). An invisible background covers its parts, so a tap anywhere on it
// counts. It borrows its bubble.
class Item : public lm::UI::Button {
public:
    explicit Item(int index);
    ~Item() override;

    void update() override;
    void messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object* sender) override;
    void updateState() override {}

    // Takes the bubble, whose position is already in the row's space, and glides it into place over 1 s.
    void attachBubble(LiveLayer::Item* item);
    void detachBubble();
    void showRow();
    void hideRow();
    void setExpansion(float e);
    float expansion() const { return expansion_; }
    int index() const { return index_; }
    LiveLayer::Item* bubble() const { return bubble_; }
    lm::UI::Button* infoButton() const { return infoButton_; }
    lm::Point infoButtonPosition() const;
    bool isPlaced() const { return placed; }
    bool isShown() const { return shown; }

    lm::Object* panel = nullptr;
    lm::TextBox* titleText = nullptr;
    lm::TextBox* subtitle = nullptr;
    lm::TextBox* numberText = nullptr;
    lm::TextBox* rankText = nullptr;
    lm::TextBox* startText = nullptr;
    lm::RectShape* rule = nullptr;

private:
    void buildTexts();

    float expansion_ = 1.0f;
    bool shown = false;
    LiveLayer::Item* bubble_ = nullptr;
    bool placed = false;
    int index_;
    lm::UI::Button* infoButton_ = nullptr;
};

}  // namespace OVL::LiveLayer::LineupView
