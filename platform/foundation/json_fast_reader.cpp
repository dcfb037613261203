#include "platform/foundation/json_fast_reader.h"

#include <cstdint>
#include <limits>

#include <simdjson.h>

namespace foundation::detail {

namespace {

// The same limit as readJsonDocument's.
constexpr std::size_t kMaximumDepth = 512;

Value convert(simdjson::dom::element element)
{
    using Type = simdjson::dom::element_type;
    switch (element.type()) {
    case Type::OBJECT: {
        Dictionary members;
        // A repeated member name keeps the last value.
        for (auto [key, value] : simdjson::dom::object(element))
            members.insert_or_assign(std::string(key), convert(value));
        return Value(std::move(members));
    }
    case Type::ARRAY: {
        Array elements;
        for (auto value : simdjson::dom::array(element)) elements.push_back(convert(value));
        return Value(std::move(elements));
    }
    case Type::INT64: return Value(static_cast<long long>(std::int64_t(element)));
    // Above the largest signed 64-bit integer: the nearest double, as readJsonDocument does.
    case Type::UINT64: return Value(static_cast<double>(std::uint64_t(element)));
    case Type::DOUBLE: return Value(double(element));
    case Type::STRING: return Value(std::string(std::string_view(element)));
    case Type::BOOL: return Value(bool(element));
    case Type::NULL_VALUE: return Value();
    }
    return Value();
}

simdjson::dom::parser& threadParser()
{
    thread_local simdjson::dom::parser parser(simdjson::SIMDJSON_MAXSIZE_BYTES);
    return parser;
}

}  // namespace

std::optional<Value> readJsonFast(std::string_view text)
{
    // No text is no document (and an empty view may hold no pointer, which
    // simdjson must not be handed).
    if (text.empty()) return std::nullopt;
    auto& parser = threadParser();
    if (parser.max_depth() != kMaximumDepth && parser.allocate(text.size(), kMaximumDepth) != simdjson::SUCCESS)
        return std::nullopt;
    simdjson::dom::element document;
    if (parser.parse(text.data(), text.size(), true).get(document) != simdjson::SUCCESS) return std::nullopt;
    return convert(document);
}

}  // namespace foundation::detail
