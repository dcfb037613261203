#pragma once

namespace OVL::Browse {

// Registers the makers of Watch our videos (scene 1) and Find a Show
// (scene 3) with the main view (before its setup); both read the
// process-wide tablet data store.
void registerBrowseScenes();

}  // namespace OVL::Browse
