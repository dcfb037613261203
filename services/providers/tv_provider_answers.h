#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/providers/tv_provider.h"

namespace ovl::tv_provider_answers {

// Readers of the provider lookup service's XML answers. Each returns nothing
// when the body is not a well-formed XML document with a root element, or
// when it declares a document type (no DTD is ever read). A document without
// the expected elements is no failure: it reads as no value, an empty list.
// The first "kpiid" element, in document order, whose text is a decimal
// number. The outer optional is the document, the inner one the identifier.
std::optional<std::optional<std::int64_t>> serviceIdentifier(std::string_view body);

// One provider per "provider" element, sorted ascending by name (byte order;
// equal names keep document order).
std::optional<std::vector<OVLTVProvider>> providers(std::string_view body);

// The first "clientinfo" element whose "clientid" is a number, named `name`.
std::optional<std::optional<OVLTVExtendedDetailTVProvider>> providerMessage(std::string_view body,
                                                                             const std::string& name);

// The text of the first "result" child of a "request" element.
std::optional<std::optional<std::string>> requestResult(std::string_view body);

// Sorts by name, byte order, keeping the order of equal names.
template <typename Provider>
void sortByName(std::vector<Provider>& list)
{
    std::stable_sort(list.begin(), list.end(), [](const Provider& a, const Provider& b) { return a.name < b.name; });
}

}  // namespace ovl::tv_provider_answers
