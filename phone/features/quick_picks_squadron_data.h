#pragma once

#include <array>
#include <vector>

#include "platform/sprite/timing_mode.h"
#include "platform/ui/geometry.h"

namespace ovl {

// One step of an opacity or scale sequence: the value reached after
// `duration` seconds from the previous step.
struct OVLSquadronKeyFrame {
    float value = 0;
    double duration = 0;
    sprite::TimingMode timingMode = sprite::TimingMode::Linear;
};

// The flight of one squadron node: from the start along one cubic Bézier
// segment to the curve's end, then straight to the final point, with its
// opacity and scale sequences beside it.
struct OVLSquadronAnimationParameters {
    const char* name = "";
    ui::Point startPoint, curveEndPoint, finalPoint, controlPoint1, controlPoint2;
    std::vector<OVLSquadronKeyFrame> alphaKeyFrames;
    std::vector<OVLSquadronKeyFrame> scaleKeyFrames;
    double delay = 0;
    double pathDuration = 0;
    double finalMoveDuration = 0;
    sprite::TimingMode pathTimingMode = sprite::TimingMode::EaseIn;
};

// The two squadrons' tables, built once.
class OVLSquadronAnimationData {
public:
    static constexpr float shortScreenInitialSquadronOffset() { return 15; }
    static constexpr float shortScreenSecondSquadronOffset() { return 34; }
    static const std::array<OVLSquadronAnimationParameters, 5>& initialSquadronParametersArray();
    static const std::array<OVLSquadronAnimationParameters, 5>& squadronParametersArray();
};

}  // namespace ovl
