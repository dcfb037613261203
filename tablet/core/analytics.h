#pragma once

#include <string>

#include "platform/foundation/value.h"

// The tablet's page views and actions: the tablet's scene, menu and title
// vocabulary turned into the analytics service's page names and context data.
// Main thread only; nothing is kept between calls.
class OVLAnalytics {
public:
    // Lower-case tablet names → the service's section names; a new map on each call.
    static foundation::Dictionary sectionKeyMap();
};

void trackShareItem(const std::string& sharePlatform, const std::string& parentPage, const std::string& seriesTitle,
                    const std::string& showTitle, const std::string& videoTitle);
void trackVideoScreen(const std::string& seriesTitle, const std::string& showTitle, const std::string& videoTitle,
                      const std::string& playlistName);
void trackPlayVideo(const std::string& parentSection, const std::string& seriesTitle, const std::string& showTitle,
                    const std::string& videoTitle, const std::string& playlistName);
void trackFavorited(const std::string& parentSection, const std::string& seriesTitle, const std::string& showTitle,
                    const std::string& videoTitle);
void trackSearch(const std::string& query);
void trackAddChannelTopic(const std::string& topic);
void trackMenuSelection(const std::string& menu, const std::string& button);
void trackSettingsSelection(const std::string& page, const std::string& item);
void trackShowScreenLoad(const std::string& seriesTitle, const std::string& showTitle);
void trackDeepLinkPlayVideo(const std::string& playlistName, const std::string& videoTitle, int videoId,
                            const std::string& category, const std::string& seriesTitle, int season,
                            const std::string& showTitle, const std::string& parentSection);
void trackDeepLinkSelectShow(const std::string& seriesTitle, int season, const std::string& showTitle,
                             const std::string& source);
