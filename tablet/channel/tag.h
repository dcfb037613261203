#pragma once

#include <string>

#include "lmcode/source/color.h"
#include "lmcode/source/object.h"

namespace lm {
class RectShape;
class TextBox;
}  // namespace lm

namespace OVL::LiveLayer {

// 0 in the topic list, 1 free in the scene, 2 chosen and removable (the
// heads-up display while exploring), 3 chosen and locked (while the lineup shows).
enum TagState { kInListTag = 0, kFreeTag = 1, kChosenTag = 2, kLockedTag = 3 };

extern const std::string tagPressedMessage;   // "LIVE_LAYER_TAG_PRESSED" {"touchPos"}
extern const std::string tagDraggedMessage;   // "LIVE_LAYER_TAG_DRAGGED" {"touchPos"}
extern const std::string tagReleasedMessage;  // "LIVE_LAYER_TAG_RELEASED" {"touchPos"}, the frame after the touch ended

// One topic: its name in capitals, pressed and dragged; a close mark while chosen.
class Tag : public lm::Object {
public:
    explicit Tag(const std::string& topic);

    void update() override;
    void eventHandler(lm::Event& event) override;
    void messageHandler(const std::string&, const lm::Dictionary&, lm::Object*) override {}

    void setState(int newState);
    int state() const { return state_; }
    void setColor(const lm::Color& newColor);
    const lm::Color& color() const { return color_; }
    const std::string& name() const { return topic; }
    float labelX() const;
    float height() const;

    lm::TextBox* label = nullptr;
    lm::RectShape* labelBackground = nullptr;
    lm::RectShape* closeIcon = nullptr;
    lm::RectShape* touchFrame = nullptr;

private:
    void layout();
    void showPressed(bool pressed);

    bool releasePending = false;
    lm::Color color_{0, 0, 0, 0};
    std::string topic;
    int state_ = -1;
    bool dragging = false;
    lm::Point touchPoint;
};

}  // namespace OVL::LiveLayer
