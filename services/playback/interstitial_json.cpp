/*
 * Reads single members out of a parsed JSON dictionary and passes a value on only when its type
 * fits. Lookups go through `member`, and the float and double readers add `number` on top. Because
 * a reader writes nothing on a mismatch, a model can set its defaults first and then read every
 * key without checking for presence.
 */
#include "services/playback/interstitial_json.h"

#include <limits>

#include "services/data/hex_color.h"

namespace ovl {

namespace {

// The pointer leads into `object` itself, so it is good only while that dictionary lives and keeps
// the entry; jsonObject and jsonArray pass on the same limit.
const foundation::Value* member(const foundation::Dictionary& object, std::string_view key)
{
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &found->second;
}

// Integers and doubles both count as numbers, but a boolean does not, so true is never read as 1.
std::optional<double> number(const foundation::Dictionary& object, std::string_view key)
{
    const auto* value = member(object, key);
    if (!value || !(value->isInteger() || value->isDouble())) return std::nullopt;
    return value->getDouble();
}

}  // namespace

void readJsonString(const foundation::Dictionary& object, std::string_view key, std::string& into)
{
    const auto* value = member(object, key);
    if (value && value->isString()) into = value->asString();
}

void readJsonBool(const foundation::Dictionary& object, std::string_view key, bool& into)
{
    const auto* value = member(object, key);
    // Numbers are accepted as flags as well. The type test has to come first because the result of
    // getBool is dereferenced unchecked.
    if (value && (value->isBool() || value->isInteger() || value->isDouble())) into = *value->getBool();
}

void readJsonFloat(const foundation::Dictionary& object, std::string_view key, float& into)
{
    constexpr double largest = std::numeric_limits<float>::max();
    // The range is tested as a double, before the cast: 1e39 is refused while 3e38 is stored. NaN
    // fails both comparisons and is refused too.
    if (const auto read = number(object, key); read && *read >= -largest && *read <= largest)
        into = static_cast<float>(*read);
}

void readJsonDouble(const foundation::Dictionary& object, std::string_view key, double& into)
{
    if (const auto read = number(object, key)) into = *read;
}

void readJsonColor(const foundation::Dictionary& object, std::string_view key, std::optional<ui::Color>& into)
{
    const auto* value = member(object, key);
    if (!value || !value->isString() || value->asString().empty()) return;
    if (const auto color = gvnColorWithHexString(value->asString())) into = color;
}

const foundation::Dictionary* jsonObject(const foundation::Dictionary& object, std::string_view key)
{
    const auto* value = member(object, key);
    return value ? value->getDictionary() : nullptr;
}

const foundation::Array* jsonArray(const foundation::Dictionary& object, std::string_view key)
{
    const auto* value = member(object, key);
    return value ? value->getArray() : nullptr;
}

}  // namespace ovl
