/*
 * Turns each token into a JSON object with a single key and back again. Decoding gives nothing
 * when the bytes do not parse or the value has the wrong type, so callers must handle an absent
 * token.
 */
#include "platform/cloud/tokens.h"

#include "platform/foundation/json.h"

namespace cloud {

using foundation::Value;

namespace {

foundation::Data bytesOf(const Value& value)
{
    std::string text = foundation::writeJson(value);
    return foundation::Data(text.begin(), text.end());
}

std::optional<Value> parsed(const foundation::Data& data)
{
    return foundation::parseJson(std::string_view(reinterpret_cast<const char*>(data.data()), data.size())).value;
}

}  // namespace

foundation::Data ServerChangeToken::encoded() const { return bytesOf(Value::dictionary({{"sequence", sequence_}})); }

std::optional<ServerChangeToken> ServerChangeToken::decode(const foundation::Data& data)
{
    auto value = parsed(data);
    if (!value) return std::nullopt;
    const Value& sequence = (*value)["sequence"];
    // Only the type is checked; whether the number fits the zone's history is decided in
    // finishPage().
    if (!sequence.isInteger()) return std::nullopt;
    return ServerChangeToken(sequence.asInteger());
}

foundation::Data IdentityToken::encoded() const { return bytesOf(Value::dictionary({{"identity", identity_}})); }

std::optional<IdentityToken> IdentityToken::decode(const foundation::Data& data)
{
    auto value = parsed(data);
    if (!value) return std::nullopt;
    auto* identity = (*value)["identity"].getString();
    // An empty identity is refused, since all tokens holding one would compare equal.
    if (!identity || identity->empty()) return std::nullopt;
    return IdentityToken(*identity);
}

}  // namespace cloud
