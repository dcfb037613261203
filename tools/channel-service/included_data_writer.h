#pragma once

#include <string>

#include "tools/channel-service/catalogue.h"

namespace channel_service {

// The first day of the schedule in the committed copies: 2026-12-21, midnight US Eastern time.
inline const foundation::Date kIncludedDataScheduleStart{1797829200.0};

// The file name the application keeps a feed under: "OVLFeed_" and the feed
// name with every character that may not stand unescaped in a URL path turned
// into "_" and punctuation other than "_" and "-" removed, then ".json".
// "Orvandelyte Editor's Pick Featured Videos" gives
// OVLFeed_Orvandelyte_Editors_Pick_Featured_Videos.json.
std::string localFeedFileName(const std::string& feedName);

// Writes the feed copies the application package ships (resources/IncludedData,
// committed; regenerate with `channel-service --write-included-data resources/IncludedData`):
// every feed of the dictionary under its local file name, and the dictionary
// itself as OVLFeed_Dictionary.json. Their addresses start with the base URL.
// Throws std::runtime_error when a file cannot be written.
void writeIncludedData(const std::string& directory, const CatalogueOptions& options, const std::string& baseURL);

}  // namespace channel_service
