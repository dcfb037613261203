#pragma once

namespace ovl {

// Connects tablet pieces that sit side by side and so cannot reach each
// other: the show page's sharing to the share controller, and the settings'
// channel-finder page to the channel finder scene.
void connectTabletPieces();

}  // namespace ovl
