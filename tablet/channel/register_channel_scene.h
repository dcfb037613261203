#pragma once

namespace OVL::LiveLayer {

// Registers the maker of Create Your Channel (scene 0) with the main view
// (before its setup), over the process-wide tablet data store.
void registerChannelScene();

}  // namespace OVL::LiveLayer
