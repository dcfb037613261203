#pragma once

#include "platform/ui/gesture_recognizer.h"

namespace ui {

// Two fingers: the scale is their distance over the distance when the
// second touched down; begins once it has changed by kMinimumScaleChange.
class PinchGestureRecognizer : public GestureRecognizer {
public:
    static constexpr double kMinimumScaleChange = 0.05;

    double scale() const { return scale_; }
    void setScale(double scale);
    // Change of scale per second over the last move.
    double velocity() const { return velocity_; }

protected:
    void touchesBegan(const TouchEvent& event) override;
    void touchesMoved(const TouchEvent& event) override;
    void touchesEnded(const TouchEvent& event) override;
    void resetGesture() override;

private:
    double distance() const;

    double startDistance_ = 0;
    double base_ = 1;
    double scale_ = 1;
    double velocity_ = 0;
    double lastTime_ = 0;
};

}  // namespace ui
