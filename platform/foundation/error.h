#pragma once

#include <cstdint>
#include <string>

#include "platform/foundation/value.h"

namespace foundation {

inline constexpr const char* kLocalizedDescriptionKey = "NSLocalizedDescription";

// A failure as the phone side passes it on: a reverse-DNS domain, a small
// integer code and user info holding, among others, the message under
// kLocalizedDescriptionKey.
class Error {
public:
    Error() = default;
    Error(std::string domain, std::int64_t code, Dictionary userInfo = {});
    // An error whose user info holds only the message.
    static Error withDescription(std::string domain, std::int64_t code, std::string description);

    const std::string& domain() const { return domain_; }
    std::int64_t code() const { return code_; }
    const Dictionary& userInfo() const { return userInfo_; }

    // The message of the user info, or a generic text naming domain and code.
    std::string localizedDescription() const;
    // "Error Domain=<domain> Code=<code> \"<message>\"", for logs.
    std::string description() const;

    bool operator==(const Error& other) const = default;

private:
    std::string domain_;
    std::int64_t code_ = 0;
    Dictionary userInfo_;
};

}  // namespace foundation
