#pragma once

namespace ui {

// Loads fontconfig's default configuration (the system's rules and font
// caches) on this thread, once per process, before a pango font map starts
// a thread that would load it. It stays loaded for the whole process, and the
// address build leaves what it allocates out of leak checking: fontconfig
// links its patterns and character sets by offsets, not pointers, so a live
// configuration would be reported as leaked at exit.
void loadFontconfigDefaults();

}  // namespace ui
