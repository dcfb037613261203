#pragma once

#include "platform/ui/gesture_recognizer.h"

namespace ui {

// Recognizes `numberOfTapsRequired` taps in a row: each tap lifts within
// kMaximumTapDuration of touching down and moves less than kAllowableMovement;
// the next one starts within kMaximumTapInterval of the previous lift.
class TapGestureRecognizer : public GestureRecognizer {
public:
    static constexpr double kAllowableMovement = 10;
    static constexpr double kMaximumTapDuration = 0.75;
    static constexpr double kMaximumTapInterval = 0.35;

    explicit TapGestureRecognizer(int numberOfTapsRequired = 1) : numberOfTapsRequired(numberOfTapsRequired) {}

    int numberOfTapsRequired;

protected:
    void touchesBegan(const TouchEvent& event) override;
    void touchesMoved(const TouchEvent& event) override;
    void touchesEnded(const TouchEvent& event) override;
    void resetGesture() override;

private:
    void failAfter(double seconds);

    int taps_ = 0;
    Point start_;
};

}  // namespace ui
