/*
 * Builds one tile out of stacked children: a gradient, an edit frame, a placeholder, the
 * thumbnail, a clipped caption, a play area and a delete button. The row hands it a video through
 * setVideo() and then calls load() or unload() each frame as the tile enters or leaves the screen,
 * so the image is held while it can be seen. Edit mode and the caption change just the scale,
 * position and visibility of these children, and update() makes the gradient follow the thumbnail.
 * Button releases arrive in messageHandler(), which turns a genuine tap into a play or remove
 * message for the row.
 */
#include "tablet/browse/featured_item.h"

#include "lmcode/source/button.h"
#include "lmcode/source/easing.h"
#include "lmcode/source/event.h"
#include "lmcode/source/geometry_mask.h"
#include "lmcode/source/message_center.h"
#include "lmcode/source/rect_shape.h"
#include "lmcode/source/resource_store.h"
#include "lmcode/source/text_box.h"
#include "tablet/browse/browse_parts.h"
#include "tablet/browse/word_cut.h"
#include "tablet/core/bundle_path.h"
#include "tablet/core/image_shape.h"
#include "tablet/core/touch_flags.h"
#include "tablet/data/globals.h"
#include "tablet/data/records.h"

namespace OVL::Featured {

const std::string Item::playMessage = "FEATURED_ITEM_PLAY_MESSAGE";
const std::string Item::removeMessage = "FEATURED_ITEM_REMOVE_MESSAGE";

namespace {

constexpr float kCellWidth = 408.0f;
constexpr float kCellHeight = 214.0f;
constexpr float kThumbX = 14.0f;

}  // namespace

// Splits the time by whole-number division, so fractions are dropped. 3905000 ms gives h = 1 and m
// = 65 % 60 = 5, hence "1h 5m" with the 5 seconds left out; 760000 ms gives h = 0, m = 12, s = 40,
// hence "12m 40s".
std::string formatRunningTime(long long milliseconds)
{
    const long long d = milliseconds > 0 ? milliseconds : 0;
    const long long h = d / 3600000;
    const long long m = (d / 60000) % 60;
    const long long s = (d / 1000) % 60;
    if (h > 0) return std::to_string(h) + "h " + std::to_string(m) + "m";
    return std::to_string(m) + "m " + std::to_string(s) + "s";
}

std::string formatDuration(const Video* video)
{
    // A null video reads as "0m 0s".
    return formatRunningTime(video != nullptr ? video->duration : 0);
}

Item::Item()
{
    gradient = addChild(Browse::makePicture("images/4_Watch/thumbnail_gradient.png"));
    // Centres the picture on the cell: one 428 wide overhangs by 20 and so sits at x = -10.
    // update() repeats this with the scaled size.
    gradient->position = lm::Point((gradient->getWidth() - kCellWidth) * -0.5f,
                                   (gradient->getHeight() - kCellHeight) * -0.5f, 0.0f);
    // The images come first because makePlayArea() copies the thumbnail's position.
    makeImages();
    makeCaption();
    makePlayArea();
    makeDeleteButton();
    hideCaption();
    // The tile starts in the unloaded state; the row's update() calls load() once the tile is on
    // screen.
    visible = false;
    addEvent(lm::LM_TOUCH_MOVED_EVERYWHERE_EVENT);
}

// The tile owns the caption mask, and members are destroyed before the lm::Object base. The clip
// therefore has to let go of the mask here, or it would keep a pointer to a destroyed modifier.
Item::~Item()
{
    thumbnail->unloadImage();
    captionClip->removeModifier(captionMask_.get(), false);
}

void Item::makeImages()
{
    // The frame is larger than the thumbnail by frameWidth on each side: 382 × 216 at (13, -1)
    // around 380 × 214 at (14, 0).
    editFrame = addChild(new lm::RectShape(float(2 * frameWidth + thumbWidth), float(2 * frameWidth) + kCellHeight, 0));
    editFrame->position = lm::Point(kThumbX - float(frameWidth), -float(frameWidth), 0.0f);
    editFrame->fillColor = OVL::blue;
    editFrame->visible = false;
    placeholder = addChild(new lm::RectShape(float(thumbWidth), kCellHeight, 0));
    placeholder->position.x = kThumbX;
    thumbnail = addChild(new OVL::ImageShape(0));
    thumbnail->setSize(thumbWidth, int(kCellHeight));
    // Integer division: with a frameWidth of 1 this adds 0, which gives x = 14, the place
    // leaveEditMode() restores.
    thumbnail->position.x = kThumbX + float(frameWidth / 2);
}

// The clip is a fixed window over the lowest 38 points of the thumbnail (y = 214 - 38 = 176), and
// the bar moves inside it. At y = 38 the bar lies wholly below the window, at y = 0 it fills it;
// showCaption() and hideCaption() slide it between the two.
void Item::makeCaption()
{
    captionClip = new lm::Object();
    captionMask_ = std::make_unique<lm::GeometryMask>(new lm::RectShape(float(thumbWidth), float(captionHeight), 0),
                                                      true, false);
    captionClip->addModifier(captionMask_.get());
    captionBar = captionClip->addChild(new lm::Object());
    auto* shade = captionBar->addChild(new lm::RectShape(float(thumbWidth), float(captionHeight), 0));
    shade->fillColor = lm::Color(0.0f, 0.0f, 0.0f, 0.3f);
    titleText = captionBar->addChild(Browse::makeTextBox(thumbWidth, OVL::book14, OVL::white));
    titleText->position = lm::Point(kThumbX, float(captionTextTop), 0.0f);
    durationText = captionBar->addChild(Browse::makeTextBox(thumbWidth, OVL::book14, OVL::white));
    durationText->useTextBounds(true);
    durationText->position.y = float(captionTextTop);
    captionBar->position.y = float(captionHeight);
    captionClip->position = lm::Point(kThumbX, kCellHeight - float(captionHeight), 0.0f);
    addChild(captionClip);
    setCaptionDrawn(false);
}

// Switches the bar and its mask together. showCaption() turns them on before the slide up; turning
// them off is left to update(), because the bar must still be drawn while it slides down.
void Item::setCaptionDrawn(bool drawn)
{
    captionBar->visible = drawn;
    captionMask_->enabled = drawn;
}

void Item::makePlayArea()
{
    playArea = new lm::UI::Button();
    playArea->setFillColor(lm::Color::transparent);
    playArea->setPressedFillColor(lm::Color(0.0f, 0.0f, 0.0f, 0.25f));
    playArea->setSize(float(thumbWidth), kCellHeight);
    playArea->setPadding(0.0f);
    playArea->position = thumbnail->position;
    // Stays hidden until setVideo() brings a video, so a placeholder can't be pressed.
    playArea->visible = false;
    addChild(playArea);
    lm::MessageCenter::addSubscriber(lm::UI::UI_BUTTON_RELEASED_MESSAGE, this, playArea);
}

void Item::makeDeleteButton()
{
    lm::RectShape* cross = Browse::makePicture("images/4_Watch/delete.png");
    cross->fillColor = OVL::blue;
    deleteButton = new lm::UI::Button();
    deleteButton->setImage(cross);
    deleteButton->setPadding(0.0f);
    // Taking off half the button's size puts its centre, not its edge, on the thumbnail's corner.
    deleteButton->position = lm::Point(kThumbX - deleteButton->getWidth() / 2, -deleteButton->getHeight() / 2, 0.0f);
    deleteButton->visible = false;
    addChild(deleteButton);
    lm::MessageCenter::addSubscriber(lm::UI::UI_BUTTON_RELEASED_MESSAGE, this, deleteButton);
}

// Keeps the pointer without owning the video, which must therefore outlive its stay in the tile.
// The image is not fetched here but by the next load(). A tile that still holds another video's
// image needs clearVideo() first, since load() leaves an existing image alone.
void Item::setVideo(Video* newVideo)
{
    video = newVideo;
    updateTexts();
    playArea->visible = video != nullptr;
}

void Item::clearVideo()
{
    thumbnail->unloadImage();
    video = nullptr;
    playArea->visible = false;
}

void Item::setPlaceholder(const std::string& path)
{
    placeholder->placeTexture(lm::getTexture(lm::FilePath(bundlePath(path)), 0), lm::LM_TEX_FIT_NONE,
                              lm::LM_ALIGN_TOP_LEFT);
    // The row numbers its tiles again after each change, also those with a video, whose picture
    // has to stay hidden.
    if (video != nullptr) placeholder->visible = false;
}

void Item::load()
{
    // The row calls this every frame for a tile on screen, so a finished or running load is left
    // alone. A placeholder tile has neither and runs through again, which is how a video set later
    // gets its thumbnail.
    if (visible && (thumbnail->hasImage() || thumbnail->isLoading())) return;
    if (video != nullptr) {
        placeholder->visible = false;
        thumbnail->visible = true;
        thumbnail->loadImage(video->imageFileName(thumbWidth, int(kCellHeight)),
                             video->imageURL(thumbWidth, int(kCellHeight)), thumbWidth, int(kCellHeight), 0);
        titleText->setCacheToTexture(true);
        durationText->setCacheToTexture(true);
        titleText->doLayout();
        durationText->doLayout();
    } else {
        placeholder->visible = true;
        thumbnail->visible = false;
    }
    visible = true;
}

void Item::unload()
{
    // Off-screen tiles get this call every frame; after the first one there is nothing left to
    // free.
    if (!visible) return;
    titleText->setCacheToTexture(false);
    durationText->setCacheToTexture(false);
    thumbnail->unloadImage();
    visible = false;
}

void Item::showCaption()
{
    // A placeholder has no caption, and one already up must not start its slide again.
    if (video == nullptr || captionShown) return;
    Browse::tweenPosition(*captionBar, lm::Point(captionBar->position.x, 0.0f, 0.0f), 0.5f);
    setCaptionDrawn(true);
    // Set in the same call as the tween, because update() would otherwise find the bar still at 38
    // and stop drawing it before it has risen.
    captionShown = true;
}

void Item::hideCaption()
{
    if (!captionShown) return;
    // A short touch may end while the bar is still rising. Putting it at the top first shows the
    // full caption through the delay before it slides away.
    captionBar->position.y = 0.0f;
    Browse::tweenPosition(*captionBar, lm::Point(captionBar->position.x, float(captionHeight), 0.0f), 0.5f,
                          captionHideDelay);
    captionShown = false;
}

void Item::enterEditMode()
{
    if (video == nullptr) return;
    // Shrinks the thumbnail about the cell's centre: at 0.9, x = 204 - 171 = 33 and y = 107 - 96.3
    // = 10.7. The frame, delete button and caption clip are then placed from that position, so it
    // has to be set first.
    thumbnail->scale = lm::Point(editScale, editScale, 1.0f);
    thumbnail->position = lm::Point(kCellWidth / 2 - editScale * float(thumbWidth) / 2,
                                    kCellHeight / 2 - editScale * kCellHeight / 2, 0.0f);
    editFrame->visible = true;
    editFrame->scale = thumbnail->scale;
    editFrame->position = thumbnail->position - lm::Point(float(frameWidth), float(frameWidth), 0.0f);
    deleteButton->visible = true;
    deleteButton->position = lm::Point(thumbnail->position.x - deleteButton->getWidth() / 2,
                                       thumbnail->position.y - deleteButton->getHeight() / 2, 0.0f);
    editMode = true;
    placeCaptionClip(editScale * kCellHeight);
    showCaption();
}

// The row calls this on all its tiles, so it also runs on placeholders that never entered edit
// mode; for them it just sets the resting values again.
void Item::leaveEditMode()
{
    deleteButton->visible = false;
    editFrame->visible = false;
    thumbnail->scale = lm::Point(1.0f, 1.0f, 1.0f);
    thumbnail->position = lm::Point(kThumbX, 0.0f, 0.0f);
    editMode = false;
    placeCaptionClip(kCellHeight);
    hideCaption();
}

// Lines up the clip's lower edge with the thumbnail's, both scaled alike. In edit mode y = 10.7 +
// 192.6 - 34.2 = 169.1; at rest it is 0 + 214 - 38 = 176. The thumbnail's scale and position must
// be set before the call.
void Item::placeCaptionClip(float thumbnailHeight)
{
    captionClip->scale = thumbnail->scale;
    captionClip->position = lm::Point(thumbnail->position.x,
                                      thumbnail->position.y + thumbnailHeight - float(captionHeight) * captionClip->scale.y,
                                      0.0f);
}

void Item::updateTexts()
{
    if (video == nullptr) return;
    titleText->setText(Browse::cutAtWord(video->title, std::size_t(maxTitleLength)));
    titleText->doLayout();
    durationText->setText(formatDuration(video));
    durationText->doLayout();
    // Right-aligns the time, which needs the width from the layout just done: a text 60 wide
    // starts at 380 - 60 - 15 = 305.
    durationText->position.x = float(thumbWidth) - durationText->getWidth() - float(captionInset);
}

void Item::update()
{
    // A caption slid wholly below its clip shows nothing: neither it nor
    // its clip's stencil mask is then drawn (the bar still counts in the
    // tile's bounds, which place the rows).
    if (!captionShown && captionBar->position.y >= float(captionHeight)) setCaptionDrawn(false);
    gradient->scale = thumbnail->scale;
    gradient->position = lm::Point((gradient->getScaledWidth() - kCellWidth) * -0.5f,
                                   (gradient->getScaledHeight() - kCellHeight) * -0.5f, 0.0f);
}

void Item::eventHandler(lm::Event& event)
{
    // Once the touch no longer counts as a tap, the play area is let go during the drag itself.
    if (event.type == lm::LM_TOUCH_MOVED_EVERYWHERE_EVENT && !OVL::touchIsTap) playArea->release(false);
}

void Item::messageHandler(const std::string& message, const lm::Dictionary&, lm::Object* sender)
{
    if (message != lm::UI::UI_BUTTON_RELEASED_MESSAGE || video == nullptr || !OVL::touchIsTap) return;
    // In edit mode a tap on the picture does nothing. The delete button needs no such test, as it
    // is visible just in that mode.
    if (sender == playArea && !editMode) {
        lm::MessageCenter::broadcastMessage(playMessage, this);
    } else if (sender == deleteButton) {
        // The row answers by removing this tile, so no member may be used after the broadcast.
        lm::MessageCenter::broadcastMessage(removeMessage, this);
    }
}

}  // namespace OVL::Featured
