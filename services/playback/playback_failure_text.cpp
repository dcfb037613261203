/*
 * Joins an error's texts into one alert message, with the error overload collecting the parts and
 * the string overload joining them.
 */
#include "services/playback/playback_failure_text.h"

namespace ovl {

namespace {

constexpr const char* kFailureReasonKey = "NSLocalizedFailureReason";
constexpr const char* kRecoverySuggestionKey = "NSLocalizedRecoverySuggestion";

std::string textOf(const foundation::Error& error, const char* key)
{
    // A missing value or one that isn't a string gives an empty text, which the joining then
    // skips.
    auto it = error.userInfo().find(key);
    return it != error.userInfo().end() && it->second.isString() ? it->second.asString() : std::string();
}

bool endsWithStop(const std::string& text) { return !text.empty() && text.back() == '.'; }

}  // namespace

std::string playbackFailureText(const std::string& description, const std::string& failureReason,
                                const std::string& recoverySuggestion)
{
    std::string message;
    const std::string* parts[] = {&description, &failureReason, &recoverySuggestion};
    // "Failed", "No network" and "Retry" give "Failed. No network. Retry. ", with the trailing
    // space. Without a suggestion the last step is skipped, so "Failed" alone stays "Failed".
    for (std::size_t i = 0; i < 3; ++i) {
        if (parts[i]->empty()) continue;
        if (!message.empty() && !endsWithStop(message)) message += ". ";
        message += *parts[i];
        if (i == 2 && !endsWithStop(message)) message += ". ";
    }
    return message;
}

std::string playbackFailureText(const foundation::Error& error)
{
    return playbackFailureText(error.localizedDescription(), textOf(error, kFailureReasonKey),
                               textOf(error, kRecoverySuggestionKey));
}

}  // namespace ovl
