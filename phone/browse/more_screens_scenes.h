#pragma once

namespace ovl {

// Registers the phone storyboard scenes of the Settings and Development
// screens (About, More, Feed Settings, Data Integrity) under the
// identifiers the side menu's segues name. Call before the storyboard is made.
void registerOVLMoreScreensScenes();

}  // namespace ovl
