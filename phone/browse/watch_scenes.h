#pragma once

namespace ovl {

// Registers the Watch and Discover screens in the phone storyboard: the
// five video grids, Recommended, the video information screen and the
// share sheet (under its scene and its modal identifier).
void registerOVLWatchScenes();

}  // namespace ovl
