/*
 * Translates media descriptions and playback status between typed structures and the generic
 * values sent as JSON. Each toValue() writes the keys that its fromValue() reads, so a key has to
 * change in both. Reading is lenient: absent or mistyped members fall back to defaults, and only
 * media information without a content identifier is rejected as a whole. Status contains media
 * information, which contains metadata, and the conversions nest in the same way.
 * reckonedPosition() estimates the playback position between two status reports.
 */
#include "platform/sdk/cast_media.h"

#include <algorithm>

namespace sdk {

namespace {

using foundation::Array;
using foundation::Dictionary;
using foundation::Value;

// Returns an empty string both for a member that is not a string and for one that is empty;
// callers that must tell them apart check the member themselves.
std::string stringMember(const Value& value, std::string_view key)
{
    const auto* s = value[key].getString();
    return s ? *s : std::string();
}

double doubleMember(const Value& value, std::string_view key, double fallback = 0)
{
    return value[key].getDouble().value_or(fallback);
}

std::int64_t integerMember(const Value& value, std::string_view key, std::int64_t fallback = 0)
{
    return value[key].getInteger().value_or(fallback);
}

// Checks the range before casting, so a number from the peer cannot become a value outside
// lowest...highest. For instance, a player state above Buffering reads as Unknown. This relies on
// the enumerators between the two bounds having no gaps.
template <class Enum>
Enum enumMember(const Value& value, std::string_view key, Enum lowest, Enum highest, Enum fallback)
{
    const auto raw = value[key].getInteger();
    if (!raw || *raw < static_cast<std::int64_t>(lowest) || *raw > static_cast<std::int64_t>(highest)) return fallback;
    return static_cast<Enum>(*raw);
}

}  // namespace

Value castTrackIDList(const std::vector<std::int64_t>& trackIDs)
{
    Array list;
    list.reserve(trackIDs.size());
    for (auto id : trackIDs) list.emplace_back(static_cast<long long>(id));
    return list;
}

// Does not convert between kinds: a key that holds the integer 7 yields nothing here, and
// integerForKey() returns it.
std::optional<std::string> CastMediaMetadata::stringForKey(const std::string& key) const
{
    auto it = items_.find(key);
    if (it == items_.end() || !it->second.isString()) return std::nullopt;
    return it->second.asString();
}

std::optional<std::int64_t> CastMediaMetadata::integerForKey(const std::string& key) const
{
    auto it = items_.find(key);
    if (it == items_.end() || !it->second.isInteger()) return std::nullopt;
    return it->second.asInteger();
}

std::vector<std::string> CastMediaMetadata::allKeys() const
{
    std::vector<std::string> keys;
    for (const auto& [key, value] : items_) keys.push_back(key);
    return keys;
}

Value CastMediaMetadata::toValue() const
{
    Dictionary items;
    for (const auto& [key, value] : items_) items[key] = value;
    Array images;
    for (const auto& image : images_)
        images.push_back(Value::dictionary({{"url", image.url}, {"width", image.width}, {"height", image.height}}));
    return Value::dictionary({{"metadataType", static_cast<int>(type_)}, {"items", items}, {"images", images}});
}

// Starts from the type, with Generic for an unknown one, then adds whatever entries are usable. A
// bad entry is dropped without failing the rest.
CastMediaMetadata CastMediaMetadata::fromValue(const Value& value)
{
    CastMediaMetadata metadata(enumMember(value, "metadataType", CastMetadataType::Generic, CastMetadataType::TVShow,
                                          CastMetadataType::Generic));
    if (const auto* items = value["items"].getDictionary())
        for (const auto& [key, item] : *items)
            if (item.isString() || item.isInteger()) metadata.items_[key] = item;
    if (const auto* images = value["images"].getArray())
        for (const auto& image : *images)
            if (image["url"].isString())
                metadata.images_.push_back({image["url"].asString(), static_cast<int>(integerMember(image, "width")),
                                            static_cast<int>(integerMember(image, "height"))});
    return metadata;
}

Value CastMediaInformation::toValue() const
{
    Array tracks;
    for (const auto& t : mediaTracks)
        tracks.push_back(Value::dictionary({{"trackId", static_cast<long long>(t.identifier)},
                                            {"trackContentId", t.contentIdentifier},
                                            {"trackContentType", t.contentType},
                                            {"name", t.name},
                                            {"language", t.languageCode}}));
    Dictionary style{{"fontScale", textTrackStyle.fontScale}};
    // Colours are written only when set, so that an unset colour is still unset after reading it
    // back.
    if (textTrackStyle.foregroundColor) style["foregroundColor"] = *textTrackStyle.foregroundColor;
    if (textTrackStyle.backgroundColor) style["backgroundColor"] = *textTrackStyle.backgroundColor;
    return Value::dictionary({{"contentId", contentID},
                              {"streamType", static_cast<int>(streamType)},
                              {"contentType", contentType},
                              {"metadata", metadata.toValue()},
                              {"duration", streamDuration},
                              {"tracks", tracks},
                              {"textTrackStyle", style},
                              {"customData", customData}});
}

// The content identifier is the one required member. A null or non-dictionary value also gives
// nullopt, which is how a status without media is read.
std::optional<CastMediaInformation> CastMediaInformation::fromValue(const Value& value)
{
    if (!value.isDictionary() || !value["contentId"].isString()) return std::nullopt;
    CastMediaInformation info;
    info.contentID = value["contentId"].asString();
    info.streamType = enumMember(value, "streamType", CastStreamType::None, CastStreamType::Live, CastStreamType::None);
    info.contentType = stringMember(value, "contentType");
    info.metadata = CastMediaMetadata::fromValue(value["metadata"]);
    // A missing duration becomes 0, which reckonedPosition() takes as having no upper limit.
    info.streamDuration = doubleMember(value, "duration");
    if (const auto* tracks = value["tracks"].getArray())
        for (const auto& t : *tracks)
            info.mediaTracks.push_back({integerMember(t, "trackId"), stringMember(t, "trackContentId"),
                                        stringMember(t, "trackContentType"), stringMember(t, "name"),
                                        stringMember(t, "language")});
    const Value& style = value["textTrackStyle"];
    // Without a style the text keeps its normal scale of 1 and both colours stay unset.
    info.textTrackStyle.fontScale = doubleMember(style, "fontScale", 1.0);
    if (style["foregroundColor"].isString()) info.textTrackStyle.foregroundColor = style["foregroundColor"].asString();
    if (style["backgroundColor"].isString()) info.textTrackStyle.backgroundColor = style["backgroundColor"].asString();
    // Passed through as it is, without checking its kind.
    info.customData = value["customData"];
    return info;
}

// Estimates the position after elapsed time, in the unit of streamPosition. From 100 at rate 2, 5
// later gives 110, or 105 if the duration is 105. When not playing, the position stays at 100.
double CastMediaStatus::reckonedPosition(double elapsed) const
{
    double position = streamPosition;
    if (playerState == CastPlayerState::Playing) position += elapsed * playbackRate;
    if (mediaInformation && mediaInformation->streamDuration > 0)
        position = std::min(position, mediaInformation->streamDuration);
    // Applied last, so a negative rate stops at the start: from 3 at rate -2, 5 later would be -7
    // and becomes 0.
    return std::max(position, 0.0);
}

Value CastMediaStatus::toValue() const
{
    Dictionary status;
    status["mediaSessionId"] = static_cast<long long>(mediaSessionID);
    status["playerState"] = static_cast<int>(playerState);
    status["idleReason"] = static_cast<int>(idleReason);
    status["currentTime"] = streamPosition;
    status["playbackRate"] = playbackRate;
    // Left out when there is no media, which fromValue() reads back as nullopt.
    if (mediaInformation) status["media"] = mediaInformation->toValue();
    status["activeTrackIds"] = castTrackIDList(activeTrackIDs);
    status["volume"] = volume;
    status["muted"] = isMuted;
    return status;
}

// Never fails: a value without any usable member gives an Unknown state at position 0 with full
// volume and no media.
CastMediaStatus CastMediaStatus::fromValue(const Value& value)
{
    CastMediaStatus status;
    status.mediaSessionID = integerMember(value, "mediaSessionId");
    status.playerState =
        enumMember(value, "playerState", CastPlayerState::Unknown, CastPlayerState::Buffering, CastPlayerState::Unknown);
    status.idleReason = enumMember(value, "idleReason", CastIdleReason::None, CastIdleReason::Error, CastIdleReason::None);
    status.streamPosition = doubleMember(value, "currentTime");
    // Defaults to 0, so a playing status without a rate does not advance in reckonedPosition().
    status.playbackRate = doubleMember(value, "playbackRate");
    status.mediaInformation = CastMediaInformation::fromValue(value["media"]);
    if (const auto* tracks = value["activeTrackIds"].getArray())
        for (const auto& t : *tracks)
            if (auto id = t.getInteger()) status.activeTrackIDs.push_back(*id);
    status.volume = doubleMember(value, "volume", 1);
    status.isMuted = value["muted"].getBool().value_or(false);
    return status;
}

}  // namespace sdk
