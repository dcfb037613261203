#pragma once

#include <memory>
#include <string>

#include "lmcode/source/object.h"

class Video;

namespace lm {
class GeometryMask;
class RectShape;
class TextBox;
namespace UI {
class Button;
}
}  // namespace lm

namespace OVL {
class ImageShape;
}

namespace OVL::Featured {

// One 408 × 214 cell of a Watch-our-videos row: a video's 380 × 214
// thumbnail with a caption bar (title and running time) that slides up
// while the row is touched and a transparent play area over it, or, without
// a video, a numbered placeholder picture. In edit mode a tile with a video
// shrinks its thumbnail to 90 % inside a blue frame and shows a delete
// button at its top-left corner. The tile only tells its row what the viewer
// asked for: "FEATURED_ITEM_PLAY_MESSAGE" or "FEATURED_ITEM_REMOVE_MESSAGE".
class Item : public lm::Object {
public:
    static const std::string playMessage;    // "FEATURED_ITEM_PLAY_MESSAGE"
    static const std::string removeMessage;  // "FEATURED_ITEM_REMOVE_MESSAGE"

    Item();
    ~Item() override;

    void update() override;
    void eventHandler(lm::Event& event) override;
    void messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object* sender) override;

    void setVideo(Video* newVideo);
    void clearVideo();
    bool hasVideo() const { return video != nullptr; }
    void setPlaceholder(const std::string& path);
    // Shows the tile and starts its thumbnail (the placeholder without a video).
    void load();
    // Hides the tile and frees its thumbnail.
    void unload();
    void showCaption();
    void hideCaption();
    void enterEditMode();
    void leaveEditMode();

    float editScale = 0.9f;
    Video* video = nullptr;
    int frameWidth = 1;
    lm::RectShape* gradient = nullptr;
    lm::RectShape* editFrame = nullptr;
    lm::RectShape* placeholder = nullptr;
    OVL::ImageShape* thumbnail = nullptr;
    lm::UI::Button* playArea = nullptr;
    int captionInset = 15;
    float captionHideDelay = 2.0f;
    int thumbWidth = 380;
    int captionHeight = 38;
    int maxTitleLength = 30;
    int captionTextTop = 9;
    lm::Object* captionClip = nullptr;
    lm::Object* captionBar = nullptr;
    lm::TextBox* titleText = nullptr;
    lm::TextBox* durationText = nullptr;
    bool captionShown = false;
    bool editMode = false;
    lm::UI::Button* deleteButton = nullptr;

private:
    void makeImages();
    void makeCaption();
    void makePlayArea();
    void makeDeleteButton();
    void updateTexts();
    void placeCaptionClip(float thumbnailHeight);
    void setCaptionDrawn(bool drawn);

    std::unique_ptr<lm::GeometryMask> captionMask_;
};

// A running time in milliseconds: "1h 5m" with hours, "12m 40s" or "0m 9s"
// without; a negative one counts as 0.
std::string formatRunningTime(long long milliseconds);
// A video's running time, as formatRunningTime writes it.
std::string formatDuration(const Video* video);

}  // namespace OVL::Featured
