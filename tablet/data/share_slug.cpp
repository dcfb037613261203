#include "tablet/data/share_slug.h"

#include <algorithm>

#include "lmcode/source/text_helpers.h"
#include "platform/foundation/percent_encoding.h"

namespace OVL::Data {

std::string titleSlug(const std::string& title, bool forVideo)
{
    std::string slug = lm::toLowerCase(title);
    std::replace(slug.begin(), slug.end(), ' ', '-');
    std::string removed = ",'?.:";
    if (forVideo) removed += "\"%";
    std::erase_if(slug, [&](char c) { return removed.find(c) != std::string::npos; });
    // A slug is one path segment: "/" and other reserved bytes are escaped too.
    return foundation::percentEncode(slug, foundation::AllowedCharacters::Unreserved);
}

}  // namespace OVL::Data
