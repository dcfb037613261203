#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/foundation/value.h"
#include "tools/channel-service/catalogue.h"

namespace channel_service {

// One feed as the service publishes it: its name in the feed dictionary, the
// dictionary member that lists it (empty for a recommended playlist), its URL
// path, its bytes and their MD5 checksum.
struct FeedFile {
    std::string name;
    std::string dictionaryKey;
    std::string path;
    std::string body;
    std::string md5;
};

// Turns the catalogue into the channel's JSON documents. Every address in
// them (images, feeds, endpoints, streams) starts with the base URL, as in
// http://127.0.0.1:8642.
class FeedWriter {
public:
    FeedWriter(const Catalogue& catalogue, std::string baseURL);

    // Every feed the dictionary lists, in dictionary order. A feed whose name
    // has a revision above 0 carries it as the root member "revision", so
    // bumping the revision changes the feed's bytes and checksum.
    std::vector<FeedFile> feeds(const std::map<std::string, int>& revisions) const;

    // The feed dictionary; `wrongChecksum` says for which feeds the listed
    // "md5" must not match the bytes.
    std::string dictionary(const std::vector<FeedFile>& feeds, const std::string& minimumVersion,
                           const std::function<bool(const FeedFile&)>& wrongChecksum) const;

    foundation::Value airingsAnswer(const std::vector<Airing>& airings) const;
    // The gallery of a show at the given dimension ("568x320", "1024x578").
    foundation::Value galleryAnswer(const Show& show, const std::string& dimension) const;

    // The image address prefixes of the feeds; the picture URLs append "_WxH.jpg".
    std::string showImagePrefix(const Show& show) const;
    std::string seriesImagePrefix(const Series& series) const;
    std::string videoImagePrefix(const Video& video) const;
    std::string galleryImagePrefix(const Show& show, std::size_t index) const;
    std::string artifactImageURL(const Artifact& artifact) const;

private:
    // Videos are written once and spliced as text into every feed that embeds
    // them; at load-test scale that is most of the work.
    class VideoTexts;

    foundation::Value videoObject(const Video& video) const;
    // Shows and series without their embedded "videos", which the texts add.
    foundation::Value showObject(const Show& show) const;
    foundation::Value seriesObject(const Series& series) const;
    std::string playlistFeed(const Playlist& playlist, const VideoTexts& videos) const;
    foundation::Value categoryObject(int categoryId) const;
    foundation::Value idList(const std::vector<int>& ids, bool asText) const;

    const Catalogue& catalogue_;
    std::string baseURL_;
};

// The named feeds of the dictionary: name, dictionary member, file stem.
struct FeedDescriptor {
    const char* name;
    const char* dictionaryKey;
    const char* fileStem;
};
const std::vector<FeedDescriptor>& namedFeeds();

}  // namespace channel_service
