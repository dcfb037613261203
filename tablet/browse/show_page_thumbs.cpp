/*
 * Builds the page's two kinds of thumbnail, a still with a covering button and a caption, and
 * turns taps on them into actions. Button messages arrive in each thumb's messageHandler, which
 * ignores them unless the touch was a tap, since the same touches also scroll the page. A video's
 * favourite flag in its record is the truth: the toggle changes it through the store, and update()
 * brings the toggle back in line with it.
 */
#include "tablet/browse/show_page_thumbs.h"

#include "lmcode/source/button.h"
#include "lmcode/source/message_center.h"
#include "lmcode/source/rect_shape.h"
#include "lmcode/source/text_box.h"
#include "tablet/browse/browse_parts.h"
#include "tablet/browse/featured_item.h"
#include "tablet/browse/slideshow_controller.h"
#include "tablet/core/analytics.h"
#include "tablet/core/button_looks.h"
#include "tablet/core/image_shape.h"
#include "tablet/core/touch_flags.h"
#include "tablet/data/globals.h"
#include "tablet/data/records.h"

namespace OVL::ShowPage {

namespace {

const lm::Color kPressedTint(0.65f, 0.65f, 0.65f, 1.0f);

// The layout is done at once with the text's own bounds, because the callers measure the box right
// away to place it and its neighbour.
lm::TextBox* captionText(int width, const lm::Color& color, const std::string& text)
{
    lm::TextBox* box = Browse::makeTextBox(width, OVL::book14, color, text);
    box->useTextBounds(true);
    box->doLayout();
    return box;
}

}  // namespace

const std::string VideoThumb::favoritedMessage = "SHOW_PAGE_CONTENT_VIDEO_FAVORITED_MESSAGE";

lm::UI::Button* makeCoveringIconButton(const std::string& iconPath, float frameWidth, float frameHeight)
{
    auto* button = new lm::UI::Button();
    button->label->visible = false;
    button->setFillColor(lm::Color::transparent);
    button->setPressedFillColor(lm::Color::transparent);
    // The normal and pressed looks need a picture each, as the tint is set on the picture itself.
    lm::RectShape* icon = Browse::makePicture(iconPath);
    lm::RectShape* pressedIcon = Browse::makePicture(iconPath);
    pressedIcon->fillColor = kPressedTint;
    button->setImage(icon);
    button->setPressedImage(pressedIcon);
    // The padding fills what the icon leaves of the frame: an icon of 50 by 50 in a frame of 300
    // by 170 gets 60 above and below and 125 on either side, so the button takes touches over the
    // whole still.
    button->setPadding((frameHeight - icon->getHeight()) * 0.5f, (frameWidth - icon->getWidth()) * 0.5f,
                       (frameHeight - icon->getHeight()) * 0.5f, (frameWidth - icon->getWidth()) * 0.5f);
    return button;
}

VideoThumb::VideoThumb(Video* thumbVideo, Data::Store& store) : video(thumbVideo), store_(store)
{
    const bool large = video->type == Video::FullEpisode;
    const float w = float(large ? largeWidth : smallWidth);
    image = addChild(new OVL::ImageShape(0));
    image->loadImage(video->imageFileName(640, -1), video->imageURL(640, -1), 640, 360, 0);
    // The still is loaded at 640 by 360 for both sizes and scaled down: 305 / 640 makes it about
    // 172 high, 636 / 640 about 358.
    image->scale = lm::Point(w / 640.0f, w / 640.0f, 1.0f);

    playButton = addChild(makeCoveringIconButton(large ? "images/6_Show/play-large.png" : "images/6_Show/play-small.png",
                                                 image->getScaledWidth(), image->getScaledHeight()));

    favoriteButton = new lm::UI::Button();
    favoriteButton->label->visible = false;
    favoriteButton->setFillColor(lm::Color::transparent);
    favoriteButton->setPressedFillColor(lm::Color::transparent);
    favoriteButton->setImage(Browse::makePicture("images/1_Global/favorite-inactive.png"));
    favoriteButton->setPressedImage(Browse::makePicture("images/1_Global/favorite-active.png"));
    favoriteButton->setPadding(8.0f);
    favoriteButton->setToggleMode(true);
    // Done before the subscriptions below, so that setting the first state cannot reach
    // messageHandler as if the user had chosen it.
    if (video->isFavorite) favoriteButton->toggleOn();
    favoriteButton->position = lm::Point(image->getScaledWidth() - favoriteButton->getWidth(), 0.0f, 0.0f);
    addChild(favoriteButton);

    caption = addChild(new lm::Object());
    caption->position.y = image->getScaledHeight() + 10.0f;
    // The running time comes first because the title gets the width it leaves: 305 for the still,
    // 40 for the time and 10 between them leave 255.
    lm::TextBox* runningTime = caption->addChild(captionText(1000, OVL::lightGrey, Featured::formatDuration(video)));
    runningTime->position.x = image->getScaledWidth() - runningTime->getWidth() - 2.0f;
    caption->addChild(captionText(int(image->getScaledWidth() - runningTime->getWidth() - 10.0f), OVL::lightGrey,
                                  video->title));

    lm::MessageCenter::addSubscriber(lm::UI::UI_BUTTON_RELEASED_MESSAGE, this, playButton);
    lm::MessageCenter::addSubscriber(lm::UI::UI_BUTTON_TOGGLED_OFF_MESSAGE, this, favoriteButton);
    lm::MessageCenter::addSubscriber(lm::UI::UI_BUTTON_TOGGLED_ON_MESSAGE, this, favoriteButton);
}

VideoThumb::~VideoThumb()
{
    // Done in the destructor body, while the buttons, which are children of this object, still
    // exist.
    deleteDetachedLooks(*playButton);
    deleteDetachedLooks(*favoriteButton);
    image->unloadImage();
}

void VideoThumb::update()
{
    // Follows changes made elsewhere, such as the same video being favourited in another place. It
    // also puts the toggle back after a drag has flipped it, because messageHandler then leaves
    // the record alone.
    if (video->isFavorite != favoriteButton->isToggled()) {
        if (video->isFavorite) {
            favoriteButton->toggleOn();
        } else {
            favoriteButton->toggleOff();
        }
    }
}

void VideoThumb::messageHandler(const std::string& message, const lm::Dictionary&, lm::Object* sender)
{
    if (!OVL::touchIsTap) return;
    if (message == lm::UI::UI_BUTTON_RELEASED_MESSAGE && sender == playButton) {
        lm::Dictionary request;
        // The video travels as a void pointer, so a receiver has to cast it back to exactly
        // Video*.
        request.set("video", static_cast<void*>(video));
        lm::MessageCenter::broadcastMessage(OVL::playVideoMessage, this, request);
    } else if (message == lm::UI::UI_BUTTON_TOGGLED_OFF_MESSAGE && sender == favoriteButton) {
        store_.removeFavorite(video);
    } else if (message == lm::UI::UI_BUTTON_TOGGLED_ON_MESSAGE && sender == favoriteButton) {
        // The store is changed before the announcement, so subscribers already find the favourite
        // there. The thumb is the sender, from which the scene finds the toggle to place its
        // popup.
        store_.addFavorite(video);
        lm::MessageCenter::broadcastMessage(favoritedMessage, this, lm::Dictionary());
        const Show* show = video->show;
        // The video's own series wins, then its show's; with neither, the tracked titles are empty
        // strings.
        const Series* series = video->series != nullptr ? video->series : show != nullptr ? show->series : nullptr;
        trackFavorited("Show Page", series != nullptr ? series->title : "", show != nullptr ? show->title : "",
                       video->title);
    }
}

// record is a copy, so the thumb does not depend on the caller's gallery, which the view replaces
// on its next fill.
GalleryThumb::GalleryThumb(const Data::ShowGallery& gallery) : record(gallery)
{
    background = addChild(Browse::makePicture("images/6_Show/gallery_bg.png"));
    background->scale = lm::Point(0.75f, 0.75f, 1.0f);
    image = addChild(new OVL::ImageShape(0));
    image->loadImage(record.thumbnailFileName, record.thumbnailURL, 380, 214, 0);
    image->position = lm::Point(1.0f, 1.0f, 0.0f);
    // The 380 by 214 photo becomes about 283 by 158 and sits one point in from the top left corner
    // of the scaled background.
    image->scale = lm::Point(0.745f, 0.74f, 1.0f);
    button = addChild(makeCoveringIconButton("images/6_Show/gallery-large.png", background->getScaledWidth(),
                                             background->getScaledHeight()));
    lm::MessageCenter::addSubscriber(lm::UI::UI_BUTTON_RELEASED_MESSAGE, this, button);

    caption = addChild(new lm::Object());
    caption->position.y = background->getScaledHeight() + 10.0f;
    // The count is made first, since its width decides how much is left for the word on the left.
    lm::TextBox* count = caption->addChild(captionText(1000, OVL::white, std::to_string(record.images.size())));
    count->position.x = background->getScaledWidth() - count->getWidth();
    caption->addChild(captionText(int(background->getScaledWidth() - count->getWidth()), OVL::white, "Gallery"));
}

GalleryThumb::~GalleryThumb()
{
    deleteDetachedLooks(*button);
    image->unloadImage();
}

void GalleryThumb::messageHandler(const std::string& message, const lm::Dictionary&, lm::Object* sender)
{
    if (message != lm::UI::UI_BUTTON_RELEASED_MESSAGE || sender != button || !OVL::touchIsTap) return;
    const Show* show = record.show;
    SlideshowController& slideshow = SlideshowController::instance();
    // The texts are handed over before present() opens the slideshow. A gallery without a show
    // still opens, with empty title, description and link.
    slideshow.show(record.images, show != nullptr ? show->fullPresentationTitle : "",
                   show != nullptr ? show->description : "", show != nullptr ? show->shareURL() + "#images" : "");
    slideshow.present();
}

}  // namespace OVL::ShowPage
