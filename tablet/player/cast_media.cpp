/*
 * Turns a catalogue video into the cast SDK's media information and metadata, both by way of one
 * shared description, so the two agree on titles, length and numbering.
 */
#include "tablet/player/cast_media.h"

namespace OVL {

std::optional<ovl::CastVideoDescription> castVideoDescription(const Video* video)
{
    if (video == nullptr) return std::nullopt;
    ovl::CastVideoDescription description;
    description.streamURL = video->videoURL;
    description.imageURL = video->imageURL(320, 280);
    description.title = video->title;
    // The floating-point divisor keeps part seconds: 90500 becomes 90.5.
    description.durationSeconds = video->duration / 1000.0;
    if (const Show* show = video->show) {
        description.seriesTitle = show->displayTitle();
        // A show without a series leaves season and episode unset; the video's own series is
        // looked at only when there is no show.
        if (show->hasSeries()) {
            description.seasonNumber = show->seasonNum;
            description.episodeNumber = show->episodeNum;
        }
    } else if (const Series* series = video->series) {
        description.seriesTitle = series->presentationTitle;
    }
    return description;
}

std::optional<sdk::CastMediaInformation> castMediaInformationForVideo(const Video* video)
{
    const auto description = castVideoDescription(video);
    if (!description) return std::nullopt;
    return ovl::castMediaInformation(*description);
}

std::optional<sdk::CastMediaMetadata> castMediaMetadataForVideo(const Video* video)
{
    const auto description = castVideoDescription(video);
    if (!description) return std::nullopt;
    return ovl::castMediaMetadata(*description);
}

}  // namespace OVL
