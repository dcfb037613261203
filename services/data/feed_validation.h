#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "services/data/feed_record_list.h"
#include "platform/foundation/json_document.h"
#include "platform/foundation/value.h"

namespace ovl {

// What a feed must hold before anything is loaded from it. A loader that
// prunes its models by what the feed lists must never read a broken feed as
// an empty one, so the main list has to be there and be an array, and every
// object in it (and in the video lists its objects carry) needs an identifier
// that can be read. Elements that are not objects are skipped by the loaders
// and reported to the integrity reporter.
struct FeedListShape {
    // Members leading from the top level to the main list ({"airingList",
    // "airing"}); with two alternatives, the first that is a non-empty array
    // wins, as the loaders read them ({"videos"} or {"video"}).
    std::vector<std::vector<const char*>> alternatives;
    // The identifier member every object of the list must carry; null when
    // the list's objects carry none the store indexes.
    const char* identifierKey = "id";
    // The list's objects carry video lists ("videos" or "video") of their own.
    bool elementsHoldVideos = false;
};

// The shapes of the feeds the store prunes or indexes by.
namespace feed_shapes {
extern const FeedListShape series;
extern const FeedListShape shows;
extern const FeedListShape videos;
extern const FeedListShape tags;
extern const FeedListShape schedule;
extern const FeedListShape promotions;
// The "playlist" object of a playlist feed, with its "playlistId".
extern const FeedListShape playlistVideos;
}  // namespace feed_shapes

// An identifier as a model stores it: an integer, an integral number or a
// text that is wholly a decimal integer, within the 32-bit range. Anything
// else (a fraction, "12abc", a boolean, null, an out-of-range number) cannot
// be read.
std::optional<std::int32_t> readableIdentifier(const foundation::Value& value);

// The main list of a feed under the shape, or null when it is missing or not
// an array.
const foundation::Array* feedMainList(const foundation::Value& json, const FeedListShape& shape);

// Why the feed cannot be loaded, or nothing when it can. Elements that are not
// objects are reported (with the feed's name) and do not fail the feed.
std::optional<std::string> feedProblem(const foundation::Value& json, const FeedListShape& shape,
                                       const std::string& feedName);

// A feed read for its main list. When simdjson read it, the list's records
// stay in the parse (`document`) and are read into Value one at a time;
// otherwise `json` holds the whole feed. `records` refers into either, so a
// ListFeed stays where it was filled.
struct ListFeed {
    ListFeed() = default;
    ListFeed(const ListFeed&) = delete;
    ListFeed& operator=(const ListFeed&) = delete;

    std::unique_ptr<foundation::JsonDocument> document;
    foundation::Value json;
    FeedRecordList records;
};

// feedProblem for a feed kept in simdjson's parse (its top level an object);
// `records` is set to its main list when it has one.
std::optional<std::string> feedProblem(simdjson::dom::element json, const FeedListShape& shape,
                                       const std::string& feedName, FeedRecordList& records);

}  // namespace ovl
