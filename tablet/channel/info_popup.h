#pragma once

#include <string>

#include "lmcode/source/object.h"

class Show;

namespace lm {
class RectShape;
class TextBox;
}  // namespace lm

namespace OVL::LiveLayer {

// The speech bubble with a show's title, its videos and running time and its
// description, on a frame whose middle stretches with the text. Kind 0 is
// the Explore view's (pointing down at the right), kind 1 the lineup's
// (pointing right). Its owner fills, shows and places it; a touch that
// begins on it goes no further.
class InfoPopup : public lm::Object {
public:
    explicit InfoPopup(int kind);

    void messageHandler(const std::string&, const lm::Dictionary&, lm::Object*) override {}
    void setShow(const Show& show);

    int kind() const { return kind_; }
    float width() const { return float(width_); }
    // The bottom of the frame, in the popup's space.
    float frameBottom() const;

    lm::TextBox* title = nullptr;
    lm::TextBox* subtitle = nullptr;
    lm::TextBox* description = nullptr;
    lm::RectShape* rule = nullptr;
    lm::RectShape* top = nullptr;
    lm::RectShape* middle = nullptr;
    lm::RectShape* bottom = nullptr;
    lm::RectShape* secondMiddle = nullptr;
    lm::RectShape* arrow = nullptr;

private:
    void layoutFrame();

    int kind_;
    int width_;
};

}  // namespace OVL::LiveLayer
