#pragma once

#include "platform/ui/control.h"

namespace ui {

// An on/off switch: a tap flips it and sends value changed.
class Switch : public Control {
public:
    bool isOn() const { return on_; }
    // Animated: the knob slides over 0.25 s.
    void setOn(bool on, bool animated = false);
    std::optional<Color> onTintColor;

    Size intrinsicContentSize() const override { return {51, 31}; }
    void draw(cairo_t* cr, const Rect& bounds) override;

protected:
    bool drawsOverTime() const override;
    void endTracking(Point point, bool inside) override;

private:
    bool on_ = false;
    double knob_ = 0;  // 0 off, 1 on; what is drawn
    double knobFrom_ = 0;
    double knobStart_ = -1;
};

}  // namespace ui
