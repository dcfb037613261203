#pragma once

#include <memory>
#include <string>

#include <simdjson.h>

#include "platform/foundation/value.h"

namespace foundation {

// How deep a document's arrays and objects may nest (readJsonDocument's limit too).
inline constexpr std::size_t kJsonMaximumDepth = 512;

// Room simdjson reads past a text's end; a text read with this much spare
// capacity is parsed where it lies.
inline constexpr std::size_t kJsonDocumentPadding = simdjson::SIMDJSON_PADDING;

// A JSON document kept as simdjson's parse, so that a reader can turn the
// parts it needs into Value one at a time instead of building the whole
// document's tree first. The document keeps only simdjson's tape and strings:
// the text and the parser's working buffers are released once it is parsed,
// and a reader may read another document while it holds this one.
class JsonDocument {
public:
    // The document, or null when simdjson refuses the text (parseJson reads
    // those with its exact reader). The text is released once it is parsed;
    // a refused text stays as it was.
    static std::unique_ptr<JsonDocument> read(std::string& text);

    simdjson::dom::element root() const { return root_; }

private:
    simdjson::dom::document document_;
    simdjson::dom::element root_;
};

// A parsed element as the Value parseJson gives for it.
Value jsonValue(simdjson::dom::element element);

}  // namespace foundation
