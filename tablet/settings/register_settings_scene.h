#pragma once

namespace OVL::Settings {

// Registers the maker of the settings scene (scene 7) with the main view
// (before its setup), over the process-wide tablet data store.
void registerSettingsScene();

}  // namespace OVL::Settings
