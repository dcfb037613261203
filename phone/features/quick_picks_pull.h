#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace ovl {

inline constexpr double kOVLQuickPicksPullRefreshDistance = 140;
inline constexpr double kOVLQuickPicksPullMaximum = 200;

// The x of each card image in the fanned-out row across a fake carousel of
// that width (inset 20 points each side). With fewer than two images there
// is no row to spread: each stands at the middle.
std::vector<double> ovlQuickPicksFannedPositions(double width, std::size_t imageCount);

// The fake carousel's look at a pull of c points (0 < c <= 200; otherwise no
// value: the pull moves nothing).
struct OVLQuickPicksPullLook {
    double lowerAreaScale = 1;  // of the central card's lower area
    double mixedUIAlpha = 1;    // of the central card's controls
    double fakeScale = 1;
    double fakeAlpha = 1;
    std::vector<double> centresX;  // per card image, from where it began towards its place in the row
    double centralImageScale = 1;
    double sideImageScale = 0.82;
};
std::optional<OVLQuickPicksPullLook> ovlQuickPicksPullLook(double c, const std::vector<double>& initialX,
                                                           const std::vector<double>& targetX);

// The "pull for five more" hint at a pull of a points: shown only between 20
// and 200 exclusive.
struct OVLQuickPicksPullHint {
    bool shown = false;
    double centerY = 0;
    double alpha = 0;
};
OVLQuickPicksPullHint ovlQuickPicksPullHint(double a);

// Whether a pull released at d points deals five new cards.
inline bool ovlQuickPicksPullRefreshes(double d) { return d >= kOVLQuickPicksPullRefreshDistance; }

// The spring back of a released pull: each tick closes 34.5 % of what is
// left, the last one what remains once at most 1 point is left. After
// kMaximumTicks (3 s at 30 ticks a second) it closes the rest at once, so a
// return always ends.
class OVLQuickPicksPullBack {
public:
    static constexpr int kMaximumTicks = 90;
    struct Tick {
        double step = 0;      // how far the fake moves (towards its place)
        double progress = 0;  // 1 when it is back
    };
    // `remaining` is where the fake should be minus where it is.
    Tick tick(double remaining);
    void restart() { ticks_ = 0; }
    int ticks() const { return ticks_; }

private:
    int ticks_ = 0;
};

}  // namespace ovl
