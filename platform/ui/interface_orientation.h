#pragma once

namespace ui {

// The orientations a screen allows, one bit per orientation.
enum InterfaceOrientationMask : unsigned {
    InterfaceOrientationMaskPortrait = 1 << 1,
    InterfaceOrientationMaskPortraitUpsideDown = 1 << 2,
    InterfaceOrientationMaskLandscapeRight = 1 << 3,
    InterfaceOrientationMaskLandscapeLeft = 1 << 4,
    InterfaceOrientationMaskLandscape = (1 << 3) | (1 << 4),
    InterfaceOrientationMaskAll = 0x1E,
    InterfaceOrientationMaskAllButUpsideDown = 0x1A,
};

enum class InterfaceOrientation { Unknown = 0, Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 4, LandscapeRight = 3 };

// Each orientation's bit in a mask is 1 shifted by its value.
constexpr bool orientationAllowed(unsigned mask, InterfaceOrientation orientation)
{
    return (mask & (1u << static_cast<unsigned>(orientation))) != 0;
}

constexpr bool isLandscape(InterfaceOrientation orientation)
{
    return orientation == InterfaceOrientation::LandscapeLeft || orientation == InterfaceOrientation::LandscapeRight;
}

}  // namespace ui
