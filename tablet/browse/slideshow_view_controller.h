#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/view_controller.h"
#include "tablet/browse/slideshow_controller.h"

class OVLShareView;
struct OVLShareViewDelegate;

namespace net {
class ImageRequestOperation;
class ImageRequestOperationManager;
}  // namespace net

// The photo gallery laid over the GL view: a paging strip of 1024 × 578
// pictures, the current picture's caption under it, a row of page
// indicators, a "SHOW PAGE" back button and the share bar (without its
// favourite button) through which the gallery is shared.
class OVLSlideshowViewController : public ui::ViewController {
public:
    static constexpr double IMAGE_VIEW_WIDTH = 1024;
    static constexpr double IMAGE_VIEW_HEIGHT = 578;
    static constexpr double CAPTION_WIDTH = 968;
    static constexpr double CAPTION_HEIGHT = 200;
    static constexpr double CAPTION_XPOS = 28;
    static constexpr double CAPTION_YPOS = IMAGE_VIEW_HEIGHT + 22;
    static constexpr double INDICATOR_YPOS = 768 - 99 + 3;
    static constexpr int INDICATOR_PADDING = 12;
    static constexpr double INDICATOR_SIZE = 8;

    OVLSlideshowViewController();
    ~OVLSlideshowViewController() override;

    void viewDidLoad() override;

    void setSlides(std::vector<OVL::Slide> slides) { slides_ = std::move(slides); }
    const std::vector<OVL::Slide>& slides() const { return slides_; }
    void setShowSeriesTitle(const std::string& title) { showSeriesTitle = title; }
    void setShowSeriesDescription(const std::string& description) { showSeriesDescription = description; }
    void setShowSeriesURL(const std::string& address) { showSeriesURL = address; }

    // The page now in the middle of the strip.
    int currentIndex() const;
    void scrollToIndex(int index, bool animated);
    void updateCaption();
    void updateIndicatorAtIndex(int index);
    void backButtonClicked();
    void showShareOption(const std::string& option);

    double INDICATOR_XPOS = 0;
    std::shared_ptr<ui::Label> caption;
    std::shared_ptr<ui::Button> backButton;
    std::shared_ptr<ui::ScrollView> carousel;
    std::vector<std::shared_ptr<ui::ImageView>> pages;
    std::vector<std::shared_ptr<ui::Button>> indicators;
    std::string showSeriesTitle;
    std::string showSeriesDescription;
    std::string showSeriesURL;
    std::shared_ptr<OVLShareView> shareView;

private:
    void doLayout();
    void loadPage(int index);
    void pageSettled();

    std::vector<OVL::Slide> slides_;
    std::shared_ptr<OVLShareViewDelegate> shareDelegate_;
    std::unique_ptr<net::ImageRequestOperationManager> images_;
    std::vector<std::shared_ptr<net::ImageRequestOperation>> loads_;
};
