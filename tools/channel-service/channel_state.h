#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/value.h"
#include "tools/channel-service/catalogue.h"
#include "tools/channel-service/feed_writer.h"
#include "tools/demo-videos/key-art/key_art.h"

namespace channel_service {

// What a picture shows: its category's scene, varied by the identity of the
// item it belongs to, or an artifact's object.
using PictureSubject = key_art::Subject;

// The catalogue the running service publishes, with the changes made through
// the control endpoint. Every change renders the feeds again, so the bytes
// served and the checksums in the dictionary always agree. Safe to use from
// the server's threads.
class ChannelState {
public:
    ChannelState(Catalogue catalogue, std::string baseURL, std::string minimumVersion = "1.0");

    const std::string& baseURL() const { return baseURL_; }

    std::vector<FeedFile> feeds() const;
    std::optional<FeedFile> feedAtPath(const std::string& path) const;
    // The feed dictionary; the feeds whose paths `wrongChecksumPaths` names
    // (or all of them with "*") are listed with a checksum that does not match.
    std::string dictionary(const std::vector<std::string>& wrongChecksumPaths) const;

    // The next `count` airings of a show or series that start at or after `now`.
    foundation::Value nextAirings(int showId, int seriesId, int count, foundation::Date now) const;
    // The gallery answer of a show; nothing when the show is unknown.
    std::optional<foundation::Value> gallery(int showId, const std::string& dimension) const;
    // The subject of the picture named "<kind>/<stem>", as in "shows/the-amber-coast-h1003_01".
    std::optional<PictureSubject> picture(const std::string& name) const;

    // Changes; each answers false when the feed or video is unknown.
    bool bumpFeed(const std::string& nameOrPath);
    bool setFeedBody(const std::string& nameOrPath, std::optional<std::string> body);
    bool removeVideo(int videoId);
    bool updateVideo(int videoId, std::optional<bool> disabled, std::optional<std::string> title,
                     std::optional<std::string> description);
    void setMinimumVersion(std::string version);
    // Copies, for the tablet feeds, which render from the catalogue per request.
    Catalogue catalogue() const;
    std::string minimumVersion() const;

private:
    void render();
    const FeedFile* findFeed(const std::string& nameOrPath) const;

    mutable std::mutex mutex_;
    Catalogue catalogue_;
    std::string baseURL_;
    std::string minimumVersion_;
    std::map<std::string, int> revisions_;
    std::map<std::string, std::string> bodyOverrides_;  // by feed name
    std::vector<FeedFile> feeds_;
    std::map<std::string, PictureSubject> pictures_;
};

}  // namespace channel_service
