#pragma once

namespace ui {

// In the address build, makes the process give back at exit every font cache
// that holds fontconfig patterns: the shared font library, pango's default
// font map (the player's captions) and fontconfig's default configuration.
// fontconfig links a pattern's parts by offsets, not pointers, so
// LeakSanitizer would report the parts of every pattern still alive then.
// Registers the release once, on the first call; elsewhere it does nothing.
void releaseFontCachesAtExit();

}  // namespace ui
