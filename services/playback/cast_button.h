#pragma once

#include <vector>

#include "platform/ui/button.h"

namespace ovl {

// The cast button of the player's control bar: mirrors the cast
// controller's status. 0 hidden; 1 "cast_off"; 2 the connecting animation
// (four frames over 2 s, again and again); 3 "cast_on"; always in the
// cast button colour.
class OVLCastButton : public ui::Button {
public:
    static constexpr double kConnectingAnimationDuration = 2.0;

    OVLCastButton();
    explicit OVLCastButton(const ui::Rect& frame);

    unsigned status() const { return status_; }
    void setStatus(unsigned status);
    const ui::ImageRef& castOff() const { return castOff_; }
    const ui::ImageRef& castOn() const { return castOn_; }
    const std::vector<ui::ImageRef>& castConnecting() const { return castConnecting_; }

private:
    void configure();
    void tintWithCastButtonColor();

    unsigned status_ = 0;
    ui::ImageRef castOff_;
    ui::ImageRef castOn_;
    std::vector<ui::ImageRef> castConnecting_;
};

}  // namespace ovl
