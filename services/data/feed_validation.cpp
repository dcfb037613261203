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
const FeedListShape series{{{"series"}}, "id", true};
const FeedListShape shows{{{"show"}, {"episode"}}, "id", true};
const FeedListShape videos{{{"videos"}, {"video"}}, "id", false};
const FeedListShape tags{{{"tags"}}, "id", false};
const FeedListShape schedule{{{"airingList", "airing"}}, nullptr, false};
const FeedListShape promotions{{{"promotion"}}, "promotionId", false};
const FeedListShape playlistVideos{{{"playlist", "videos"}, {"playlist", "video"}}, "id", false};
}  // namespace feed_shapes

namespace {

constexpr std::int64_t kSmallest = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kLargest = std::numeric_limits<std::int32_t>::max();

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

// The problem of one list's elements, reporting those that are skipped.
std::optional<std::string> listProblem(const Array& elements, const char* identifierKey, const std::string& feedName,
                                       const std::string& list)
{
    for (std::size_t index = 0; index < elements.size(); ++index) {
        const Value& element = elements[index];
        if (!element.isDictionary()) {
            reportSkippedElement(feedName, list, index);
            continue;
        }
        if (identifierKey && !readableIdentifier(element[identifierKey]))
            return "element " + std::to_string(index) + " of \"" + list + "\" has no readable \"" + identifierKey +
                   "\": " + element[identifierKey].description();
    }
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

std::optional<std::int32_t> readableIdentifier(const Value& value)
{
    std::int64_t number = 0;
    if (auto integer = value.isInteger() ? value.getInteger() : std::nullopt) {
        number = *integer;
    } else if (value.isDouble()) {
        const double d = value.asDouble();
        if (!std::isfinite(d) || d != std::trunc(d) || d < double(kSmallest) || d > double(kLargest)) return std::nullopt;
        number = static_cast<std::int64_t>(d);
    } else if (auto* text = value.getString()) {
        const char* end = text->data() + text->size();
        auto [next, error] = std::from_chars(text->data(), end, number);
        if (text->empty() || error != std::errc() || next != end) return std::nullopt;
    } else {
        return std::nullopt;
    }
    if (number < kSmallest || number > kLargest) return std::nullopt;
    return static_cast<std::int32_t>(number);
}

const Array* feedMainList(const Value& json, const FeedListShape& shape)
{
    const Array* found = nullptr;
    for (const auto& path : shape.alternatives) {
        const Value* list = member(json, path);
        auto* array = list ? list->getArray() : nullptr;
        if (array && !array->empty()) return array;
        if (array && !found) found = array;
    }
    return found;
}

std::optional<std::string> feedProblem(const Value& json, const FeedListShape& shape, const std::string& feedName)
{
    const Array* list = feedMainList(json, shape);
    if (!list) {
        std::string names;
        for (const auto& path : shape.alternatives) names += (names.empty() ? "\"" : " or \"") + joinedPath(path) + "\"";
        return "The feed [" + feedName + "] has no list " + names;
    }
    std::string listName;
    for (const auto& path : shape.alternatives)
        if (const Value* candidate = member(json, path); candidate && candidate->getArray() == list) listName = joinedPath(path);
    auto problem = listProblem(*list, shape.identifierKey, feedName, listName);
    for (std::size_t index = 0; !problem && shape.elementsHoldVideos && index < list->size(); ++index) {
        const Value& element = (*list)[index];
        if (!element.isDictionary()) continue;
        const Array* videos = feedMainList(element, feed_shapes::videos);
        if (videos)
            problem = listProblem(*videos, "id", feedName, listName + "[" + std::to_string(index) + "].videos");
    }
    if (problem) return "The feed [" + feedName + "]: " + *problem;
    return std::nullopt;
}

}  // namespace ovl
