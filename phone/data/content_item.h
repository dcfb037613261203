#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "phone/data/object_model.h"
#include "platform/foundation/url.h"

namespace ovl {

// The members shared by shows, series and videos.
class OVLContentItem : public OVLObjectModel, public OVLReferentialIntegrityProtocol {
public:
    virtual std::int64_t identifier() const = 0;
    virtual std::string title() const = 0;
    virtual std::string presentationTitle() const = 0;
    virtual std::string imagePrefix() const = 0;
    virtual std::string category() const = 0;
    virtual std::string descriptionText() const = 0;
    virtual foundation::Array videoIDs() const = 0;
    virtual std::string searchSortTitle() const = 0;
    virtual std::string sharingURLString() const = 0;

    std::optional<foundation::Url> sharingURL() const;
    // "%@_%1.0fx%1.0f.jpg" with the image prefix, width and height.
    std::optional<foundation::Url> imageURLWithSize(double width, double height) const;
};

// "vodudozevivovorara://select?contentType=<type>&contentID=<id>&source=<source>"
// with the source percent-encoded as a query value.
std::optional<foundation::Url> selectDeepLinkURL(const char* contentType, std::int64_t identifier,
                                                 const std::string& source);

}  // namespace ovl
