/*
 * Turns a video record into the context dictionaries and action calls of the analytics facade. The
 * helpers build on one another: videoNames settles the series and show texts,
 * videoTrackingDictionary adds the rest of the video's context, and actionData puts the parent
 * page on top before trackAction gets the result. No state is kept here between calls. Whether an
 * interstitial's selection was already sent is the caller's flag, read and set through a
 * reference.
 */
#include "tablet/player/video_analytics.h"

#include <cmath>

#include "services/app/analytics_utility.h"
#include "tablet/core/analytics.h"

namespace OVL {

namespace {

using ovl::OVLAnalyticsUtility;

constexpr const char* kSection = "Video";

// Null when neither the video nor its show has a series, so the result must be tested before use.
const Series* seriesOf(const Video& video)
{
    if (video.series != nullptr) return video.series;
    return video.show != nullptr ? video.show->series : nullptr;
}

// The video's context for the action, with the player's page under the subsection as its parent page.
foundation::Dictionary actionData(const Video& video, const std::string& action, const std::string& subsection,
                                  const std::string& playlistName)
{
    // The optional can be dereferenced unchecked because videoTrackingDictionary returns none only
    // for a null pointer, and this pointer comes from a reference.
    foundation::Dictionary data = *videoTrackingDictionary(&video, action, playlistName);
    const std::string parent = OVLAnalyticsUtility::pageNameForSectionName(kSection, subsection);
    // An empty page name leaves the key out altogether.
    if (!parent.empty()) data["ov.parentPage"] = parent;
    return data;
}

bool finiteMilliseconds(double seconds, long long& out)
{
    // NaN, infinities and negative times are refused before rounding, and out is then left
    // unwritten.
    if (!std::isfinite(seconds) || seconds < 0) return false;
    out = std::llround(seconds * 1000);
    return true;
}

}  // namespace

VideoNames videoNames(const Video& video)
{
    const Series* series = seriesOf(video);
    return {series != nullptr ? series->presentationTitle : std::string(),
            video.show != nullptr ? video.show->presentationTitle : std::string(), video.title};
}

std::optional<foundation::Dictionary> videoTrackingDictionary(const Video* video, const std::string& event,
                                                              const std::string& playlistName)
{
    if (video == nullptr) return std::nullopt;
    const VideoNames names = videoNames(*video);
    return OVLAnalyticsUtility::baseVideoTrackingDictionaryWithEvent(
        event, video->id, video->title, video->categoryName(), names.series,
        video->show != nullptr ? video->show->seasonNum : 0, names.show, playlistName, kSection);
}

std::optional<std::string> mediaTrackingName(const Video* video)
{
    if (video == nullptr) return std::nullopt;
    return video->title;
}

bool watchedToCompletion(double watched, double duration)
{
    long long t = 0;
    long long d = 0;
    // A zero length must be refused here, since 100 × 0 ≥ 97 × 0 would count as watched. Whole
    // numbers keep the limit exact: 16.49 s of 17 s compares 1649000 with 1649000 and passes.
    if (!finiteMilliseconds(watched, t) || !finiteMilliseconds(duration, d) || d == 0) return false;
    return 100 * t >= 97 * d;
}

void trackVideoSelection(const Video& video, const std::string& how, const std::string& playlistName)
{
    foundation::Dictionary data = actionData(video, "Play Video", how, playlistName);
    data["ov.playlist"] = playlistName;
    OVLAnalyticsUtility::trackAction("Play Video", data);
}

void trackJumpback(const Video& video, const std::string& playlistName)
{
    OVLAnalyticsUtility::trackAction("Video Jumpback", actionData(video, "Video Jumpback", "Video Jumpback", playlistName));
}

void trackInterstitialSelection(const InterstitialSelection& selection, bool& selectionSent)
{
    const VideoNames& names = selection.names;
    const bool named = !names.series.empty() && !names.show.empty() && !names.title.empty();
    if (!selectionSent) {
        if (named && !selection.parentPage.empty() && !selection.playlistName.empty())
            trackPlayVideo(selection.parentPage, names.series, names.show, names.title, selection.playlistName);
        selectionSent = true;
    } else if (named) {
        trackVideoScreen(names.series, names.show, names.title, "");
    }
}

}  // namespace OVL
