#pragma once

#include <memory>
#include <string>
#include <vector>

#include "lmcode/source/object.h"
#include "lmcode/source/point.h"
#include "platform/foundation/lifetime_token.h"
#include "tablet/data/store.h"

class OVLShareView;
class Series;
class Show;
class Video;

namespace lm {
class RectShape;
class TextBox;
}  // namespace lm

namespace OVL {
class ImageShape;
}

namespace OVL::ShowPage {

class Content;
class Menu;

// The base of the show page's views: the 1024 × 302 banner, the title, the
// tab menu and the tab bodies on one page that the viewer drags. Scrolled
// up, the banner stops with its bottom 99 points on screen and title and
// menu stay pinned under it; pulled down, the page resists (a third of the
// finger's move) and takes the share bar and the backdrop with it. A
// released tab scrolls its body under the pinned menu.
class View : public lm::Object {
public:
    View(std::shared_ptr<OVLShareView> bar, Data::Store& store);

    void update() override;
    void eventHandler(lm::Event& event) override;
    void messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object* sender) override;

    void setShow(Show* openShow);
    void resetLayout();
    virtual void clear();
    void fadeIn();
    float bannerOffset() const;
    void settle(float target, bool animated);

    int titleGap = 43;
    int menuGap = 13;
    int bannerKeep = 99;
    lm::RectShape* background = nullptr;
    Show* show = nullptr;
    Series* series = nullptr;
    OVL::ImageShape* banner = nullptr;
    lm::TextBox* titleBox = nullptr;
    lm::Object* page = nullptr;
    Menu* menu = nullptr;
    lm::RectShape* gradientStrip = nullptr;
    Content* content = nullptr;
    std::shared_ptr<OVLShareView> shareBar;
    bool dragEnabled = false;
    bool dragging = false;
    lm::Point lastTouch;

    // What one page shows: the title, the About heading and text, the full
    // episodes, the other videos (empty: no Videos tab), the show whose
    // gallery to ask for (null: none), the show or series whose next
    // airings to ask for, and the store link under them.
    struct PageFill {
        std::string title;
        std::string aboutHeading;
        std::string description;
        std::vector<Video*> fullEpisodes;
        std::vector<Video*> videos;
        Show* galleryShow = nullptr;
        Show* airingsShow = nullptr;
        Series* airingsSeries = nullptr;
        std::string storeLink;
    };
    // Fills title, tabs and bodies in id order. The gallery and the airings
    // are asked for off the main thread; when both have answered the
    // Gallery tab (with at least one photo) and the Schedule tab follow. An
    // answer for a page filled since is dropped.
    void fillPage(const PageFill& fill);
    // Whether both answers of the last fill have come.
    bool isFillComplete() const { return pendingAnswers_ == 0; }

protected:
    void loadShowBanner();
    void loadSeriesBanner();
    // The lowest the content's end may rise to: under the menu, the last
    // section and, while the banner is not yet pinned, the banner's offset.
    float scrollLimit() const;
    // Lays a package picture into the background or the strip.
    void setBackgroundImage(const std::string& path, float x);
    void setGradientStripImage(const std::string& path, float x);
    void setColumn(float x, int width);

    Data::Store& store_;

private:
    void finishFill();

    unsigned generation_ = 0;
    int pendingAnswers_ = 0;
    Data::ShowGallery gallery_;
    std::vector<Data::Airing> airings_;
    std::string storeLink_;
    foundation::LifetimeToken lifetime_;
};

}  // namespace OVL::ShowPage
