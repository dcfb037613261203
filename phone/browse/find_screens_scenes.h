#pragma once

namespace ovl {

// Registers the three Find screens in the phone storyboard under the menu's
// scenes, each with its push segue to the show page.
void registerOVLFindScreensScenes();

}  // namespace ovl
