/*
 * Lays out a full-screen photo gallery when its view loads and keeps the caption and the
 * indicators in step with the strip. The slides must be set before that, because doLayout sizes
 * the strip, the pages, the load list and the indicator row from them. Swipes, indicator taps and
 * direct jumps all end in pageSettled, which works the page out from the scroll offset instead of
 * a stored index. Pictures arrive later, one request per page, and sharing runs from the share
 * bar's delegate through showShareOption.
 */
#include "tablet/browse/slideshow_view_controller.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include "platform/net/image.h"
#include "platform/net/image_request_operation_manager.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/layer.h"
#include "platform/ui/view_animation.h"
#include "services/app/analytics_utility.h"
#include "tablet/browse/show_page_sharing.h"
#include "tablet/core/analytics.h"
#include "tablet/core/share_view.h"
#include "tablet/social/share_options.h"

namespace {

const ui::Color kCaptionColor{0.70588, 0.70588, 0.70588, 1};
const ui::Color kAccentYellow{253.0 / 255, 183.0 / 255, 21.0 / 255, 1};
const ui::Color kWhite{1, 1, 1, 1};

}  // namespace

OVLSlideshowViewController::OVLSlideshowViewController()
    : images_(std::make_unique<net::ImageRequestOperationManager>())
{
}

OVLSlideshowViewController::~OVLSlideshowViewController()
{
    // Requests still under way are cancelled, as nobody is left to show their pictures.
    for (const auto& load : loads_)
        if (load) load->cancel();
    // The strip's callbacks capture this object, and the strip may live on in the view tree, so
    // they are cleared here.
    if (carousel) carousel->delegate = {};
    if (shareView) shareView->removeFromSuperview();
}

void OVLSlideshowViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    const ui::ViewRef root = view();
    root->setFrame(ui::Rect::make(0, 0, 1024, 768));
    root->setBackgroundColor(ui::Color{0, 0, 0, 1});
    auto backdrop = std::make_shared<ui::ImageView>(ui::Image::named("1_Global/BGgradient_black"));
    backdrop->setFrame(ui::Rect::make(0, 0, 1024, 768));
    root->addSubview(backdrop);
    doLayout();
}

