/*
 * Turns a collection record into an ID, a title and a list of feed entries. The key map sends the
 * record's "playlists" array to the write-only property "playlistFeeds", whose setter builds the
 * entries kept in "playlistFeedListEntries". That is why the required keys name the entries and
 * not the property the map fills.
 */
#include "services/data/playlist_collection_model.h"

namespace ovl {

using foundation::Value;

const foundation::ClassInfo& OVLPlaylistCollectionModel::staticClassInfo()
{
    using C = OVLPlaylistCollectionModel;
    static const foundation::ClassInfo info =
        foundation::ClassBuilder<C>("OVLPlaylistCollectionModel", OVLObjectModel::staticClassInfo())
            .property("collectionID", &C::collectionID_)
            .property("title", &C::title_)
            .property("playlistFeedListEntries", &C::playlistFeedListEntries_)
            .property(
                "playlistFeeds", [](const C&) { return Value(); }, [](C& c, const Value& v) { c.setPlaylistFeeds(v); })
            .build();
    return info;
}

const KeyMap& OVLPlaylistCollectionModel::dictionaryKeyMap() const
{
    static const KeyMap map{{"collectionID", "collectionId"}, {"title", "title"}, {"playlistFeeds", "playlists"}};
    return map;
}

const KeySet& OVLPlaylistCollectionModel::requiredKeys() const
{
    static const KeySet keys = [this] {
        KeySet all = OVLObjectModel::requiredKeys();
        all.insert({"collectionID", "title", "playlistFeedListEntries"});
        return all;
    }();
    return keys;
}

void OVLPlaylistCollectionModel::setPlaylistFeeds(const Value& feeds)
{
    auto* elements = feeds.getArray();
    // A value that is not an array leaves the earlier entries in place, while an array without
    // dictionaries replaces them with an empty list, which still counts as a value.
    if (!elements) return;
    FeedListEntries entries;
    for (const auto& element : *elements)
        if (element.isDictionary()) entries.push_back(OVLFeedListEntry::initWithDictionary(element));
    setProperty("playlistFeedListEntries", playlistFeedListEntries_, std::optional<FeedListEntries>(std::move(entries)));
}

}  // namespace ovl
