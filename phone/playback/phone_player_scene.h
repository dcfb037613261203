#pragma once

namespace ui {
class Storyboard;
}

namespace ovl {

// The segues leaving the player's scene: the close exit to the presenting screen.
void addOVLVideoPlayerSegues(ui::Storyboard& board);

// Registers the player's scene "OVLVideoPlayerViewController" in the phone
// storyboard, with its close segue: tiles, deep links and the watch open it.
void registerOVLVideoPlayerScene();

}  // namespace ovl