// Subviews go in from back to front: strip, caption, indicators, back button, share bar.
void OVLSlideshowViewController::doLayout()
{
    const ui::ViewRef root = view();
    const int n = int(slides_.size());

    carousel = std::make_shared<ui::ScrollView>();
    carousel->setFrame(ui::Rect::make(0, 0, IMAGE_VIEW_WIDTH, IMAGE_VIEW_HEIGHT));
    carousel->pagingEnabled = true;
    // One screen width per slide: three slides make a strip 3072 wide.
    carousel->setContentSize(ui::Size{IMAGE_VIEW_WIDTH * n, IMAGE_VIEW_HEIGHT});
    // Two callbacks are needed because a swipe ends in the first and an animated setContentOffset
    // in the second.
    carousel->delegate.didEndDecelerating = [this](ui::ScrollView&) { pageSettled(); };
    carousel->delegate.didEndScrollingAnimation = [this](ui::ScrollView&) { pageSettled(); };
    root->addSubview(carousel);
    // The slots must exist before the loop, since loadPage stores each request at its page's
    // index.
    loads_.assign(std::size_t(n), nullptr);
    for (int i = 0; i < n; ++i) {
        auto page = std::make_shared<ui::ImageView>(nullptr);
        page->setFrame(ui::Rect::make(IMAGE_VIEW_WIDTH * i, 0, IMAGE_VIEW_WIDTH, IMAGE_VIEW_HEIGHT));
        page->setContentMode(ui::ContentMode::ScaleAspectFit);
        carousel->addSubview(page);
        // The page has to be in the list before loadPage runs, which looks it up there by index.
        pages.push_back(page);
        loadPage(i);
    }

    caption = std::make_shared<ui::Label>();
    caption->setFrame(ui::Rect::make(CAPTION_XPOS, CAPTION_YPOS, CAPTION_WIDTH, CAPTION_HEIGHT));
    caption->setTextColor(kCaptionColor);
    caption->setBackgroundColor(std::nullopt);
    if (auto font = ui::Font::named("Gotham-Book", 16)) caption->setFont(*font);
    caption->setText(slides_.empty() ? "" : slides_.front().caption);
    updateCaption();
    root->addSubview(caption);

    // For three slides the row is 3 * 20 - 12 = 48 wide, so the indicators stand at x 488, 508 and
    // 528.
    INDICATOR_XPOS = OVL::firstIndicatorX(n);
    for (int i = 0; i < n; ++i) {
        auto indicator = std::make_shared<ui::Button>(ui::ButtonType::Custom);
        // The tag carries the page index, which the tap handler reads back from the sender.
        indicator->setTag(i);
        indicator->setFrame(ui::Rect::make(INDICATOR_XPOS + i * (INDICATOR_SIZE + INDICATOR_PADDING), INDICATOR_YPOS,
                                           INDICATOR_SIZE, INDICATOR_SIZE));
        indicator->setClipsToBounds(true);
        // Half the indicator's size of 8, which turns the square into a circle.
        indicator->layer()->setCornerRadius(4);
        indicator->setBackgroundColor(kWhite);
        indicator->setAlpha(0.3);
        indicator->addTarget([this](ui::Control& sender) { scrollToIndex(sender.tag(), true); },
                             ui::ControlEventTouchUpInside);
        root->addSubview(indicator);
        indicators.push_back(indicator);
    }

    backButton = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    backButton->setTitle("SHOW PAGE");
    backButton->setTitleColor(kAccentYellow);
    backButton->setTitleColor(kWhite, ui::ControlStateHighlighted);
    backButton->setImage(ui::Image::named("1_Global/back-arrow-blue"));
    backButton->setImage(ui::Image::named("1_Global/back-arrow"), ui::ControlStateHighlighted);
    backButton->contentHorizontalAlignment = ui::ContentHorizontalAlignment::Left;
    backButton->titleEdgeInsets.left = 8;
    if (auto font = ui::Font::named("Gotham-Medium", 15)) backButton->titleLabel()->setFont(*font);
    backButton->setFrame(ui::Rect::make(28, 723, 400, 30));
    backButton->setBackgroundColor(std::nullopt);
    backButton->addTarget([this](ui::Control&) { backButtonClicked(); }, ui::ControlEventTouchUpInside);
    root->addSubview(backButton);

    shareView = OVLShareView::create();
    shareView->showFavoriteButton(false);
    shareDelegate_ = std::make_shared<OVLShareViewDelegate>();
    shareDelegate_->showShareOption = [this](const std::string& option) { showShareOption(option); };
    shareView->setDelegate(shareDelegate_);
    ui::Rect frame = shareView->frame();
    // The bar's own width sets its x, leaving 28 to the right edge: a bar 200 wide would start at
    // 796.
    frame.origin = ui::Point{1024 - frame.size.width - 28, 29};
    shareView->setFrame(frame);
    root->addSubview(shareView);
}

