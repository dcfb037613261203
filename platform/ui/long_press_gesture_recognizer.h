#pragma once

#include "platform/ui/gesture_recognizer.h"

namespace ui {

// Begins once a touch has stayed down `minimumPressDuration` seconds within
// `allowableMovement` points; then follows the finger (Changed) until lifted.
class LongPressGestureRecognizer : public GestureRecognizer {
public:
    double minimumPressDuration = 0.5;
    double allowableMovement = 10;

protected:
    void touchesBegan(const TouchEvent& event) override;
    void touchesMoved(const TouchEvent& event) override;
    void touchesEnded(const TouchEvent& event) override;
    void touchesCancelled(const TouchEvent& event) override;

private:
    Point start_;
};

}  // namespace ui
