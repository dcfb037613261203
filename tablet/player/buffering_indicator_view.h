#pragma once

#include <memory>

#include "platform/ui/activity_indicator_view.h"

namespace OVL {

// A large white spinner on a dark rounded plate 10 points wider on every
// side, hidden when made, its spinner already turning: a caller places it
// and shows it while a video buffers.
class OVLBufferingIndicatorView : public ui::View {
public:
    static constexpr double kPlateMargin = 10;
    static constexpr double kPlateCornerRadius = 5;
    static constexpr double kPlateAlpha = 0.5;

    static std::shared_ptr<OVLBufferingIndicatorView> make();

    std::shared_ptr<ui::ActivityIndicatorView> spinner() const { return spinner_.lock(); }
    std::shared_ptr<ui::View> plate() const { return plate_.lock(); }

private:
    void build();

    std::weak_ptr<ui::ActivityIndicatorView> spinner_;
    std::weak_ptr<ui::View> plate_;
};

}  // namespace OVL