void OVLSlideshowViewController::loadPage(int index)
{
    const OVL::Slide& slide = slides_[std::size_t(index)];
    net::URLRequest request(slide.address);
    request.setValue("image/*", "Accept");
    // The callback holds the page weakly, so a pending request does not keep it alive, and a
    // picture that arrives after the page is gone is dropped.
    const std::weak_ptr<ui::ImageView> page = pages[std::size_t(index)];
    // Copied for the error callback, which runs later and then does not depend on the slide list.
    const std::string address = slide.address;
    auto load = images_->imageRequestOperationWithRequest(
        request,
        [page](const net::ImageRef& image) {
            const auto shown = page.lock();
            if (!shown || !image) return;
            const std::vector<std::uint8_t>& bytes = image->data();
            // Made invisible before the picture is set, so that the animation below fades it in
            // from nothing.
            shown->setAlpha(0);
            shown->setImage(ui::Image::fromData(std::vector<unsigned char>(bytes.begin(), bytes.end())));
            ui::ViewAnimation::animate(0.2, [shown] { shown->setAlpha(1); });
        },
        [address](const foundation::Error& error) {
            // A failed load is reported and logged, and the page stays blank; the other pages are
            // not affected.
            ovl::OVLAnalyticsUtility::trackImageLoadingError(
                error, address, ovl::OVLAnalyticsUtility::pageNameForSectionName(std::string("Gallery")),
                std::string("[OVLSlideshowViewController loadPage]"));
            std::cout << "Unable to fetch image at URL: " << address << ", " << error.localizedDescription()
                      << std::endl;
        });
    // Kept so that the destructor can cancel the request.
    loads_[std::size_t(index)] = load;
    images_->operationQueue().addOperation(load);
}

int OVLSlideshowViewController::currentIndex() const
{
    if (!carousel || slides_.empty()) return 0;
    // Rounds to the nearest page: offset 1500 gives 1.46 and page 1, offset 1600 gives 1.56 and
    // page 2. The clamp below catches overscroll, where offset -600 would give -1.
    const int index = int(std::lround(carousel->contentOffset().x / IMAGE_VIEW_WIDTH));
    return std::clamp(index, 0, int(slides_.size()) - 1);
}

void OVLSlideshowViewController::scrollToIndex(int index, bool animated)
{
    // Calls before the layout or with an index outside the slides are ignored.
    if (!carousel || index < 0 || index >= int(slides_.size())) return;
    carousel->setContentOffset(ui::Point{IMAGE_VIEW_WIDTH * index, 0}, animated);
    // An animated move reports its end through the strip's callback; a direct one is settled here
    // at once.
    if (!animated) pageSettled();
}

void OVLSlideshowViewController::pageSettled()
{
    const int index = currentIndex();
    // With no slides currentIndex returns 0, which this test rejects, so the empty list is not
    // read.
    if (index < int(slides_.size())) caption->setText(slides_[std::size_t(index)].caption);
    updateCaption();
    updateIndicatorAtIndex(index);
}

void OVLSlideshowViewController::updateCaption()
{
    // sizeToFit shrinks the frame to its text, so the full frame is restored first; otherwise a
    // short caption's width would confine the next, longer one.
    caption->setFrame(ui::Rect::make(CAPTION_XPOS, CAPTION_YPOS, CAPTION_WIDTH, CAPTION_HEIGHT));
    // Zero lifts the limit on lines, so long captions wrap.
    caption->setNumberOfLines(0);
    caption->sizeToFit();
}

void OVLSlideshowViewController::updateIndicatorAtIndex(int index)
{
    // All are dimmed first, so at most one is lit and the former page need not be known.
    for (const auto& indicator : indicators) indicator->setAlpha(0.3);
    if (index >= 0 && index < int(indicators.size())) indicators[std::size_t(index)]->setAlpha(1.0);
}

void OVLSlideshowViewController::backButtonClicked()
{
    // Only the view is taken away; the controller lives on as long as someone holds it.
    view()->removeFromSuperview();
}

void OVLSlideshowViewController::showShareOption(const std::string& option)
{
    std::cout << "showShareOption: " << option << std::endl;
    const std::optional<OVL::ShowPage::ShareRequest> request =
        OVL::ShowPage::galleryShareRequest(option, showSeriesTitle, showSeriesDescription, showSeriesURL);
    // An option that yields no request is neither shared nor tracked.
    if (!request) return;
    OVL::ShowPage::share(*request);
    trackShareItem(OVL::Social::shareOptionNames().at(request->option), "show page gallery", "",
                   showSeriesTitle, "");
}
