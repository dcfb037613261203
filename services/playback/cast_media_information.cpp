#include "services/playback/cast_media_information.h"

#include "services/data/series_model.h"
#include "services/data/show_model.h"
#include "platform/sdk/vendor_identifier.h"

namespace ovl {

std::string remoteVideoThumbnailURLString(const OVLVideoModel& video)
{
    auto url = video.imageURLWithSize(320, 280);
    return url ? url->absoluteString() : std::string();
}

sdk::CastMediaMetadata castMediaMetadataForVideoModel(const OVLVideoModel& video)
{
    sdk::CastMediaMetadata metadata(sdk::CastMetadataType::TVShow);
    metadata.addImage({remoteVideoThumbnailURLString(video), 320, 280});
    metadata.setString(sdk::kCastMetadataKeyTitle, video.presentationTitle());
    auto show = video.showModel();
    if (show) {
        metadata.setString(sdk::kCastMetadataKeySeriesTitle, show->seriesShowPresentationTitle());
    } else if (auto series = video.seriesModel()) {
        metadata.setString(sdk::kCastMetadataKeySeriesTitle, series->presentationTitle());
    }
    if (show && show->hasSeries()) {
        metadata.setInteger(sdk::kCastMetadataKeySeasonNumber, show->seasonNumber());
        metadata.setInteger(sdk::kCastMetadataKeyEpisodeNumber, show->episodeNumber());
    }
    return metadata;
}

sdk::CastMediaInformation castMediaInformationForVideoModel(const OVLVideoModel& video)
{
    sdk::CastMediaInformation info;
    auto url = video.videoURL();
    info.contentID = url ? url->absoluteString() : std::string();
    info.streamType = sdk::CastStreamType::Buffered;
    info.contentType = kCastContentTypeHLS;
    info.metadata = castMediaMetadataForVideoModel(video);
    info.streamDuration = video.durationInSeconds();
    info.textTrackStyle = sdk::CastTextTrackStyle::createDefault();
    info.customData = foundation::Value::dictionary({{kCastCustomDataDeviceIDKey, sdk::identifierForVendor()}});
    return info;
}

}  // namespace ovl
