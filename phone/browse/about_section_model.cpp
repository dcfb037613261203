/*
 * Makes the three About sections and turns a section's filled fields into its list of table rows.
 * A factory fills a model completely before returning it, and the rows are worked out when first
 * asked for. The application's section also carries a styled body, in which the feature list gets
 * a hanging indent.
 */
#include "phone/browse/about_section_model.h"

#include "phone/browse/about_content.h"
#include "phone/shell/theme_attributes.h"
#include "platform/foundation/bundle.h"
#include "platform/foundation/string_compare.h"

namespace ovl {

namespace {

constexpr double kFeatureListHeadIndent = 12;

}  // namespace

// Set the fields before the first call: a picture or text assigned later does not reach the kept
// list. The reference is good as long as the model lives.
const std::vector<OVLAboutContentItem>& OVLAboutSectionModel::orderedContentItems()
{
    if (!orderedContentItems_) {
        std::vector<OVLAboutContentItem> items;
        for (const auto& image : {image1, image2})
            if (image) items.push_back({image, std::nullopt});
        // Present but empty text still makes a row; an unset one does not. With its picture
        // loaded, the application's section gives two rows, picture and body, as it has no
        // heading.
        for (const auto& text : {headerText, bodyText})
            if (text) items.push_back({nullptr, text});
        orderedContentItems_ = std::move(items);
    }
    return *orderedContentItems_;
}

ui::AttributedString ovlAboutAppAttributedBody(const std::string& body)
{
    const ui::TextAttributes attributes = ovlDefaultBodyTextAttributes();
    ui::AttributedString text(body, attributes);
    const std::string list = ovlAboutAppFeatureList();
    // When the body does not contain the list, it simply keeps the default style throughout.
    if (const auto at = body.find(list); at != std::string::npos) {
        // Starting from a copy keeps the body's other attributes on the list, and the paragraph
        // style changes in its head indent alone.
        ui::TextAttributes indented = attributes;
        ui::ParagraphStyle paragraph = attributes.paragraphStyle.value_or(ui::ParagraphStyle{});
        paragraph.headIndent = kFeatureListHeadIndent;
        indented.paragraphStyle = paragraph;
        // Position and length count chars of the UTF-8 string, so a bullet counts as three.
        text.addAttributes(indented, ui::TextRange{at, list.size()});
    }
    return text;
}

std::shared_ptr<OVLAboutSectionModel> ovlAboutTheAppModel()
{
    auto model = std::make_shared<OVLAboutSectionModel>();
    model->sectionTitle = foundation::uppercased("The App");
    model->image1 = ui::Image::named("about_app");
    const auto& bundle = foundation::mainBundleInfo();
    const std::string body =
        ovlAboutAppDescription() + "\n\nVersion " + bundle.shortVersion() + " Build: " + bundle.build();
    // The plain text creates the row and decides its kind, while the styled one is what the cell
    // shows, so both come from the same string.
    model->bodyText = body;
    model->attributedBodyText = ovlAboutAppAttributedBody(body);
    return model;
}

std::shared_ptr<OVLAboutSectionModel> ovlAboutTheChannelModel()
{
    auto model = std::make_shared<OVLAboutSectionModel>();
    model->sectionTitle = foundation::uppercased("The Channel");
    model->image1 = ui::Image::named("about_channel");
    model->headerText = kOVLAboutChannelHeaderText;
    model->bodyText = kOVLAboutChannelBodyText;
    return model;
}

// Both pictures come before the heading, in the order image1, image2.
std::shared_ptr<OVLAboutSectionModel> ovlAboutLumoraModel()
{
    auto model = std::make_shared<OVLAboutSectionModel>();
    model->sectionTitle = foundation::uppercased("Lumora");
    model->image1 = ui::Image::named("about_lumora");
    model->image2 = ui::Image::named("about_lumoralogo");
    model->headerText = kOVLAboutLumoraHeaderText;
    model->bodyText = kOVLAboutLumoraBodyText;
    return model;
}

}  // namespace ovl
