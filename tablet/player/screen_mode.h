#pragma once

namespace OVL {

// The player's three screen modes: the chrome shown (basic), hidden with the
// video below the top bar (half screen), hidden with the video filling the
// height (full screen).
enum class ScreenMode { Basic = 0, HalfScreen = 1, FullScreen = 2 };

}  // namespace OVL
