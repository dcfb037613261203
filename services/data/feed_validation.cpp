/*
 * Decides whether a feed may be loaded, before a loader acts on it. A shape names the places where
 * the main list can sit; the list is picked there, then its elements, and the video lists they
 * carry, are checked for a readable identifier where the shape asks for one. The first unreadable
 * identifier fails the whole feed, while an element that is not an object is only reported. The
 * same rule runs over a Value tree and over simdjson's parse: only the lookup function and the
 * viewOf overload differ.
 */
#include "services/data/feed_validation.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "services/data/data_integrity_reporter.h"
#include "services/data/feed_records.h"

namespace ovl {

using foundation::Array;
using foundation::Value;

namespace feed_shapes {
// Each shape gives its alternatives in order of preference, then the identifier key, then whether
// elements carry video lists. Reordering alternatives changes which list is read when both are
// filled.
const FeedListShape series{{{"series"}}, "id", true};
const FeedListShape shows{{{"show"}, {"episode"}}, "id", true};
const FeedListShape videos{{{"videos"}, {"video"}}, "id", false};
const FeedListShape tags{{{"tags"}}, "id", false};
const FeedListShape schedule{{{"airingList", "airing"}}, nullptr, false};
const FeedListShape promotions{{{"promotion"}}, "promotionId", false};
const FeedListShape playlistVideos{{{"playlist", "videos"}, {"playlist", "video"}}, "id", false};
}  // namespace feed_shapes

namespace {

// Held as 64-bit so a wide number can be compared with the 32-bit limits before it is narrowed.
constexpr std::int64_t kSmallest = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kLargest = std::numeric_limits<std::int32_t>::max();

// Walks the path from the top, checking at each step that the value is an object holding the key,
// and gives null as soon as one step fails. The result points into `json` and must not outlive it.
const Value* member(const Value& json, const std::vector<const char*>& path)
{
    const Value* value = &json;
    for (const char* key : path) {
        if (!value->isDictionary() || !value->asDictionary().contains(key)) return nullptr;
        value = &(*value)[key];
    }
    return value;
}

std::string joinedPath(const std::vector<const char*>& path)
{
    std::string text;
    for (const char* key : path) text += (text.empty() ? "" : ".") + std::string(key);
    return text;
}

void reportSkipped(const std::string& summary, Value details)
{
    OVLDataIntegrityReporter::sharedReporter().reportIssue(summary, OVLDataIntegrityIssueTypeAttribute, 2, nullptr,
                                                           std::move(details));
}

void reportSkippedElement(const std::string& feedName, const std::string& list, std::size_t index)
{
    reportSkipped("Feed [" + feedName + "] skips element " + std::to_string(index) + " of \"" + list +
                      "\": not an object",
                  Value::dictionary({{"feed", feedName}, {"list", list}, {"index", static_cast<std::int64_t>(index)}}));
}

// The list of the shape's alternatives that the loaders read: the first that
// is a non-empty array, else the first array; `listAt(path)` answers the
// array at a path, if any. With the index of its alternative.
bool isEmptyList(const Array* list) { return list->empty(); }
bool isEmptyList(const FeedRecordList& list) { return list.empty(); }

template <class List, class ListAt>
std::optional<std::pair<List, std::size_t>> mainListOf(const FeedListShape& shape, ListAt listAt)
{
    // Remembers the first empty array as a fallback, so an empty feed differs from one without a
    // list. With "videos": [] and "video": [7] the result is index 1; with both empty it is index
    // 0.
    std::optional<std::pair<List, std::size_t>> found;
    for (std::size_t index = 0; index < shape.alternatives.size(); ++index) {
        std::optional<List> list = listAt(shape.alternatives[index]);
        if (!list) continue;
        if (!isEmptyList(*list)) return std::pair{*list, index};
        if (!found) found = std::pair{*list, index};
    }
    return found;
}

std::optional<FeedRecordList> valueListAt(const Value& json, const std::vector<const char*>& path)
{
    const Value* list = member(json, path);
    auto* array = list ? list->getArray() : nullptr;
    if (!array) return std::nullopt;
    // Holds a pointer to the array, so `json` must outlive the result.
    return FeedRecordList(*array);
}

std::optional<FeedRecordList> parsedListAt(simdjson::dom::element json, const std::vector<const char*>& path)
{
    // `json` is a by-value handle that each step moves one level down, so the caller's element is
    // untouched.
    for (const char* key : path)
        if (!json.is_object() || json.get_object().at_key(key).get(json) != simdjson::SUCCESS) return std::nullopt;
    simdjson::dom::array array;
    if (json.get_array().get(array) != simdjson::SUCCESS) return std::nullopt;
    return FeedRecordList(array);
}

std::string noListProblem(const FeedListShape& shape, const std::string& feedName)
{
    std::string names;
    for (const auto& path : shape.alternatives) names += (names.empty() ? "\"" : " or \"") + joinedPath(path) + "\"";
    return "The feed [" + feedName + "] has no list " + names;
}

// What the rule reads of one element of a list: whether it is an object, its
// identifier and the video list it carries.
struct ElementView {
    bool isObject = false;
    Value identifier;
    std::optional<FeedRecordList> videos;
};

ElementView viewOf(const Value& element, const char* identifierKey, bool holdsVideos)
{
    ElementView view;
    view.isObject = element.isDictionary();
    if (!view.isObject) return view;
    if (identifierKey) view.identifier = element[identifierKey];
    // An element without a video list leaves `videos` unset and is not failed for it.
    if (holdsVideos)
        if (auto videos = mainListOf<FeedRecordList>(feed_shapes::videos, [&](const auto& path) { return valueListAt(element, path); }))
            view.videos = videos->first;
    return view;
}

ElementView viewOf(simdjson::dom::element element, const char* identifierKey, bool holdsVideos)
{
    ElementView view;
    view.isObject = element.is_object();
    if (!view.isObject) return view;
    simdjson::dom::element identifier;
    // Reads only the identifier into a Value; the rest of the record stays in the parse.
    if (identifierKey && element.get_object().at_key(identifierKey).get(identifier) == simdjson::SUCCESS)
        view.identifier = foundation::jsonValue(identifier);
    if (holdsVideos)
        if (auto videos = mainListOf<FeedRecordList>(feed_shapes::videos, [&](const auto& path) { return parsedListAt(element, path); }))
            view.videos = videos->first;
    return view;
}

// The problem of one list's elements (and of the video lists they carry),
// reporting those that are skipped.
std::optional<std::string> listProblem(const FeedRecordList& elements, const char* identifierKey, bool holdVideos,
                                       const std::string& feedName, const std::string& list)
{
    std::optional<std::string> problem;
    auto check = [&](std::size_t index, const auto& element) {
        // forEachElement has no early exit; once a problem is found the remaining elements are
        // neither checked nor reported.
        if (problem) return;
        const ElementView view = viewOf(element, identifierKey, holdVideos);
        if (!view.isObject) return reportSkippedElement(feedName, list, index);
        // A nested list is checked with the flag off, so the recursion ends after one level; its
        // elements are reported under a name like series[3].videos.
        if (identifierKey && !readableIdentifier(view.identifier))
            problem = "element " + std::to_string(index) + " of \"" + list + "\" has no readable \"" + identifierKey +
                      "\": " + view.identifier.description();
        else if (view.videos)
            problem = listProblem(*view.videos, "id", false, feedName, list + "[" + std::to_string(index) + "].videos");
    };
    elements.forEachElement(check, check);
    return problem;
}

template <class Json, class ListAt>
std::optional<std::string> problemOfFeed(const Json& json, const FeedListShape& shape, const std::string& feedName,
                                         FeedRecordList& records, ListAt listAt)
{
    auto list = mainListOf<FeedRecordList>(shape, [&](const auto& path) { return listAt(json, path); });
    if (!list) return noListProblem(shape, feedName);
    // Set before the elements are checked, so the caller gets the list even when a problem is
    // returned; without a list `records` is left as it was.
    records = list->first;
    auto problem = listProblem(records, shape.identifierKey, shape.elementsHoldVideos, feedName,
                               joinedPath(shape.alternatives[list->second]));
    if (problem) return "The feed [" + feedName + "]: " + *problem;
    return std::nullopt;
}

}  // namespace

void reportUnreadableRecord(const std::string& list, std::size_t index, const Value& record,
                            const std::vector<std::string>& unreadable)
{
    std::string members;
    Array paths;
    for (const auto& path : unreadable) {
        members += (members.empty() ? "\"" : ", \"") + path + "\"";
        paths.push_back(Value(path));
    }
    reportSkipped("Skips record " + std::to_string(index) + " of \"" + list + "\" (id " + record["id"].description() +
                      "): " + members + " cannot be read as its type",
                  Value::dictionary({{"list", list},
                                     {"index", static_cast<std::int64_t>(index)},
                                     {"id", record["id"]},
                                     {"members", Value(std::move(paths))}}));
}

// Each branch brings its form to a 64-bit number, and one range check at the end guards the
// narrowing. 12, 12.0 and "12" all give 12; the text "2147483648" parses but fails the final
// check.
std::optional<std::int32_t> readableIdentifier(const Value& value)
{
    std::int64_t number = 0;
    if (auto integer = value.isInteger() ? value.getInteger() : std::nullopt) {
        number = *integer;
    } else if (value.isDouble()) {
        const double d = value.asDouble();
        // The range is tested before the cast, because converting a double that the integer type
        // cannot hold is undefined. 12.5 fails the trunc test.
        if (!std::isfinite(d) || d != std::trunc(d) || d < double(kSmallest) || d > double(kLargest)) return std::nullopt;
        number = static_cast<std::int64_t>(d);
    } else if (auto* text = value.getString()) {
        const char* end = text->data() + text->size();
        auto [next, error] = std::from_chars(text->data(), end, number);
        // from_chars stops at the first character it cannot use, so "12abc" leaves `next` short of
        // the end and is refused; " 12" and "+12" fail at once.
        if (text->empty() || error != std::errc() || next != end) return std::nullopt;
    } else {
        return std::nullopt;
    }
    if (number < kSmallest || number > kLargest) return std::nullopt;
    return static_cast<std::int32_t>(number);
}

const Array* feedMainList(const Value& json, const FeedListShape& shape)
{
    // A missing array must become nullopt here: mainListOf would take a null pointer inside the
    // optional for a found list and dereference it.
    auto list = mainListOf<const Array*>(shape, [&](const auto& path) -> std::optional<const Array*> {
        const Value* found = member(json, path);
        if (auto* array = found ? found->getArray() : nullptr) return array;
        return std::nullopt;
    });
    return list ? list->first : nullptr;
}

std::optional<std::string> feedProblem(const Value& json, const FeedListShape& shape, const std::string& feedName)
{
    FeedRecordList records;
    return problemOfFeed(json, shape, feedName, records, valueListAt);
}

std::optional<std::string> feedProblem(simdjson::dom::element json, const FeedListShape& shape,
                                       const std::string& feedName, FeedRecordList& records)
{
    // `records` then refers into the parse, which must stay alive while it is used.
    return problemOfFeed(json, shape, feedName, records, parsedListAt);
}

}  // namespace ovl
