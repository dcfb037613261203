/*
 * Builds the tile of one airing and handles its calendar button. The constructor copies the airing
 * and then runs makeText, which stacks time, title, description and button, each placed below the
 * measured height of the one before. Where an airing has both a show and a series, the show
 * supplies title, description and picture. A release of the button hands the copied airing to the
 * calendar.
 */
#include "tablet/browse/schedule_item.h"

#include "lmcode/source/message_center.h"
#include "lmcode/source/rect_shape.h"
#include "lmcode/source/text_box.h"
#include "lmcode/source/text_helpers.h"
#include "tablet/browse/airing_calendar.h"
#include "tablet/browse/browse_parts.h"
#include "tablet/browse/word_cut.h"
#include "tablet/core/image_shape.h"
#include "tablet/core/touch_flags.h"
#include "tablet/data/globals.h"
#include "tablet/data/records.h"

namespace OVL::ScheduleView {

Item::Item(const Data::ScheduleDay&, const Data::Airing& airing)
    : ShowScroller::Item(airing.show), airingRecord(airing)
{
    // The base was given only the show, which may be null, so the record fields are set again
    // here. isSeries is true only when there is a series and no show.
    show = airing.show;
    series = airing.series;
    isSeries = airing.series != nullptr && airing.show == nullptr;
    titleColor = OVL::white;
    titlePressedColor = OVL::yellow;
    // Must come last, as makeText reads the title colour and the airing set above.
    makeText();
}

void Item::makeText()
{
    // The base call comes first because the text group, title and body used below are its parts.
    ShowScroller::Item::makeText();
    timeText = textGroup->addChild(Browse::makeTextBox(tileWidth, OVL::book34, OVL::lightGrey,
                                                       lm::toUpperCase(airingRecord.timeText)));
    timeText->position = lm::Point(0.0f, float(textTop - 8), 0.0f);

    // Both stay empty when the airing has neither a show nor a series.
    std::string title;
    std::string description;
    if (airingRecord.show != nullptr) {
        title = airingRecord.show->fullPresentationTitle;
        description = airingRecord.show->description;
    } else if (airingRecord.series != nullptr) {
        title = airingRecord.series->presentationTitle;
        description = airingRecord.series->description;
    }
    Browse::applyFont(*titleText, OVL::light25);
    titleText->setText(title);
    titleText->textColor = titleColor;
    titleText->position.y = timeText->position.y + timeText->getHeight() + float(titleGap);
    titleText->setLeading(0.95f);
    titleText->doLayout();

    bodyText->setText(Browse::cutAtWord(description, descriptionLimit));
    bodyText->doLayout();
    bodyText->position = lm::Point(titleText->position.x, titleText->position.y + titleText->getHeight() + 5.0f, 0.0f);

    // Icon and label are grouped into one object that serves as the button's image, so the whole
    // group reacts to a press; the button's own label is hidden. With an icon 20 wide, the label
    // starts at 31.
    auto* content = new lm::Object();
    calendarIcon = content->addChild(Browse::makePicture("images/1_Global/calendar.png"));
    lm::TextBox* label = content->addChild(
        Browse::makeTextBox(1000, OVL::book15, OVL::lightGrey, lm::toUpperCase("Add to Calendar")));
    label->useTextBounds(true);
    label->doLayout();
    label->position.x = calendarIcon->getWidth() + float(labelGap);

    calendarButton = new lm::UI::Button();
    calendarButton->label->visible = false;
    calendarButton->setFillColor(lm::Color::transparent);
    calendarButton->setPadding(10.0f);
    calendarButton->setImage(content);
    // Moving left by half the padding lines the icon up with the texts above: a total padding of
    // 20 gives x = -10. The padding therefore has to be set before this line.
    calendarButton->position = lm::Point(-calendarButton->getHorizontalPadding() / 2,
                                         bodyText->position.y + bodyText->getHeight() + float(buttonGap), 0.0f);
    textGroup->addChild(calendarButton);
    lm::MessageCenter::addSubscriber(lm::UI::UI_BUTTON_RELEASED_MESSAGE, this, calendarButton);
}

void Item::loadImage()
{
    // Same precedence as the texts. With neither record no picture is requested.
    if (airingRecord.show != nullptr) {
        image->loadImage(airingRecord.show->imageFileName(pictureWidth, pictureHeight),
                         airingRecord.show->imageURL(pictureWidth, pictureHeight), pictureWidth, pictureHeight, 0);
    } else if (airingRecord.series != nullptr) {
        image->loadImage(airingRecord.series->imageFileName(pictureWidth, pictureHeight),
                         airingRecord.series->imageURL(pictureWidth, pictureHeight), pictureWidth, pictureHeight, 0);
    }
}

void Item::setScale(float s)
{
    ShowScroller::Item::setScale(s);
    // The button doesn't exist until makeText has created it, so an earlier scale change ends
    // here.
    if (calendarButton == nullptr) return;
    const float a = bodyAlpha(s);
    calendarButton->alpha = a;
    calendarButton->visible = a >= 0.0f;
}

void Item::messageHandler(const std::string& message, const lm::Dictionary&, lm::Object* sender)
{
    // The release counts only while touchIsTap is set, so letting go of the button at the end of a
    // drag adds nothing.
    if (sender != calendarButton || message != lm::UI::UI_BUTTON_RELEASED_MESSAGE || !OVL::touchIsTap) return;
    Browse::addAiringToCalendar(airingRecord);
}

}  // namespace OVL::ScheduleView
