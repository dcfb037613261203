#pragma once

#include "platform/ui/view.h"

namespace ovl {

// A view whose subviews take touches even where they stick out of its
// bounds (unless it clips, is hidden or fully transparent).
class OVLTouchPassthroughView : public ui::View {
public:
    std::shared_ptr<ui::View> hitTest(ui::Point point, const ui::TouchEvent* event) override;
};

}  // namespace ovl
