#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/social/link_shortener.h"

namespace OVL::Social {

// A link shortener whose every answer ends in `useLink` on the main queue:
// with the short link, or, when the shortening failed, with the long one
// after the line "Shortening failed for link <long>: status code: <code>,
// status text: <text>".
std::unique_ptr<social::LinkShortener> makeLinkShortener(std::function<void(const std::string& link)> useLink);

// Gives the package's shortener account (login, key, service address) to
// the shortener's shared configuration before a shortening.
void configureLinkShortener();

}  // namespace OVL::Social
