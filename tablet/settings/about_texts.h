#pragma once

namespace OVL::Settings {

// The fixed English copy of the about pages. The closing lines of the
// application and channel texts leave a gap of 30 spaces after "Visit the"
// where the inline "Channel Finder" link sits.
extern const char* const aboutAppText;
extern const char* const aboutAppLicences;
extern const char* const aboutChannelText;
extern const char* const aboutLumoraIntroduction;
extern const char* const aboutLumoraBody;
// The design firm's web site and the label its link shows.
extern const char* const lumoraWebURL;
extern const char* const lumoraWebLabel;

}  // namespace OVL::Settings
