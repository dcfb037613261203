/*
 * Turns a video into what a cast receiver is told about it, in two stages. A catalogue model is
 * first flattened into a CastVideoDescription, and the cast metadata and media information are
 * then built from that description alone, so a video from another source can enter at the second
 * stage. The two ForVideoModel functions simply chain the stages. Nothing is kept between calls.
 */
#include "services/playback/cast_media_information.h"

#include "services/data/series_model.h"
#include "services/data/show_model.h"
#include "platform/sdk/vendor_identifier.h"

namespace ovl {

sdk::CastMediaMetadata castMediaMetadata(const CastVideoDescription& video)
{
    sdk::CastMediaMetadata metadata(sdk::CastMetadataType::TVShow);
    // The size declared here must match the one requested in remoteVideoThumbnailURLString,
    // because the address arrives without its dimensions.
    metadata.addImage({video.imageURL, 320, 280});
    metadata.setString(sdk::kCastMetadataKeyTitle, video.title);
    // These tests look for presence, not value: a season number of 0 is still sent, while an
    // absent one leaves its key out of the metadata.
    if (video.seriesTitle) metadata.setString(sdk::kCastMetadataKeySeriesTitle, *video.seriesTitle);
    if (video.seasonNumber) metadata.setInteger(sdk::kCastMetadataKeySeasonNumber, *video.seasonNumber);
    if (video.episodeNumber) metadata.setInteger(sdk::kCastMetadataKeyEpisodeNumber, *video.episodeNumber);
    return metadata;
}

sdk::CastMediaInformation castMediaInformation(const CastVideoDescription& video)
{
    sdk::CastMediaInformation info;
    info.contentID = video.streamURL;
    info.streamType = sdk::CastStreamType::Buffered;
    info.contentType = kCastContentTypeHLS;
    info.metadata = castMediaMetadata(video);
    info.streamDuration = video.durationSeconds;
    info.textTrackStyle = sdk::CastTextTrackStyle::createDefault();
    info.customData = foundation::Value::dictionary({{kCastCustomDataDeviceIDKey, sdk::identifierForVendor()}});
    return info;
}

std::string remoteVideoThumbnailURLString(const OVLVideoModel& video)
{
    auto url = video.imageURLWithSize(320, 280);
    return url ? url->absoluteString() : std::string();
}

CastVideoDescription castVideoDescription(const OVLVideoModel& video)
{
    CastVideoDescription description;
    auto url = video.videoURL();
    description.streamURL = url ? url->absoluteString() : std::string();
    description.imageURL = remoteVideoThumbnailURLString(video);
    description.title = video.presentationTitle();
    description.durationSeconds = video.durationInSeconds();
    auto show = video.showModel();
    if (show) {
        description.seriesTitle = show->seriesShowPresentationTitle();
    } else if (auto series = video.seriesModel()) {
        description.seriesTitle = series->presentationTitle();
    }
    // Both numbers are set together or not at all. A show outside a series keeps its title without
    // numbers, and so does a video that has only a series, because show is null there.
    if (show && show->hasSeries()) {
        description.seasonNumber = show->seasonNumber();
        description.episodeNumber = show->episodeNumber();
    }
    return description;
}

sdk::CastMediaMetadata castMediaMetadataForVideoModel(const OVLVideoModel& video)
{
    return castMediaMetadata(castVideoDescription(video));
}

sdk::CastMediaInformation castMediaInformationForVideoModel(const OVLVideoModel& video)
{
    return castMediaInformation(castVideoDescription(video));
}

}  // namespace ovl
