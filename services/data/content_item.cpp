/*
 * Registers the fields that content items have in common with the object model and derives URLs
 * from them and from plain arguments. The URL functions keep no state: they join strings from
 * current values and hand the result to Url::parse, so a caller must test the optional before use.
 */
#include "services/data/content_item.h"

#include <cstdio>

#include "services/data/data_integrity_reporter.h"
#include "platform/foundation/percent_encoding.h"

namespace ovl {

const foundation::ClassInfo& OVLContentItem::staticClassInfo()
{
    using C = OVLContentItem;
    static const foundation::ClassInfo info =
        foundation::ClassBuilder<C>("OVLContentItem", OVLObjectModel::staticClassInfo())
            .property("title", &C::title_)
            .property("descriptionText", &C::descriptionText_)
            .kind(foundation::PropertyKind::Text)
            .property("category", &C::category_)
            .kind(foundation::PropertyKind::Text)
            .property("categoryID", &C::categoryID_)
            .property("imagePrefix", &C::imagePrefix_)
            .property("sharingURLString", &C::sharingURLString_)
            .property("disabled", &C::disabled_)
            .build();
    return info;
}

void OVLContentItem::fileRelationshipIssue(const std::string& summary)
{
    // shared_from_this() needs an item already owned by a shared_ptr, so an issue cannot be filed
    // from a constructor.
    OVLDataIntegrityReporter::sharedReporter().reportIssue(summary, OVLDataIntegrityIssueTypeRelationship, 3,
                                                           shared_from_this(), foundation::Value());
}

std::optional<foundation::Url> OVLContentItem::sharingURL() const { return foundation::Url::parse(sharingURLString()); }

std::optional<foundation::Url> OVLContentItem::imageURLWithSize(double width, double height) const
{
    char size[64];
    // The format rounds to whole numbers: prefix "p/a" at 320 by 180 gives "p/a_320x180.jpg".
    std::snprintf(size, sizeof size, "_%1.0fx%1.0f.jpg", width, height);
    return foundation::Url::parse(imagePrefix() + size);
}

std::optional<foundation::Url> selectDeepLinkURL(const char* contentType, std::int64_t identifier,
                                                 const std::string& source)
{
    // The source alone is percent-encoded; contentType goes in as given and must already be fit
    // for a query. Identifier 42 and source "a b" end in "contentID=42&source=a%20b".
    return foundation::Url::parse(std::string("vodudozevivovorara://select?contentType=") + contentType +
                                  "&contentID=" + std::to_string(identifier) + "&source=" +
                                  foundation::percentEncode(source, foundation::AllowedCharacters::Unreserved));
}

}  // namespace ovl
