#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/attributed_string.h"
#include "platform/ui/image.h"

namespace ovl {

// One row of an About section: a picture, or a text (the heading or the body).
struct OVLAboutContentItem {
    ui::ImageRef image;
    std::optional<std::string> text;
};

// One section of the About screen: its title, up to two pictures, a heading
// and a body text (with its styled form when it has one).
class OVLAboutSectionModel {
public:
    std::string sectionTitle;
    ui::ImageRef image1;
    ui::ImageRef image2;
    std::optional<std::string> headerText;
    std::optional<std::string> bodyText;
    std::optional<ui::AttributedString> attributedBodyText;

    // The present ones of image1, image2, the heading and the body, in this
    // order; made on the first read and kept from then on.
    const std::vector<OVLAboutContentItem>& orderedContentItems();

private:
    std::optional<std::vector<OVLAboutContentItem>> orderedContentItems_;
};

// The three sections, each made from its content.
std::shared_ptr<OVLAboutSectionModel> ovlAboutTheAppModel();
std::shared_ptr<OVLAboutSectionModel> ovlAboutTheChannelModel();
std::shared_ptr<OVLAboutSectionModel> ovlAboutLumoraModel();

// The application's body styled with the default body attributes, its
// feature list with a head indent of 12 points so wrapped lines hang under
// the text after the bullet.
ui::AttributedString ovlAboutAppAttributedBody(const std::string& body);

}  // namespace ovl
