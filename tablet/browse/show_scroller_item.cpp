/*
 * Builds one tile from a picture and an optional text group, which meet at the item's origin:
 * picture to the left, text to the right, both centred vertically on it. The scroller drives it
 * through setScale, activate and deactivate. Construction makes only the picture; until makeText
 * is called, textGroup is null and the methods that use it skip the text.
 */
#include "tablet/browse/show_scroller_item.h"

#include "lmcode/source/rect_shape.h"
#include "lmcode/source/text_box.h"
#include "tablet/browse/browse_parts.h"
#include "tablet/core/image_shape.h"
#include "tablet/data/globals.h"
#include "tablet/data/records.h"

namespace OVL::ShowScroller {

Item::Item(Show* itemShow)
    : tileWidth(OVL::indent + 6 * OVL::columnWidth), textWidth(tileWidth - 25), titleColor(OVL::white),
      titlePressedColor(OVL::yellow), show(itemShow)
{
    setUpButton();
}

Item::Item(Series* itemSeries)
    : tileWidth(OVL::indent + 6 * OVL::columnWidth), textWidth(tileWidth - 25), titleColor(OVL::white),
      titlePressedColor(OVL::yellow), series(itemSeries), isSeries(true)
{
    setUpButton();
}

Item::~Item()
{
    image->unloadImage();
}

void Item::setUpButton()
{
    makeImage();
    label->visible = false;
    setFillColor(lm::Color::transparent);
    background->fillColor = lm::Color::transparent;
    setPadding(0.0f);
}

void Item::makeImage()
{
    image = new OVL::ImageShape(0);
    image->setSize(imageWidth, imageHeight);
    image->position = lm::Point(-image->getWidth(), -109.0f, 0.0f);
    addChild(image);
}

void Item::loadImage()
{
    // isSeries picks the record to read, and that pointer must not be null.
    const std::string file = isSeries ? series->imageFileName(imageWidth, imageHeight) : show->imageFileName(imageWidth, imageHeight);
    const std::string url = isSeries ? series->imageURL(imageWidth, imageHeight) : show->imageURL(imageWidth, imageHeight);
    image->loadImage(file, url, 500, 217, 0);
}

void Item::makeText()
{
    // Meant to run once: a further call would add a second group beside the first.
    textGroup = new lm::Object();
    textGroup->position = lm::Point(float(OVL::margin), -109.0f, 0.0f);
    auto* rule = textGroup->addChild(new lm::RectShape(float(tileWidth), 1.0f, 0.0f));
    rule->fillColor = OVL::darkGrey;
    titleText = textGroup->addChild(Browse::makeTextBox(textWidth, OVL::light29, titleColor));
    titleText->setLeading(0.9f);
    titleText->useTextBounds(true);
    titleText->position = lm::Point(0.0f, 21.0f, 0.0f);
    bodyText = textGroup->addChild(Browse::makeTextBox(textWidth, OVL::book16, OVL::grey));
    bodyText->setLeading(1.0f);
    addChild(textGroup);
}

void Item::activate(bool load)
{
    if (!visible) {
        visible = true;
        fitBackground();
        // Applies the stored scale again so that picture, text and background agree when the tile
        // appears.
        setScale(scale);
    }
    if (load) {
        // The scroller calls this on every update, so a picture present or on its way must not be
        // requested again.
        if (!image->hasImage() && !image->isLoading()) loadImage();
    } else {
        // Sizes the image without loading it, because setScale and fitBackground measure from it.
        image->setSize(500, 217);
    }
}

void Item::deactivate()
{
    if (!visible) return;
    visible = false;
    image->unloadImage();
}

float Item::bodyAlpha(float s) const
{
    // Full at scale 1 and zero at fadeScale, linear between them; fadeScale must not be 1.
    return 1.0f - (s - 1.0f) / (fadeScale - 1.0f);
}

void Item::setScale(float s)
{
    scale = s;
    image->scale = lm::Point(s, s, 1.0f);
    // Keeps the right edge at x = 0 and the middle at y = 0 for any scale, matching the scroller,
    // which sets the item's position to the tile's centre.
    image->position = lm::Point(-image->getScaledWidth(), -image->getScaledHeight() / 2, 0.0f);
    if (textGroup != nullptr) {
        textGroup->scale = lm::Point(s, s, 1.0f);
        // Half the scaled tile height: −109 at full size, −49.05 at 0.45.
        textGroup->position = lm::Point(float(OVL::margin), -218.0f * s / 2, 0.0f);
        const float b = bodyAlpha(s);
        bodyText->alpha = b;
        // Past fadeScale the value turns negative, and the text is hidden instead.
        bodyText->visible = b >= 0.0f;
    }
    fitBackground();
}

void Item::fitBackground()
{
    const float groupWidth = textGroup != nullptr ? textGroup->getScaledWidth() : 0.0f;
    background->position = lm::Point(-image->getScaledWidth(), -image->getScaledHeight() / 2, 0.0f);
    // Covers the picture, the text at its current scale and one unscaled indent, so it must be
    // redone after each change of scale.
    background->reshape(float(OVL::indent) + image->getScaledWidth() + groupWidth, image->getScaledHeight(), 0.0f);
}

void Item::updateState()
{
    // titleText exists only once makeText has run.
    if (textGroup == nullptr) return;
    titleText->textColor = (pressed || toggled) ? titlePressedColor : titleColor;
    background->fillColor = fillColor;
}

std::string Item::sortKey() const
{
    return "";
}

}  // namespace OVL::ShowScroller
