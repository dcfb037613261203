/*
 * Pure arithmetic for a carousel of cards, with no state kept between calls. A card's sideways
 * distance becomes its depth look, a proposed scroll offset becomes one that centres a card, an
 * upward push becomes a fade and shrink, and an image count becomes places for the pictures beside
 * the central one.
 */
#include "phone/features/quick_picks_carousel_geometry.h"

#include <cmath>
#include <limits>

#include "services/data/range_mapping.h"

namespace ovl {

OVLQuickPicksCardDepth ovlQuickPicksCardDepth(double dx)
{
    OVLQuickPicksCardDepth depth;
    // Distances saturate at 90 points on either side, so n runs from 0 to 1 and the sign is lost:
    // dx = -45 gives n = 0.5, offsetY 8 and alpha 0.5.
    const float n = std::fabs(mapRangeClamped(static_cast<float>(dx), -90, 90, -1, 1));
    depth.scale = mapRange(n, 0, 1, 1, 1.311694f);
    depth.offsetY = 16.0 * (1 - n);
    depth.offsetZ = -194.3662 * n;
    depth.mixedUIAlpha = 1 - n;
    depth.allowVerticalScrolling = std::fabs(dx) < 5;
    depth.transform = ui::Transform3D::translation(0, 0, depth.offsetZ)
                          .concat(ui::Transform3D::translation(0, depth.offsetY, 0))
                          .concat(ui::Transform3D::scale(depth.scale, depth.scale, 1));
    return depth;
}

ui::Transform3D ovlQuickPicksCarouselPerspective()
{
    ui::Transform3D perspective;
    perspective.m[11] = kOVLQuickPicksPerspective;
    return perspective;
}

double ovlQuickPicksSnappedOffsetX(double proposedX, double boundsWidth, const std::vector<double>& cardCentresX)
{
    // With proposedX 100, width 320 and centres 160 and 460, the middle is 260, the card at 160
    // wins and the result is 0.
    const double centre = proposedX + boundsWidth * 0.5;
    std::optional<double> nearest;
    double distance = std::numeric_limits<double>::max();
    for (double x : cardCentresX)
        if (std::fabs(x - centre) < distance) {
            distance = std::fabs(x - centre);
            nearest = x;
        }
    return nearest ? proposedX + (*nearest - centre) : proposedX;
}

std::optional<OVLQuickPicksCardPushLook> ovlQuickPicksCardPushLook(double y)
{
    if (y < 0) return std::nullopt;
    const auto v = static_cast<float>(y);
    OVLQuickPicksCardPushLook look;
    look.mixedUIAlpha = 1 - mapRangeClamped(v, 0, 1, 0, 1);
    look.pushHintAlpha = mapRangeClamped(v, 1, 90, 0, 1);
    look.topImageAlpha = 1 - mapRangeClamped(v, 50, 80, 0, 1);
    // Both ramps give 0.36 at v = 40, so the picture shrinks without a jump.
    const float k = v > 40 ? mapRangeClamped(v, 40, 80, 0.36f, 0.6f) : mapRangeClamped(v, 1, 40, 0, 0.36f);
    look.topImageScale = 1 - k;
    if (y > 60) look.pushHintShiftY += y - 60;
    // Cancels further growth past 80, which holds the shift at 20: y = 100 gives 40 - 20.
    if (y > 80) look.pushHintShiftY -= y - 80;
    if (y > 80) {
        look.topImageAlpha = 0;
        look.pushHintAlpha = 1 - mapRangeClamped(v - 80, 0, 25, 0, 1);
    }
    look.shouldPop = y >= 75;
    return look;
}

std::vector<OVLQuickPicksFakeImagePlacement> ovlQuickPicksFakeImagePlacements(std::size_t imageCount, std::size_t centralIndex)
{
    std::vector<OVLQuickPicksFakeImagePlacement> placements;
    // Adding to k, not subtracting from the unsigned count, keeps zero images from wrapping round.
    for (std::size_t k = 0; k + 1 < imageCount; ++k) {
        // Steps over the central image: three images around index 1 give image 0 at -189 and image
        // 2 at +189.
        const std::size_t j = k < centralIndex ? k : k + 1;
        placements.push_back({j, (static_cast<double>(j) - static_cast<double>(centralIndex)) * kOVLQuickPicksFakeImageSpacing});
    }
    return placements;
}

}  // namespace ovl
