#pragma once

#include <string>

namespace OVL::Data {

// The viewer's own choices in "data/settings.xml": the channel finder's
// channel and provider. A reinstall of the shipped data folder (a new data
// version) keeps them: the installer reads them before it replaces the folder
// and writes them into the new settings file after.
struct ViewerSettings {
    std::string channel;
    std::string provider;
};

ViewerSettings readViewerSettings(const std::string& settingsPath);
// Writes the choices into the settings file; false when it cannot be read or
// written (the file is then left as it was).
bool applyViewerSettings(const std::string& settingsPath, const ViewerSettings& settings);

}  // namespace OVL::Data
