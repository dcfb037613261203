/*
 * Works out how a fake carousel looks while it is pulled and how it returns. The look and hint
 * functions depend only on the pull distance and the positions passed in, whereas the return
 * counts its ticks and needs a restart before each new run.
 */
#include "phone/features/quick_picks_pull.h"

#include <algorithm>
#include <cmath>

#include "services/data/range_mapping.h"

namespace ovl {

namespace {

double clamped(double v, double a, double b, double c, double d)
{
    return mapRangeClamped(static_cast<float>(v), static_cast<float>(a), static_cast<float>(b), static_cast<float>(c),
                           static_cast<float>(d));
}
double unclamped(double v, double a, double b, double c, double d)
{
    return mapRange(static_cast<float>(v), static_cast<float>(a), static_cast<float>(b), static_cast<float>(c), static_cast<float>(d));
}

}  // namespace

std::vector<double> ovlQuickPicksFannedPositions(double width, std::size_t imageCount)
{
    const double left = 20, inner = width - 40;
    if (imageCount < 2) return std::vector<double>(imageCount, width / 2);
    std::vector<double> positions;
    // Width 320 with five images gives 20, 90, 160, 230 and 300.
    for (std::size_t i = 0; i < imageCount; ++i)
        positions.push_back(left + static_cast<double>(i) * inner / static_cast<double>(imageCount - 1));
    return positions;
}

std::optional<OVLQuickPicksPullLook> ovlQuickPicksPullLook(double c, const std::vector<double>& initialX,
                                                           const std::vector<double>& targetX)
{
    // Written as a negated range so that NaN is refused as well.
    if (!(c > 0 && c <= kOVLQuickPicksPullMaximum)) return std::nullopt;
    OVLQuickPicksPullLook look;
    // The controls are gone and the lower area is at 0.65 by 40 points, before the row is fully
    // spread at 110.
    const double g = clamped(c, 0, 40, 0, 1);
    const double h = clamped(g, 0, 1, 0, 0.35);
    look.lowerAreaScale = 1 - h;
    look.mixedUIAlpha = 1 - g;
    const double o = clamped(c, 0, 110, 0, 1);
    // Both ramps give 0.15 at 140, so the scale has no jump there; c = 150 gives a fakeScale of
    // 0.8.
    const double s = c > 140 ? clamped(c, 140, 160, 0.15, 0.25) : clamped(c, 110, 140, 0, 0.15);
    look.fakeScale = 1 - s;
    look.fakeAlpha = 1 - clamped(c, 140, 160, 0, 1);
    const std::size_t n = std::min(initialX.size(), targetX.size());
    for (std::size_t i = 0; i < n; ++i) look.centresX.push_back(initialX[i] + o * (targetX[i] - initialX[i]));
    const double q = 1 - 0.6 * o;
    look.centralImageScale = q;
    // Side images start at 0.82 and wait until the shrinking central one reaches that size, at 33
    // points; from there they shrink together.
    look.sideImageScale = std::min(q, 0.82);
    return look;
}

OVLQuickPicksPullHint ovlQuickPicksPullHint(double a)
{
    OVLQuickPicksPullHint hint;
    if (!(a > 20 && a < kOVLQuickPicksPullMaximum)) return hint;
    hint.shown = true;
    // Unclamped, so m passes 1 beyond 140; the clamp below and the alpha test hold it back. A pull
    // of 80 gives m = 0.5, centre 162 and alpha 0.5.
    const double m = unclamped(a, 20, 140, 0, 1);
    hint.centerY = clamped(m, 0, 1, 104, 220);
    hint.alpha = a < 140 ? m : 1;
    if (a > 160) {
        hint.alpha = unclamped(a, 160, 200, 1, 0.1);
        // Beyond 160 the hint follows the pull point for point: 180 gives centre 240 and alpha
        // 0.55.
        hint.centerY += a - 160;
    }
    return hint;
}

OVLQuickPicksPullBack::Tick OVLQuickPicksPullBack::tick(double remaining)
{
    ++ticks_;
    // A remainder that is not finite ends the return with no movement, since such a step would
    // spoil the position. Otherwise 100 left gives a step of 34.5, then 65.5 is left.
    if (std::fabs(remaining) <= 1 || ticks_ >= kMaximumTicks || !std::isfinite(remaining)) return {std::isfinite(remaining) ? remaining : 0, 1};
    return {0.345 * remaining, 0.345};
}

}  // namespace ovl
