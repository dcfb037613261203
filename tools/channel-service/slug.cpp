/*
 * Builds a slug in one pass, holding each dash back until another word follows, so none leads,
 * trails or doubles.
 */
#include "tools/channel-service/slug.h"

#include <cctype>

namespace channel_service {

std::string slugOf(const std::string& title)
{
    std::string slug;
    bool dash = false;
    // Unsigned, because std::isalnum is undefined for negative values.
    for (unsigned char c : title) {
        if (std::isalnum(c)) {
            if (dash && !slug.empty()) slug += '-';
            slug += static_cast<char>(std::tolower(c));
            dash = false;
        } else {
            dash = true;
        }
    }
    return slug;
}

}  // namespace channel_service
