/*
 * Builds the about menu and its three text pages. Each page's constructor stacks text boxes in
 * content from the top down, reading the laid-out height of one to place the next, then adds the
 * link and hands content to a scroller. Pictures follow another cycle: show calls the page's
 * addPictures and hide destroys what it made, while the boxes stay and only switch their texture
 * cache. Button releases arrive in messageHandler, which passes the back button to Page and the
 * link to linkReleased, overridden where the link leaves the app.
 */
#include "tablet/settings/about_pages.h"

#include <cmath>

#include "lmcode/source/alignment.h"
#include "lmcode/source/button.h"
#include "lmcode/source/file_path.h"
#include "lmcode/source/font.h"
#include "lmcode/source/message_center.h"
#include "lmcode/source/rect_shape.h"
#include "lmcode/source/scroller.h"
#include "lmcode/source/text_box.h"
#include "lmcode/source/texture.h"
#include "platform/foundation/bundle.h"
#include "platform/foundation/string_compare.h"
#include "platform/ui/application.h"
#include "tablet/browse/browse_parts.h"
#include "tablet/core/bundle_path.h"
#include "tablet/data/globals.h"
#include "tablet/settings/about_texts.h"

namespace OVL::Settings {

namespace {

const lm::Color kBodyGrey(0.6f, 0.6f, 0.6f, 1.0f);
const lm::Color kLicenceGrey(0.8f, 0.8f, 0.8f, 1.0f);
const lm::Color kLinkYellow(0.99216f, 0.71765f, 0.08235f, 1.0f);
constexpr float kPictureGap = 30.0f;
// Fixed, so rewording a text whose last line holds the link may move the gap away from it.
constexpr float kInlineLinkX = 66.0f;

// The top of the box's last line, where the inline link sits in the gap.
float lastLineTop(const lm::TextBox& box)
{
    // The count is unsigned, so lines - 1 would wrap for an empty box; that case falls back to the
    // box's top. A last line at 50 in a box placed at 10 gives 60.
    const unsigned lines = box.getNumLines();
    return box.position.y + (lines > 0 ? box.getBoundsForLine(lines - 1).y : 0.0f);
}

}  // namespace

About::About()
{
    setHeading("ABOUT");
    addMenuButton("THE APP", kAboutAppPage);
    addMenuButton("THE CHANNEL", kAboutChannelPage);
    addMenuButton("LUMORA", kAboutLumoraPage);
}

AboutTextPage::AboutTextPage(const std::string& pageTitle)
{
    setTitle(foundation::uppercased(pageTitle));
    // Made here because the derived constructors fill it before addScrollArea gives it to the
    // scroller.
    content = new lm::Object();
}

lm::TextBox* AboutTextPage::addBodyText(const std::string& text, float y)
{
    auto* box = Browse::makeTextBox(columnWidth, book16, kBodyGrey, "");
    box->setLeading(1.15f);
    box->setText(text);
    // Laid out at once, since callers read the box's bounds and last line straight after this
    // returns.
    box->doLayout();
    box->position = lm::Point(0.0f, y, 0.0f);
    texts.push_back(content->addChild(box));
    return box;
}

lm::UI::Button* AboutTextPage::addLink(const std::string& label, float x, float y)
{
    // A page has one link: messageHandler compares the sender with this field alone, so a second
    // call would leave the earlier button without a response.
    link = Browse::makeTextButton(label, book16, kLinkYellow, white, 0.0f);
    link->position = lm::Point(x, y, 0.0f);
    content->addChild(link);
    lm::MessageCenter::addSubscriber(lm::UI::UI_BUTTON_RELEASED_MESSAGE, this, link);
    return link;
}

void AboutTextPage::addScrollArea(int visibleHeight, float y)
{
    scrollArea = new lm::UI::Scroller();
    scrollArea->setScrollBarPlacement(1);
    scrollArea->setContent(content);
    scrollArea->setSize(columnWidth, visibleHeight);
    scrollArea->setScrollBarWidth(5);
    scrollArea->setMaskEnabled(true);
    scrollArea->setVerticalScrollBarVisible(true);
    scrollArea->setHorizontalScrollBarVisible(false);
    scrollArea->enableScrolling(true);
    scrollArea->setScrollThumbCornerRadius(3.0f);
    scrollArea->setScrollTrackVisible(false);
    scrollArea->setScrollBarColor(lm::Color(0.0f, 0.0f, 0.0f, 0.0f));
    scrollArea->position = lm::Point(float(columnX), y, 0.0f);
    addChild(scrollArea);
}

lm::RectShape* AboutTextPage::addPicture(const std::string& path, float x, float y)
{
    // A texture made for this picture alone, because hide removes it outright and must not take it
    // from another user.
    auto* texture = new lm::Texture(lm::FilePath(bundlePath(path)), 0);
    auto* picture = new lm::RectShape(texture, lm::LM_TEX_FIT_NONE, lm::LM_ALIGN_TOP_LEFT);
    picture->position = lm::Point(x, y, 0.0f);
    pictures.push_back(addChild(picture));
    return picture;
}

void AboutTextPage::show()
{
    Page::show();
    // Adds a fresh set each time, so every show needs its hide before the next one or the pictures
    // double up.
    addPictures();
    for (lm::TextBox* box : texts) {
        box->setCacheToTexture(true);
        box->doLayout();
    }
}

void AboutTextPage::hide()
{
    Page::hide();
    for (lm::RectShape* picture : pictures) {
        // The texture is released while the picture is still attached; after removeChild the
        // pointer is not used again, and clear leaves an empty list for the next show.
        picture->removeTexture(true);
        removeChild(picture, true);
    }
    pictures.clear();
    for (lm::TextBox* box : texts) box->setCacheToTexture(false);
}

void AboutTextPage::linkReleased()
{
    lm::Dictionary finderLink;
    finderLink.set("id", int(kChannelFinderPage));
    finderLink.set("channel_finder_link", 1);
    // Calls Page's handler directly: going through this class's own messageHandler with link as
    // the sender would lead back here without end.
    Page::messageHandler(lm::UI::UI_BUTTON_RELEASED_MESSAGE, finderLink, link);
}

void AboutTextPage::messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object* sender)
{
    if (message != lm::UI::UI_BUTTON_RELEASED_MESSAGE) return;
    if (isBackButton(sender)) {
        Page::messageHandler(message, dictionary, sender);
    } else if (sender != nullptr && sender == link) {
        linkReleased();
    }
}

