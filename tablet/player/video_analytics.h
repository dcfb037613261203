#pragma once

#include <optional>
#include <string>

#include "platform/foundation/value.h"
#include "tablet/data/records.h"

namespace OVL {

// The names a video is reported under: its series' presentation title (the
// show's series when the video names none), its show's presentation title,
// empty texts where there is none, and its title.
struct VideoNames {
    std::string series;
    std::string show;
    std::string title;
};
VideoNames videoNames(const Video& video);

// The facade's video context data for an event: the video's id, title and
// category, series, season (0 without a show), show, the playlist and the
// section "Video". None without a video.
std::optional<foundation::Dictionary> videoTrackingDictionary(const Video* video, const std::string& event,
                                                              const std::string& playlistName);

// The media item of a video is named by its title; none without a video.
std::optional<std::string> mediaTrackingName(const Video* video);

// Watched to the end: at least 97 % of a known length, in whole milliseconds
// (100 × t ≥ 97 × d), so 97 s of 100 s and 16.49 s of 17 s both complete.
bool watchedToCompletion(double watched, double duration);

// The "Play Video" action of a video chosen by a swipe ("Swipe Video") or by
// auto-next ("Auto Next"), with the player's page under that name as
// "ov.parentPage" and the playlist.
void trackVideoSelection(const Video& video, const std::string& how, const std::string& playlistName);
// The "Video Jumpback" action of a skip back.
void trackJumpback(const Video& video, const std::string& playlistName);

// What the end of an interstitial reports: the first time the "Play Video"
// selection when every name is known (the selection counts as sent either
// way), later the video's page view when its series, show and title are.
struct InterstitialSelection {
    std::string parentPage;
    VideoNames names;
    std::string playlistName;
};
void trackInterstitialSelection(const InterstitialSelection& selection, bool& selectionSent);

}  // namespace OVL
