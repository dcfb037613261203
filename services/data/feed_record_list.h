#pragma once

#include <cstddef>
#include <optional>

#include "platform/foundation/json_document.h"
#include "platform/foundation/value.h"

namespace ovl {

// The elements of a feed's list, visited in order: those of an array already
// read into Value, or those of a list still in simdjson's parse, each of which
// is read into a Value only while it is visited. So a large feed never exists
// as a whole Value tree: one record at a time does.
class FeedRecordList {
public:
    FeedRecordList() = default;
    explicit FeedRecordList(const foundation::Array& elements) : values_(&elements), size_(elements.size()) {}
    explicit FeedRecordList(simdjson::dom::array elements) : parsed_(elements)
    {
        for ([[maybe_unused]] auto element : elements) ++size_;
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    // Calls visit(index, element) for every element.
    template <class Visit>
    void forEach(Visit&& visit) const
    {
        forEachElement(visit, [&visit](std::size_t index, simdjson::dom::element element) {
            const foundation::Value record = foundation::jsonValue(element);
            visit(index, record);
        });
    }

    // Calls visitValue(index, const Value&) for the elements of an array read
    // into Value, visitParsed(index, simdjson::dom::element) for those of a
    // list in the parse, which are then not read into Value.
    template <class VisitValue, class VisitParsed>
    void forEachElement(VisitValue&& visitValue, VisitParsed&& visitParsed) const
    {
        if (values_) {
            for (std::size_t index = 0; index < values_->size(); ++index) visitValue(index, (*values_)[index]);
        } else if (parsed_) {
            std::size_t index = 0;
            for (auto element : *parsed_) visitParsed(index++, element);
        }
    }

private:
    const foundation::Array* values_ = nullptr;
    std::optional<simdjson::dom::array> parsed_;
    std::size_t size_ = 0;
};

}  // namespace ovl
