#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "services/data/object_model.h"
#include "services/data/shared_text.h"
#include "platform/foundation/url.h"

namespace ovl {

// The members shared by shows, series and videos, with the properties all
// three hold: "title", "descriptionText", "category", "categoryID",
// "imagePrefix", "sharingURLString" and "disabled".
class OVLContentItem : public OVLObjectModel, public OVLReferentialIntegrityProtocol {
    FOUNDATION_OBJECT(OVLContentItem)
public:
    virtual std::int64_t identifier() const = 0;
    virtual std::string presentationTitle() const = 0;
    virtual foundation::Array videoIDs() const = 0;
    virtual std::string searchSortTitle() const = 0;

    std::string title() const { return title_.value_or(""); }
    std::string imagePrefix() const { return imagePrefix_.value_or(""); }
    std::string category() const { return category_.value_or(""); }
    std::string descriptionText() const { return descriptionText_.value_or(""); }
    std::uint32_t categoryID() const { return categoryID_; }
    std::string sharingURLString() const { return sharingURLString_.value_or(""); }
    bool disabled() const { return disabled_; }

    std::optional<foundation::Url> sharingURL() const;
    // "%@_%1.0fx%1.0f.jpg" with the image prefix, width and height.
    std::optional<foundation::Url> imageURLWithSize(double width, double height) const;

protected:
    // Files a relationship issue about this item with the shared reporter.
    void fileRelationshipIssue(const std::string& summary);

    std::optional<std::string> title_;
    // Repeated across many models: one copy of each text.
    SharedText descriptionText_;
    SharedText category_;
    std::uint32_t categoryID_ = 0;
    std::optional<std::string> imagePrefix_;
    std::optional<std::string> sharingURLString_;
    bool disabled_ = false;
};

// "vodudozevivovorara://select?contentType=<type>&contentID=<id>&source=<source>"
// with the source percent-encoded as a query value.
std::optional<foundation::Url> selectDeepLinkURL(const char* contentType, std::int64_t identifier,
                                                 const std::string& source);

}  // namespace ovl
