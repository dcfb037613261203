#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "services/data/feed_list_entry.h"
#include "services/data/object_model.h"

namespace ovl {

// The feed dictionary: every feed file of the phone catalogue with its name,
// download URL and checksum, the minimum application version, the endpoint
// bases of next airings and galleries, and the recommended playlists.
class OVLFeedDictionary : public OVLObjectModel {
    FOUNDATION_OBJECT(OVLFeedDictionary)
public:
    // Builds the dictionary and gives every entry a local file of its own.
    static std::shared_ptr<OVLFeedDictionary> initWithDictionary(const foundation::Value& dictionary = {});

    const KeyMap& dictionaryKeyMap() const override;
    const KeySet& requiredKeys() const override;

    // The members of the JSON it was built from that are there but cannot be
    // read as their types: an entry whose "name" or "url" (or a present "md5")
    // is not a text, a "collectionId" that is not a 32-bit identifier, a text
    // given as an object. A dictionary with any is not used.
    const std::vector<std::string>& unreadableMembers() const { return unreadableMembers_; }

    // The default location of the dictionary on the channel's web host, by
    // the device's idiom.
    static std::string remoteURL();
    // Where a dictionary named "Dictionary" would be kept (nothing stores it there).
    static std::optional<std::filesystem::path> localURL();
    static std::optional<std::filesystem::path> applicationGroupLocalURL();

    const std::optional<std::string>& minimumApplicationVersion() const { return minimumApplicationVersion_; }
    const std::optional<std::string>& currentApplicationVersion() const { return currentApplicationVersion_; }
    const std::optional<std::string>& nextAiringsBaseURLString() const { return nextAiringsBaseURLString_; }
    const std::optional<std::string>& galleryBaseURLString() const { return galleryBaseURLString_; }

    const std::shared_ptr<OVLFeedListEntry>& seriesFeed() const { return seriesFeed_; }
    const std::shared_ptr<OVLFeedListEntry>& episodeFeed() const { return episodeFeed_; }
    const std::shared_ptr<OVLFeedListEntry>& showFeed() const { return showFeed_; }
    const std::shared_ptr<OVLFeedListEntry>& videoFeed() const { return videoFeed_; }
    const std::shared_ptr<OVLFeedListEntry>& featuredVideosFeed() const { return featuredVideosFeed_; }
    const std::shared_ptr<OVLFeedListEntry>& mostPopularFeed() const { return mostPopularFeed_; }
    const std::shared_ptr<OVLFeedListEntry>& fullEpisodeVideosFeed() const { return fullEpisodeVideosFeed_; }
    const std::shared_ptr<OVLFeedListEntry>& featuredShowsAndSeriesFeed() const { return featuredShowsAndSeriesFeed_; }
    const std::shared_ptr<OVLFeedListEntry>& scheduleFeed() const { return scheduleFeed_; }
    const std::shared_ptr<OVLFeedListEntry>& artifactsFeed() const { return artifactsFeed_; }
    const std::shared_ptr<OVLFeedListEntry>& tagsFeed() const { return tagsFeed_; }
    const std::shared_ptr<OVLFeedListEntry>& categoriesFeed() const { return categoriesFeed_; }
    std::int32_t recommendedFeedCollectionID() const { return recommendedFeedCollectionID_; }
    // Nothing when the dictionary has no recommended collection.
    const std::optional<FeedListEntries>& recommendedFeedEntries() const { return recommendedFeedEntries_; }
    const foundation::Value& homeImagesFeedDictionary() const { return homeImagesFeedDictionary_; }

    // The entries in download order: the featured videos first, then the
    // named feeds, then the recommended playlists.
    FeedListEntries feedListEntries() const;

    // True when the minimum version is present and numerically above the
    // application's version.
    bool requiresApplicationUpdate(std::string_view applicationVersion) const;

    // Endpoint URLs; nothing for an identifier below 1.
    std::optional<std::string> nextAiringsFeedURLForShowID(std::int32_t showID) const;
    std::optional<std::string> nextAiringsFeedURLForSeriesID(std::int32_t seriesID) const;
    std::optional<std::string> galleryFeedURLForShowID(std::int32_t showID) const;

    // The recommended collection: "collectionId" and "playlistFeeds".
    void setRecommendedFeedsDictionary(const foundation::Value& collection);

private:
    void assignLocalFileNames() const;
    static std::shared_ptr<OVLFeedListEntry> entryFrom(const foundation::Value& object);
    void setEntry(const char* key, std::shared_ptr<OVLFeedListEntry>& storage, const foundation::Value& object);

    std::optional<std::string> minimumApplicationVersion_;
    std::optional<std::string> currentApplicationVersion_;
    std::shared_ptr<OVLFeedListEntry> seriesFeed_;
    std::shared_ptr<OVLFeedListEntry> episodeFeed_;
    std::shared_ptr<OVLFeedListEntry> showFeed_;
    std::shared_ptr<OVLFeedListEntry> videoFeed_;
    std::shared_ptr<OVLFeedListEntry> featuredVideosFeed_;
    std::shared_ptr<OVLFeedListEntry> mostPopularFeed_;
    std::shared_ptr<OVLFeedListEntry> fullEpisodeVideosFeed_;
    std::shared_ptr<OVLFeedListEntry> featuredShowsAndSeriesFeed_;
    std::shared_ptr<OVLFeedListEntry> scheduleFeed_;
    std::shared_ptr<OVLFeedListEntry> artifactsFeed_;
    std::shared_ptr<OVLFeedListEntry> tagsFeed_;
    std::shared_ptr<OVLFeedListEntry> categoriesFeed_;
    std::int32_t recommendedFeedCollectionID_ = 0;
    std::optional<FeedListEntries> recommendedFeedEntries_;
    std::optional<std::string> nextAiringsBaseURLString_;
    std::optional<std::string> galleryBaseURLString_;
    foundation::Value homeImagesFeedDictionary_;
    std::vector<std::string> unreadableMembers_;
};


}  // namespace ovl
