#pragma once

#include <map>
#include <string>

#include "tablet/data/records.h"

// Tag and category names from maps, in place of the store's database.
class FakeNames : public OVL::Data::CatalogueNames {
public:
    std::map<int, std::string> tagNames;
    std::map<int, std::string> categoryNames;
    std::string tagNameForId(int id) override { return tagNames.count(id) ? tagNames[id] : ""; }
    std::string categoryNameForId(int id) override { return categoryNames.count(id) ? categoryNames[id] : ""; }
};
