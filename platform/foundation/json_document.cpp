#include "platform/foundation/json_document.h"

#include <cstdint>

namespace foundation {

Value jsonValue(simdjson::dom::element element)
{
    using Type = simdjson::dom::element_type;
    switch (element.type()) {
    case Type::OBJECT: {
        Dictionary members;
        // A repeated member name keeps the last value.
        for (auto [key, value] : simdjson::dom::object(element))
            members.insert_or_assign(std::string(key), jsonValue(value));
        return Value(std::move(members));
    }
    case Type::ARRAY: {
        const simdjson::dom::array list(element);
        Array elements;
        elements.reserve(list.size());
        for (auto value : list) elements.push_back(jsonValue(value));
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

std::unique_ptr<JsonDocument> JsonDocument::read(std::string& text)
{
    // No text is no document (and an empty buffer may hold no pointer, which
    // simdjson must not be handed).
    if (text.empty()) return nullptr;
    auto document = std::make_unique<JsonDocument>();
    simdjson::dom::parser parser;
    if (parser.allocate(text.size(), kJsonMaximumDepth) != simdjson::SUCCESS) return nullptr;
    // simdjson reads a few bytes past the end: room for them in the text's own buffer.
    text.reserve(text.size() + kJsonDocumentPadding);
    if (parser.parse_into_document(document->document_, text.data(), text.size(), false).get(document->root_) !=
        simdjson::SUCCESS)
        return nullptr;
    std::string().swap(text);
    return document;
}

}  // namespace foundation
