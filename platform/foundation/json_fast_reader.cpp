#include "platform/foundation/json_fast_reader.h"

#include <simdjson.h>

#include "platform/foundation/json_document.h"

namespace foundation::detail {

namespace {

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
    if (parser.max_depth() != kJsonMaximumDepth && parser.allocate(text.size(), kJsonMaximumDepth) != simdjson::SUCCESS)
        return std::nullopt;
    simdjson::dom::element document;
    if (parser.parse(text.data(), text.size(), true).get(document) != simdjson::SUCCESS) return std::nullopt;
    return jsonValue(document);
}

}  // namespace foundation::detail
