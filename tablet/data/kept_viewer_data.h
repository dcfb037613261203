#pragma once

#include <optional>
#include <string>

#include "tablet/data/legacy_rows.h"
#include "tablet/data/viewer_settings.h"

namespace OVL {

// What a reinstallation of the data folder carries from the old installation
// into the new one: the channel-finder choices and the legacy favourites and
// recently watched rows. The installer writes them to a file of their own
// before it removes anything, and removes that file when the new
// installation is complete: a start that finds it finishes the
// reinstallation from it.
struct KeptViewerData {
    Data::ViewerSettings settings;
    LegacyRows legacy;
};

// Writes the file atomically (whole or not at all); false, with the reason
// printed, when it cannot be written.
bool writeKeptViewerData(const std::string& path, const KeptViewerData& kept);
// The data of the file; nothing when there is none. A file that cannot be
// read is reported and counts as none; rows of other tables are left out.
std::optional<KeptViewerData> readKeptViewerData(const std::string& path);

}  // namespace OVL