AboutApp::AboutApp() : AboutTextPage("About the app")
{
    description = addBodyText(aboutAppText, 0.0f);
    const float descriptionEnd = description->position.y + description->getBounds().height;
    addLink("Channel Finder", kInlineLinkX, lastLineTop(*description));
    const auto& bundle = foundation::mainBundleInfo();
    // Settings:: is required, as the plain name finds the member of the same name. A description
    // ending at 300 puts this line at 320, and if it is 20 high the licences start at 360.
    versionLine = Browse::makeTextBox(columnWidth, book16, white, Settings::versionLine(bundle.shortVersion(), bundle.build()));
    versionLine->alpha = 0.7f;
    versionLine->position = lm::Point(0.0f, descriptionEnd + 20.0f, 0.0f);
    texts.push_back(content->addChild(versionLine));
    licence = Browse::makeTextBox(columnWidth, book14, kLicenceGrey, "");
    licence->setRichText(true);
    licence->setText(aboutAppLicences);
    licence->doLayout();
    licence->alpha = 0.7f;
    licence->position = lm::Point(0.0f, versionLine->position.y + versionLine->getBounds().height + 20.0f, 0.0f);
    texts.push_back(content->addChild(licence));
    addScrollArea(columnHeight, float(columnTop));
}

void AboutApp::addPictures()
{
    lm::RectShape* graphic = addPicture("images/9_Settings/about_graphic.png", 0.0f, float(columnTop));
    // Right-aligned, which needs the width of the loaded picture, hence the placeholder x of 0
    // above. OVL:: picks the namespace's columnWidth over the class's own 553.
    graphic->position.x = float(margin + 4 * OVL::columnWidth) - graphic->getBounds().width;
}

AboutChannel::AboutChannel() : AboutTextPage("About the channel")
{
    text = Browse::makeTextBox(columnWidth, book16, lm::Color(0.6f, 0.6f, 0.6f, 1.0f), "");
    // Rich text is switched on before setText, a step addBodyText doesn't have, so this box is
    // built by hand.
    text->setRichText(true);
    text->setLeading(1.15f);
    text->setText(aboutChannelText);
    text->doLayout();
    texts.push_back(content->addChild(text));
    addLink("Channel Finder", kInlineLinkX, lastLineTop(*text));
    addScrollArea(columnHeight, float(columnTop));
}

void AboutChannel::addPictures()
{
    lm::RectShape* first = addPicture("images/9_Settings/AboutChannel_1.jpg", float(margin), float(menuTop));
    // Placed from the first picture's real height: one 200 high puts the second 230 below menuTop.
    addPicture("images/9_Settings/AboutChannel_2.jpg", float(margin), first->position.y + first->getBounds().height + kPictureGap);
}

AboutLumora::AboutLumora() : AboutTextPage("About Lumora")
{
    // A child of the page, not of content or pictures, so it stays still while the text scrolls
    // and survives hide.
    logo = addChild(Browse::makePicture("images/9_Settings/AboutLumora_logo_small.png"));
    logo->position = lm::Point(float(columnX), float(menuTop), 0.0f);
    introduction = Browse::makeTextBox(columnWidth, light20, white, "");
    introduction->setLeading(1.1f);
    introduction->setText(aboutLumoraIntroduction);
    introduction->doLayout();
    texts.push_back(content->addChild(introduction));
    body = addBodyText(aboutLumoraBody, introduction->getBounds().height + 13.0f);
    // Unlike the other two pages, the link starts its own line at the left edge, directly under
    // the body.
    addLink(lumoraWebLabel, 0.0f, body->position.y + body->getBounds().height);
    const float logoHeight = logo->getBounds().height;
    // The scroller loses what the logo and gap take. A logo 60 high leaves 570 - 60 - 16 = 494,
    // starting 76 below menuTop, so the bottom stays at menuTop + 570.
    addScrollArea(int(std::trunc(float(columnHeight) - logoHeight - float(logoGap))),
                  float(menuTop) + logoHeight + float(logoGap));
}

void AboutLumora::addPictures()
{
    lm::RectShape* first = addPicture("images/9_Settings/AboutLumora_1.jpg", float(margin), float(menuTop));
    addPicture("images/9_Settings/AboutLumora_2.jpg", float(margin), first->position.y + first->getBounds().height + kPictureGap);
}

// Replaces the base's jump to the channel finder page, so Page never sees this release.
void AboutLumora::linkReleased() { ui::Application::shared().openURL(lumoraWebURL); }

std::string versionLine(const std::string& shortVersion, const std::string& build)
{
    return "Version " + shortVersion + " Build: " + build;
}

}  // namespace OVL::Settings
