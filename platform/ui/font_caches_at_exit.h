#pragma once

namespace ui {

// In the address build, makes the process give back at exit the font caches
// that hold fontconfig patterns beyond the shared font library (a static,
// destroyed at exit): pango's default font map (the player's captions) and
// fontconfig's default configuration. fontconfig links a pattern's parts by
// offsets, not pointers, so LeakSanitizer would report the parts of every
// pattern still alive then. Registers the release once, on the first call,
// which the font library makes while the program starts so that the release
// follows the destructors of every static of ours; elsewhere it does nothing.
void releaseFontCachesAtExit();

}  // namespace ui
