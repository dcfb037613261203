#pragma once

#include <string>
#include <utility>
#include <vector>

#include "lmcode/source/object.h"
#include "tablet/data/store.h"

class Video;

namespace lm {
class RectShape;
namespace UI {
class Button;
}
}  // namespace lm

namespace OVL {
class ImageShape;
}

namespace OVL::ShowPage {

// A video on the show page: its still (636 wide for a full episode, 305
// otherwise) under a play button, a favourite toggle at the top right that
// follows the video's favourite flag, and its title and running time below.
// Play asks the main view to play it; switching the toggle on adds the
// favourite and announces "SHOW_PAGE_CONTENT_VIDEO_FAVORITED_MESSAGE". Both
// act on a tap only.
class VideoThumb : public lm::Object {
public:
    static const std::string favoritedMessage;  // "SHOW_PAGE_CONTENT_VIDEO_FAVORITED_MESSAGE"

    VideoThumb(Video* thumbVideo, Data::Store& store);
    ~VideoThumb() override;

    void update() override;
    void messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object* sender) override;

    int smallWidth = 305;
    int largeWidth = 636;
    lm::Object* caption = nullptr;
    OVL::ImageShape* image = nullptr;
    lm::UI::Button* playButton = nullptr;
    lm::UI::Button* favoriteButton = nullptr;
    Video* video;

private:
    Data::Store& store_;
};

// The show's photo gallery as one framed thumbnail with the gallery icon,
// "Gallery" and the number of photos; a tap opens the slideshow.
class GalleryThumb : public lm::Object {
public:
    explicit GalleryThumb(const Data::ShowGallery& gallery);
    ~GalleryThumb() override;

    void messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object* sender) override;

    Data::ShowGallery record;
    lm::RectShape* background = nullptr;
    lm::Object* caption = nullptr;
    OVL::ImageShape* image = nullptr;
    lm::UI::Button* button = nullptr;
};

// An icon button covering a frame of the size with the icon in its middle,
// the icon tinted grey while pressed.
lm::UI::Button* makeCoveringIconButton(const std::string& iconPath, float frameWidth, float frameHeight);

}  // namespace OVL::ShowPage
