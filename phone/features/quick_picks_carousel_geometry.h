#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "platform/ui/geometry.h"

namespace ovl {

// How a carousel card looks at a horizontal distance dx from the centre of
// the visible area: scaled up and pushed back in depth (the collection view's
// perspective, m34 = -0.003, makes it look smaller), lowered 16 points at
// the centre, its controls faded with distance.
struct OVLQuickPicksCardDepth {
    float scale = 1;
    double offsetY = 0;
    double offsetZ = 0;
    float mixedUIAlpha = 1;
    bool allowVerticalScrolling = false;
    ui::Transform3D transform;
};
OVLQuickPicksCardDepth ovlQuickPicksCardDepth(double dx);

inline constexpr double kOVLQuickPicksPerspective = -0.003;
// The collection view's sublayer transform: identity with m34 = -0.003.
ui::Transform3D ovlQuickPicksCarouselPerspective();

// The x offset a drag that would end at `proposedX` snaps to: the card whose
// centre is nearest the middle comes to the middle (the first on a tie);
// nothing to snap to keeps the proposal.
double ovlQuickPicksSnappedOffsetX(double proposedX, double boundsWidth, const std::vector<double>& cardCentresX);

// The card's own look while its content is pushed up by y points (y < 0, a
// pull, changes nothing: no value).
struct OVLQuickPicksCardPushLook {
    float mixedUIAlpha = 1;
    float pushHintAlpha = 0;
    float topImageAlpha = 1;
    float topImageScale = 1;
    double pushHintShiftY = 0;  // added to the hint's original centre y
    bool shouldPop = false;
};
std::optional<OVLQuickPicksCardPushLook> ovlQuickPicksCardPushLook(double y);

inline constexpr double kOVLQuickPicksFakeImageSpacing = 189;
// The stand-in image views of the fake carousel: view k shows image
// `imageIndex` at `offsetX` from the central card's image.
struct OVLQuickPicksFakeImagePlacement {
    std::size_t imageIndex = 0;
    double offsetX = 0;
};
std::vector<OVLQuickPicksFakeImagePlacement> ovlQuickPicksFakeImagePlacements(std::size_t imageCount, std::size_t centralIndex);

}  // namespace ovl
