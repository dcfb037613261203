/*
 * Builds errors and turns them into text, with description() wrapping whatever message
 * localizedDescription() finds or makes up.
 */
#include "platform/foundation/error.h"

namespace foundation {

Error::Error(std::string domain, std::int64_t code, Dictionary userInfo)
    : domain_(std::move(domain)), code_(code), userInfo_(std::move(userInfo))
{
}

Error Error::withDescription(std::string domain, std::int64_t code, std::string description)
{
    return Error(std::move(domain), code, Dictionary{{kLocalizedDescriptionKey, Value(std::move(description))}});
}

std::string Error::localizedDescription() const
{
    auto found = userInfo_.find(kLocalizedDescriptionKey);
    if (found != userInfo_.end()) {
        // If getString() gives null for the stored value, the generic text below is used, as if
        // the key were missing.
        if (auto* text = found->second.getString()) return *text;
    }
    return "The operation couldn’t be completed. (" + domain_ + " error " + std::to_string(code_) + ".)";
}

std::string Error::description() const
{
    return "Error Domain=" + domain_ + " Code=" + std::to_string(code_) + " \"" + localizedDescription() + "\"";
}

}  // namespace foundation
