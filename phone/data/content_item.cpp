/*
 * Builds an item's sharing and picture URLs and the select deep link from strings; text that does
 * not parse yields no URL.
 */
#include "phone/data/content_item.h"

#include <cstdio>

#include "platform/foundation/percent_encoding.h"

namespace ovl {

std::optional<foundation::Url> OVLContentItem::sharingURL() const { return foundation::Url::parse(sharingURLString()); }

std::optional<foundation::Url> OVLContentItem::imageURLWithSize(double width, double height) const
{
    char size[64];
    // Rounds to whole numbers: 640 and 500 give "_640x500.jpg".
    std::snprintf(size, sizeof size, "_%1.0fx%1.0f.jpg", width, height);
    return foundation::Url::parse(imagePrefix() + size);
}

std::optional<foundation::Url> selectDeepLinkURL(const char* contentType, std::int64_t identifier,
                                                 const std::string& source)
{
    // The source is encoded because an "&" in it would start another parameter; contentType goes
    // in unchanged and must already suit a URL.
    return foundation::Url::parse(std::string("vodudozevivovorara://select?contentType=") + contentType +
                                  "&contentID=" + std::to_string(identifier) + "&source=" +
                                  foundation::percentEncode(source, foundation::AllowedCharacters::Unreserved));
}

}  // namespace ovl
