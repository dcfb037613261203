#pragma once

#include <string>
#include <vector>

namespace ovl {

// The texts of the About screen's three sections.

// The seven lines of the application's feature list, each with its bullet.
const std::vector<std::string>& ovlAboutFeatureLines();
// Those lines, one per line.
std::string ovlAboutAppFeatureList();
// The application's description: an invitation, the feature list and four
// closing paragraphs (the version line is added by the section).
std::string ovlAboutAppDescription();

extern const char* const kOVLAboutChannelHeaderText;
extern const char* const kOVLAboutChannelBodyText;
extern const char* const kOVLAboutLumoraHeaderText;
extern const char* const kOVLAboutLumoraBodyText;

}  // namespace ovl
