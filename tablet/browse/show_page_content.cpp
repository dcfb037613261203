/*
 * Builds a show page's sections and answers the taps in them. The set methods each make a body and
 * hand it to addSection, which puts a separator above it, files it under its id, restacks the
 * sections and resizes the clip. Text boxes and separators take their width when they are made, so
 * setWidth has to come first, and clear comes before the page is filled again. Touches on the
 * description switch its length, while button releases lead to the calendar or to openLink.
 */
#include "tablet/browse/show_page_content.h"

#include <cmath>
#include <iostream>

#include "lmcode/source/button.h"
#include "lmcode/source/event.h"
#include "lmcode/source/geometry_mask.h"
#include "lmcode/source/markup.h"
#include "lmcode/source/message_center.h"
#include "lmcode/source/rect_shape.h"
#include "lmcode/source/text_box.h"
#include "lmcode/source/text_helpers.h"
#include "platform/ui/application.h"
#include "tablet/browse/airing_calendar.h"
#include "tablet/browse/browse_parts.h"
#include "tablet/browse/show_page_thumbs.h"
#include "tablet/browse/word_cut.h"
#include "tablet/core/touch_flags.h"
#include "tablet/data/globals.h"
#include "tablet/data/records.h"

namespace OVL::ShowPage {

// The size is counted in bytes of the plain text: with a limit of 230, a text of 229 stays whole
// and one of 230 gets the toggle. The cut comes before the escaping, so it cannot split an escaped
// character, and the toggle is added after it, so its tags still work as markup.
std::string descriptionMarkup(const std::string& text, std::size_t limit, bool expanded)
{
    if (text.size() < limit) return lm::escapeMarkup(text);
    const std::string toggle =
        "<coloredText color='" + OVL::grey.toString() + "'>" + (expanded ? "  [-]" : "  [+]") + "</coloredText>";
    return lm::escapeMarkup(expanded ? text : Browse::cutAtWord(text, limit)) + toggle;
}

bool isOpenableStoreLink(const std::string& link)
{
    const std::string lower = lm::toLowerCase(link);
    // Searching backwards from position 0 can match only at the very front, so a link that merely
    // contains the scheme further on is turned down. The lower-casing lets an upper-case scheme
    // through.
    return lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
}

Content::Content(Data::Store& store) : store_(store)
{
    clipShape = new lm::RectShape(0.0f, 0.0f, 0.0f);
    mask_ = std::make_unique<lm::GeometryMask>(clipShape, true, false);
    addModifier(mask_.get());
    openLink = [](const std::string& link) { ui::Application::shared().openURL(link); };
}

Content::~Content()
{
    // The mask belongs to mask_, which is destroyed before the base class. Taking it off here
    // keeps the base from holding a modifier that is already gone.
    removeModifier(mask_.get(), false);
}

// This also sets the clip's height to 0, and addSection is what gives it a height again. Bodies
// already built keep their old width.
void Content::setWidth(int columnWidth)
{
    width = columnWidth;
    clipShape->reshape(float(width), 0.0f, 0.0f);
}

float Content::totalHeight() const
{
    return getHeight() + float(sectionGap);
}

void Content::setClipOffset(float y)
{
    clipShape->position.y = y;
}

// An unknown id gives 0, which is also the top of the first section; sectionIds tells the two
// apart.
float Content::sectionTop(int id) const
{
    const auto found = sections.find(id);
    return found == sections.end() ? 0.0f : found->second->position.y;
}

float Content::sectionHeight(int id) const
{
    const auto found = sections.find(id);
    return found == sections.end() ? 0.0f : found->second->getHeight();
}

lm::RectShape* Content::makeSeparator() const
{
    auto* line = new lm::RectShape(float(width), float(separatorHeight), 0.0f);
    line->fillColor = OVL::darkGrey;
    return line;
}

// An id may be added once between two calls of clear, since a second time would list it twice in
// the order. The holder is filled before the stacking, which measures it, and the clip comes last
// because it needs the stacked height.
void Content::addSection(lm::Object* body, int id)
{
    auto* holder = new lm::Object();
    lm::RectShape* separator = holder->addChild(makeSeparator());
    separator->alpha = 0.5f;
    body->position.y = float(bodyTop);
    holder->addChild(body);
    addChild(holder);
    sections[id] = holder;
    sectionOrder.push_back(id);
    layoutSections();
    clipShape->reshape(clipShape->getWidth(), getHeight() + float(sectionGap), 0.0f);
}

// Sections stack in the order they were added, not by id. Heights of 100 and 200 put the first at
// 0, the second at 138 and a third at 376.
void Content::layoutSections()
{
    float y = 0.0f;
    for (int id : sectionOrder) {
        lm::Object* holder = sections[id];
        holder->position.y = y;
        y += holder->getHeight() + float(sectionGap);
    }
}

// The maps and pointers name objects among the removed children, so they are reset along with
// them; the handlers compare against these members.
void Content::clear()
{
    removeAllChildren(true);
    sections.clear();
    sectionOrder.clear();
    airingButtons.clear();
    storeButton = nullptr;
    descriptionBox = nullptr;
    expanded = false;
}

void Content::setDescription(const std::string& heading, const std::string& text)
{
    auto* body = new lm::Object();
    lm::TextBox* headingBox = body->addChild(Browse::makeTextBox(width, OVL::light20, OVL::white, heading));
    descriptionBox = body->addChild(Browse::makeTextBox(width, OVL::book16, OVL::grey));
    descriptionBox->setLeading(1.0f);
    descriptionBox->setRichText(true);
    descriptionBox->useTextBounds(true);
    descriptionBox->addEvent(lm::LM_TOUCH_BEGAN_INSIDE_EVENT, this);
    descriptionBox->addEvent(lm::LM_TOUCH_ENDED_EVERYWHERE_EVENT, this);
    fullDescription = text;
    // Fills and lays out the box from fullDescription, which therefore has to be set first.
    // addSection can then measure the body with its collapsed text.
    setExpanded(false);
    descriptionBox->position.y = headingBox->getHeight() + 5.0f;
    addSection(body, 0);
}

void Content::setExpanded(bool flag)
{
    if (descriptionBox == nullptr) return;
    descriptionBox->setText(descriptionMarkup(fullDescription, descriptionLimit, flag));
    descriptionBox->doLayout();
    // The description's height has changed, so the sections after it have to move.
    layoutSections();
    expanded = flag;
}

void Content::setFullEpisodes(const std::vector<Video*>& videos)
{
    auto* body = new lm::Object();
    float y = 0.0f;
    for (Video* video : videos) {
        auto* thumb = body->addChild(new VideoThumb(video, store_));
        thumb->position.y = y;
        y += thumb->getHeight() + float(thumbGap);
    }
    addSection(body, 1);
}

void Content::setVideos(const std::vector<Video*>& videos)
{
    auto* body = new lm::Object();
    float x = 0.0f;
    float y = 0.0f;
    for (Video* video : videos) {
        // Full episodes have their own section, so they are passed over here and take up no cell.
        if (video->type == Video::FullEpisode) continue;
        auto* thumb = body->addChild(new VideoThumb(video, store_));
        thumb->position = lm::Point(x, y, 0.0f);
        // x doubles as the column marker: 0 means the left column was just filled. Thumbs 100 wide
        // and 50 high go to (0, 0), (128, 0), (0, 78) and (128, 78); an odd last one leaves the
        // right cell empty.
        if (x == 0.0f) {
            x = thumb->getWidth() + float(thumbGap);
        } else {
            x = 0.0f;
            y += thumb->getHeight() + float(thumbGap);
        }
    }
    addSection(body, 2);
}

void Content::setGallery(const Data::ShowGallery& gallery)
{
    auto* body = new lm::Object();
    body->addChild(new GalleryThumb(gallery));
    addSection(body, 3);
}

void Content::setAirings(const std::vector<Data::Airing>& airings, const std::string& storeLink)
{
    auto* body = new lm::Object();
    lm::TextBox* intro = body->addChild(Browse::makeTextBox(
        1000, OVL::book16, OVL::grey,
        airings.empty() ? "This show is not currently airing."
                        : "This show is scheduled to show on air at the following times ET/PT.\n"
                          "Tap a time to add to your calendar."));
    intro->useTextBounds(true);
    intro->doLayout();
    float y = intro->getHeight() + float(airingListGap);
    for (const Data::Airing& airing : airings) {
        auto* row = new lm::Object();
        lm::RectShape* icon = row->addChild(Browse::makePicture("images/1_Global/calendar.png"));
        icon->position.y = -1.0f;
        lm::TextBox* text = row->addChild(Browse::makeTextBox(
            1000, OVL::book15, OVL::lightGrey, lm::toUpperCase(airing.dayLabel + ", " + airing.timeText)));
        text->useTextBounds(true);
        text->doLayout();
        text->position = lm::Point(icon->getWidth() + float(iconGap), -2.0f, 0.0f);

        auto* button = new lm::UI::Button();
        button->label->visible = false;
        button->setFillColor(lm::Color::transparent);
        button->setPressedFillColor(lm::Color::transparent);
        button->setImage(row);
        // The button adds padding around its picture, so it is moved left by half of the
        // horizontal total to line the icon up with the text above.
        button->position = lm::Point(-button->getHorizontalPadding() / 2, std::floor(y), 0.0f);
        button->dictionary.set("show", static_cast<void*>(airing.show));
        lm::MessageCenter::addSubscriber(lm::UI::UI_BUTTON_RELEASED_MESSAGE, this, button);
        // The map keeps its own copy of the airing, so the caller's list may go after this call.
        // The show and series behind its pointers have to stay.
        airingButtons[button] = airing;
        body->addChild(button);
        y += button->getHeight() + float(airingRowGap);
    }
    if (!storeLink.empty()) {
        lm::RectShape* separator = body->addChild(makeSeparator());
        // The line was added at y 0, within the space already filled, so the body's height is
        // still that of the airings and the line lands below them.
        separator->position.y = body->getHeight() + float(bodyTop);
        storeButton = new lm::UI::Button();
        storeButton->label->visible = false;
        storeButton->setFillColor(lm::Color::transparent);
        storeButton->setPressedFillColor(lm::Color::transparent);
        storeButton->setImage(Browse::makePicture("images/6_Show/itunes.png"));
        storeButton->position =
            lm::Point(-storeButton->getHorizontalPadding() / 2, separator->position.y + float(bodyTop), 0.0f);
        storeButton->dictionary.set("itunesLink", storeLink);
        body->addChild(storeButton);
        lm::MessageCenter::addSubscriber(lm::UI::UI_BUTTON_RELEASED_MESSAGE, this, storeButton);
    }
    addSection(body, 4);
}

// The text toggles only when the touch began inside it and still counts as a tap when it ends.
// Every touch end clears the flag, so a press that turned into a drag cannot count for a later
// touch.
void Content::eventHandler(lm::Event& event)
{
    if (event.type == lm::LM_TOUCH_BEGAN_INSIDE_EVENT && event.source == descriptionBox) {
        descriptionPressed = true;
    } else if (event.type == lm::LM_TOUCH_ENDED_EVERYWHERE_EVENT) {
        if (event.source == descriptionBox && descriptionPressed && OVL::touchIsTap) setExpanded(!expanded);
        descriptionPressed = false;
    }
}

void Content::messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object* sender)
{
    if (message != lm::UI::UI_BUTTON_RELEASED_MESSAGE || !OVL::touchIsTap) return;
    // storeButton is null when the show has no store link, so without the null test a message with
    // no sender would be taken for a store tap.
    if (sender != nullptr && sender == storeButton) {
        if (!dictionary.has("itunesLink")) return;
        const std::string link = dictionary.getString("itunesLink");
        if (!isOpenableStoreLink(link)) {
            std::cout << "Content: store link refused, not http or https: " << link << std::endl;
            return;
        }
        std::cout << link << std::endl;
        openLink(link);
        return;
    }
    // The cast pointer serves only as a key for the lookup, so a sender of another type is simply
    // not found.
    const auto found = airingButtons.find(static_cast<lm::UI::Button*>(sender));
    if (found == airingButtons.end()) return;
    const Data::Airing& airing = found->second;
    // An airing with neither a show nor a series behind it is not put in the calendar.
    if (airing.show != nullptr || airing.series != nullptr) Browse::addAiringToCalendar(airing);
}

}  // namespace OVL::ShowPage
