#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/value.h"

namespace cloud {

// Where a device stands in a zone's history: every change after it is new.
class ServerChangeToken {
public:
    explicit ServerChangeToken(std::int64_t sequence) : sequence_(sequence) {}
    std::int64_t sequence() const { return sequence_; }

    foundation::Data encoded() const;
    static std::optional<ServerChangeToken> decode(const foundation::Data& data);
    bool operator==(const ServerChangeToken&) const = default;

private:
    std::int64_t sequence_;
};

// The identity of the account a device is signed in to. Two tokens of the
// same account are equal whatever object holds them.
class IdentityToken {
public:
    explicit IdentityToken(std::string identity) : identity_(std::move(identity)) {}
    const std::string& identity() const { return identity_; }

    foundation::Data encoded() const;
    static std::optional<IdentityToken> decode(const foundation::Data& data);
    bool operator==(const IdentityToken&) const = default;

private:
    std::string identity_;
};

}  // namespace cloud
