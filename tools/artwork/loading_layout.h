#pragma once

namespace artwork {

// Sizes, in points, of the loading screen's pictures, and where the screen
// puts the rotating sun (the backgrounds glow behind it).
inline constexpr double kScreenWidth = 320;
inline constexpr double kScreenHeight = 568;
inline constexpr double kSunSize = 92;
inline constexpr double kSunCentreY = 170;
inline constexpr double kStatusWidth = 280;
inline constexpr double kStatusHeight = 34;

}  // namespace artwork
