/*
 * Defines two models filled from JSON: a playlist, which keeps its raw video dictionaries, and a
 * tag. The playlist derives its video IDs from those dictionaries on each call and resolves them
 * to video models through the catalogue lookup, so nothing derived has to be kept in step. In both
 * classes one static key set serves as the required keys, the suggested observation keys and the
 * aggregate's dependencies.
 */
#include "services/data/playlist_model.h"

#include "services/data/catalogue_lookup.h"
#include "services/data/model_values.h"
#include "services/data/video_model.h"

namespace ovl {

using foundation::Value;

const foundation::ClassInfo& OVLPlaylistModel::staticClassInfo()
{
    using C = OVLPlaylistModel;
    static const foundation::ClassInfo info = [] {
        foundation::ClassBuilder<C> b("OVLPlaylistModel", OVLObjectModel::staticClassInfo());
        b.property("playlistID", &C::playlistID_)
            .property("title", &C::title_)
            .property("videos", &C::videos,
                      [](C& c, std::optional<foundation::Array> v) {
                          // An absent value is ignored here, so writing null through the property
                          // table keeps the current videos.
                          if (v) c.setVideos(std::move(*v));
                      })
            .readonly("videoIDs", &C::videoIDs)
            .affectedBy("videoIDs", {"videos"})
            .property("playlistType", &C::playlistType_);
        // The class table is built without an instance, so the keys come from a static function
        // rather than from the virtual ones.
        return withAggregate(b, staticKeys()).build();
    }();
    return info;
}

const KeyMap& OVLPlaylistModel::dictionaryKeyMap() const
{
    static const KeyMap map{
        {"playlistID", "playlist.playlistId"},
        {"title", "playlist.playlistTitle"},
        {"videos", "playlist.videos"},
    };
    return map;
}

const KeySet& OVLPlaylistModel::staticKeys()
{
    // Names "videoIDs" rather than "videos": it is null until videos is set, so a playlist without
    // videos still lacks a required value, and its declared dependency passes on changes to
    // videos.
    static const KeySet keys{"playlistID", "title", "videoIDs"};
    return keys;
}

const KeySet& OVLPlaylistModel::requiredKeys() const { return staticKeys(); }
const KeySet& OVLPlaylistModel::suggestedObservationKeys() const { return staticKeys(); }

void OVLPlaylistModel::setVideos(foundation::Array videos)
{
    setProperty("videos", videos_, std::optional<foundation::Array>(std::move(videos)));
}

std::optional<foundation::Array> OVLPlaylistModel::videoIDs() const
{
    if (!videos_) return std::nullopt;
    foundation::Array ids;
    // Entries without an "id" are skipped, so positions can differ from those in videos: entries
    // with id 7, no id and id 9 give 7, 9.
    for (const auto& entry : *videos_)
        if (entry.contains("id")) ids.push_back(entry["id"]);
    return ids;
}

std::vector<std::shared_ptr<OVLVideoModel>> OVLPlaylistModel::videoModels() const
{
    auto* lookup = catalogueLookup();
    // Without a catalogue the result is empty, the same as for a playlist with no videos.
    if (!lookup) return {};
    std::vector<std::int64_t> ids;
    for (const auto& id : videoIDs().value_or(foundation::Array())) ids.push_back(integerValue(id));
    return lookup->videoModelsWithVideoIDs(ids);
}

const foundation::ClassInfo& OVLTagModel::staticClassInfo()
{
    using C = OVLTagModel;
    static const foundation::ClassInfo info = [] {
        foundation::ClassBuilder<C> b("OVLTagModel", OVLObjectModel::staticClassInfo());
        b.property("tagID", &C::tagID_).property("tagName", &C::tagName_);
        return withAggregate(b, staticKeys()).build();
    }();
    return info;
}

const KeyMap& OVLTagModel::dictionaryKeyMap() const
{
    static const KeyMap map{{"tagID", "id"}, {"tagName", "value"}};
    return map;
}

const KeySet& OVLTagModel::staticKeys()
{
    static const KeySet keys{"tagID", "tagName"};
    return keys;
}

const KeySet& OVLTagModel::requiredKeys() const { return staticKeys(); }
const KeySet& OVLTagModel::suggestedObservationKeys() const { return staticKeys(); }

}  // namespace ovl
