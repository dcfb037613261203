#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/value.h"
#include "platform/ui/color.h"

namespace ovl {

// Typed reads of one member of a configuration object: a missing member or a
// value of another type leaves the target unchanged.
void readJsonString(const foundation::Dictionary& object, std::string_view key, std::string& into);
void readJsonBool(const foundation::Dictionary& object, std::string_view key, bool& into);
// A number beyond a float's range leaves the float unchanged as well.
void readJsonFloat(const foundation::Dictionary& object, std::string_view key, float& into);
void readJsonDouble(const foundation::Dictionary& object, std::string_view key, double& into);
// A colour is a non-empty text of hexadecimal digits ("#C52726", "0xC52726", "C52726").
void readJsonColor(const foundation::Dictionary& object, std::string_view key, std::optional<ui::Color>& into);
const foundation::Dictionary* jsonObject(const foundation::Dictionary& object, std::string_view key);
const foundation::Array* jsonArray(const foundation::Dictionary& object, std::string_view key);

// A new model object parsed from `json`; no dictionary gives every default.
template <class Model>
std::shared_ptr<Model> modelFromJSON(const foundation::Dictionary* json)
{
    auto model = std::make_shared<Model>();
    if (json) model->parseJSONDictionary(*json);
    return model;
}

}  // namespace ovl
