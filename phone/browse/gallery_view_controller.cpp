/*
 * Shows a show's images as full-screen, horizontally paged items with a sliding caption, a page
 * control and close, info and share buttons. setShowModel resolves the series and tracking names,
 * then reloadData passes galleryItems_ to the collection view and queues the image URLs for
 * caching. Scrolling drives two separate updates: the page control and swipe tracking follow the
 * item under the centre, while the caption changes once the scroll has come to rest. Sharing
 * reuses the page name and series worked out when the show was set.
 */
#include "phone/browse/gallery_view_controller.h"

#include <algorithm>
#include <set>

#include "phone/browse/sharing_view_controller.h"
#include "phone/shell/sharing_text_content_helper.h"
#include "phone/shell/storyboard_iphone.h"
#include "phone/shell/theme_colors.h"
#include "phone/shell/theme_fonts.h"
#include "services/app/analytics_utility.h"
#include "services/data/data_store.h"
#include "services/data/image_cache_seeder.h"
#include "platform/ui/application.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/screen.h"
#include "platform/ui/storyboard.h"
#include "platform/ui/view_animation.h"

namespace ovl {

namespace {

constexpr double kButtonSide = 44;
constexpr double kMargin = 12;

// Expects a second image for the pressed state, named with an "_active" suffix: "button_close"
// pairs with "button_close_active".
std::shared_ptr<ui::Button> imageButton(const char* image)
{
    auto button = ui::View::make<ui::Button>(ui::Rect::make(0, 0, kButtonSide, kButtonSide));
    button->setImage(ui::Image::named(image));
    button->setImage(ui::Image::named(std::string(image) + "_active"), ui::ControlStateHighlighted);
    return button;
}

}  // namespace

OVLGalleryCollectionViewCell::OVLGalleryCollectionViewCell()
{
    imageView = ui::View::make<ui::ImageView>(bounds());
    imageView->setContentMode(ui::ContentMode::ScaleAspectFit);
    contentView()->addSubview(imageView);
}

void OVLGalleryCollectionViewCell::layoutSubviews()
{
    CollectionViewCell::layoutSubviews();
    imageView->setFrame(contentView()->bounds());
}

void OVLGalleryCollectionViewCell::prepareForReuse()
{
    CollectionViewCell::prepareForReuse();
    // The load is cancelled before the image is cleared, so a request for the former page has no
    // claim on the cell when it shows another one.
    imageLoading.cancel();
    imageView->setImage(nullptr);
}

std::optional<std::size_t>& OVLGalleryViewController::lastReportedImageIndex()
{
    static std::optional<std::size_t> index;
    return index;
}

// Used by the closures below, which are stored in views this controller owns and would otherwise
// keep it alive. It needs a shared_ptr owner, so it can't be called from the constructor.
std::weak_ptr<OVLGalleryViewController> OVLGalleryViewController::weakSelf()
{
    return std::static_pointer_cast<OVLGalleryViewController>(shared_from_this());
}

void OVLGalleryViewController::setShowModel(const std::shared_ptr<OVLShowModel>& show)
{
    // Setting the same show again is ignored, which also avoids sending a second screen-load
    // event.
    if (show == showModel_) return;
    showModel_ = show;
    updateTrackingInfo();
    reloadData();
}

void OVLGalleryViewController::updateTrackingInfo()
{
    // A missing show, or one without a series, clears seriesModel_, so no series from the former
    // show is left over. This has to run first because the names below are built from both models.
    seriesModel_ = showModel_ && showModel_->hasSeries() ? OVLDataStore::sharedDataStore()->seriesModelForShowModel(*showModel_)
                                                        : nullptr;
    const auto showName = OVLAnalyticsUtility::determineTrackingShowNameWithSeriesModel(seriesModel_, showModel_);
    const auto episodeName = OVLAnalyticsUtility::determineTrackingEpisodeNameWithSeriesModel(seriesModel_, showModel_);
    trackingPageName_ = OVLAnalyticsUtility::pageNameForSectionName(std::string("Shows"), showName, episodeName) + " | Gallery";
    OVLAnalyticsUtility::trackStateForPage(
        trackingPageName_, OVLAnalyticsUtility::screenLoadDictionaryWithSectionName(std::string("Shows"), showName, episodeName));
}

// An index past the end gives null, which callers turn into an empty caption or a placeholder
// image. This also covers index 0 of an empty gallery.
std::shared_ptr<OVLGalleryItemModel> OVLGalleryViewController::galleryItemModelAtIndex(std::size_t index) const
{
    return index < galleryItems_.size() ? galleryItems_[index] : nullptr;
}

void OVLGalleryViewController::reloadData()
{
    // The show may be set before the view exists; viewWillAppear calls this again, so the data
    // still reaches the views.
    if (!isViewLoaded()) return;
    pageControl->setNumberOfPages(static_cast<int>(galleryItems_.size()));
    setCaptionForImageIndex(0);
    galleryCollectionView->reloadData();
    std::vector<foundation::Url> urls;
    std::set<std::string> seen;
    for (const auto& item : galleryItems_) {
        const auto url = item ? item->assetURL() : std::nullopt;
        // Only web URLs are queued, each once, in gallery order. The insert comes last in the
        // condition, so items without a URL or with another scheme never enter the set. Three
        // items with URLs A, B and A queue just A and B.
        if (url && (url->scheme() == "http" || url->scheme() == "https") && seen.insert(url->absoluteString()).second)
            urls.push_back(*url);
    }
    OVLImageCacheSeeder::sharedImageCacheSeeder().enqueueRequestsWithImageURLs(urls);
}

void OVLGalleryViewController::loadView()
{
    ui::Rect bounds = ui::Screen::main().bounds();
    // The gallery is laid out in landscape, so portrait bounds are swapped: 768 by 1024 becomes
    // 1024 by 768.
    if (bounds.width() < bounds.height()) bounds = ui::Rect::make(0, 0, bounds.height(), bounds.width());
    auto root = ui::View::make(bounds);
    root->setBackgroundColor(ovlBaseBlackColor());
    auto layout = std::make_shared<ui::FlowLayout>();
    layout->scrollDirection = ui::ScrollDirection::Horizontal;
    // With no spacing and items as large as the view, each paging step moves by exactly one image.
    layout->minimumLineSpacing = 0;
    layout->minimumInteritemSpacing = 0;
    layout->itemSize = bounds.size;
    galleryCollectionView = ui::View::make<ui::CollectionView>(bounds, layout);
    galleryCollectionView->setBackgroundColor(ovlBaseBlackColor());
    galleryCollectionView->pagingEnabled = true;
    root->addSubview(galleryCollectionView);
    captionView = ui::View::make(ui::Rect::make(0, bounds.height(), bounds.width(), kCaptionHeight));
    captionView->setBackgroundColor(ui::Color(0, 0, 0, 0.75));
    captionTextLabel = ui::View::make<ui::Label>(ui::Rect::make(kMargin, 0, bounds.width() - 2 * kMargin, kCaptionHeight));
    captionTextLabel->setNumberOfLines(2);
    captionView->addSubview(captionTextLabel);
    root->addSubview(captionView);
    root->addConstraint(ui::LayoutConstraint::make(captionView, ui::LayoutAttribute::Left, ui::LayoutRelation::Equal, root,
                                                   ui::LayoutAttribute::Left, 1, 0));
    root->addConstraint(ui::LayoutConstraint::make(captionView, ui::LayoutAttribute::Width, ui::LayoutRelation::Equal, root,
                                                   ui::LayoutAttribute::Width, 1, 0));
    root->addConstraint(ui::LayoutConstraint::make(captionView, ui::LayoutAttribute::Height, kCaptionHeight));
    // The relation reads root bottom = caption bottom + constant. At -kCaptionHeight the caption
    // lies one full height below the screen edge, and at 0 it rests on that edge, so showCaption
    // only has to change this one constant.
    captionViewBottomConstraint = ui::LayoutConstraint::make(root, ui::LayoutAttribute::Bottom, ui::LayoutRelation::Equal,
                                                             captionView, ui::LayoutAttribute::Bottom, 1, -kCaptionHeight);
    root->addConstraint(captionViewBottomConstraint);
    pageControl = ui::View::make<ui::PageControl>(ui::Rect::make(0, 0, bounds.width(), 20));
    pageControl->hidesForSinglePage = false;
    root->addSubview(pageControl);
    closeButton = imageButton("button_close");
    infoButton = imageButton("button_info");
    shareButton = imageButton("button_share");
    for (const auto& button : {closeButton, infoButton, shareButton}) root->addSubview(button);
    setView(root);
}

void OVLGalleryViewController::viewDidLoad()
{
    OVLViewController::viewDidLoad();
    if (auto font = ovlGalleryCaptionFont()) captionTextLabel->setFont(*font);
    captionTextLabel->setTextColor(ovlDescriptionColor());
    auto weak = weakSelf();
    // The cell class must be registered before the data source below dequeues its first cell.
    galleryCollectionView->registerCell(kOVLGalleryCollectionViewCellIdentifier,
                                        [] { return std::make_shared<OVLGalleryCollectionViewCell>(); });
    galleryCollectionView->dataSource.numberOfSections = [](ui::CollectionView&) { return 1; };
    galleryCollectionView->dataSource.numberOfItemsInSection = [weak](ui::CollectionView&, int) {
        auto self = weak.lock();
        return self ? static_cast<int>(self->galleryItems_.size()) : 0;
    };
    galleryCollectionView->dataSource.cellForItemAtIndexPath = [weak](ui::CollectionView& collection,
                                                                     ui::IndexPath indexPath) -> ui::CollectionViewCellRef {
        auto cell = collection.dequeueReusableCellWithReuseIdentifier(kOVLGalleryCollectionViewCellIdentifier, indexPath);
        auto self = weak.lock();
        if (auto* page = dynamic_cast<OVLGalleryCollectionViewCell*>(cell.get()); self && page)
            self->configureCell(*page, indexPath);
        return cell;
    };
    // Tapping an image does the same as the info button, and the selection itself is dropped at
    // once.
    galleryCollectionView->collectionDelegate.didSelectItemAtIndexPath = [weak](ui::CollectionView& collection,
                                                                               ui::IndexPath indexPath) {
        collection.deselectItemAtIndexPath(indexPath, false);
        if (auto self = weak.lock()) self->toggleCaption();
    };
    galleryCollectionView->delegate.didScroll = [weak](ui::ScrollView&) {
        if (auto self = weak.lock()) self->updateCurrentPage();
    };
    galleryCollectionView->delegate.didEndDecelerating = [weak](ui::ScrollView& scroll) {
        auto self = weak.lock();
        const double width = scroll.frame().width();
        // A zero width would make the division below meaningless.
        if (!self || width <= 0) return;
        // The division is truncated to a page number: offset 2048 at width 1024 gives 2. Bouncing
        // past the left end makes the offset negative, so it is raised to 0 before the conversion
        // to an unsigned type.
        self->setCaptionForImageIndex(static_cast<std::size_t>(std::max(0.0, scroll.contentOffset().x / width)));
    };
    closeButton->addTarget(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->closeButtonTapped();
        },
        ui::ControlEventTouchUpInside);
    infoButton->addTarget(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->toggleCaption();
        },
        ui::ControlEventTouchUpInside);
    shareButton->addTarget(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->shareButtonTapped();
        },
        ui::ControlEventTouchUpInside);
}

void OVLGalleryViewController::viewDidLayoutSubviews()
{
    const ui::Rect bounds = view()->bounds();
    galleryCollectionView->setFrame(bounds);
    // The item size has to follow the view's bounds, or pages would no longer line up with the
    // paging steps after a size change.
    if (auto layout = std::dynamic_pointer_cast<ui::FlowLayout>(galleryCollectionView->collectionViewLayout()))
        layout->itemSize = bounds.size;
    captionTextLabel->setFrame(ui::Rect::make(kMargin, 0, bounds.width() - 2 * kMargin, kCaptionHeight));
    pageControl->setFrame(ui::Rect::make(0, bounds.height() - 28, bounds.width(), 20));
    closeButton->setFrame(ui::Rect::make(kMargin, kMargin, kButtonSide, kButtonSide));
    shareButton->setFrame(ui::Rect::make(bounds.width() - kMargin - kButtonSide, kMargin, kButtonSide, kButtonSide));
    // Two margins and two button widths from the right edge put this button left of the share
    // button. At width 1000 it spans 888 to 932 and share spans 944 to 988, leaving one margin
    // between them.
    infoButton->setFrame(
        ui::Rect::make(bounds.width() - 2 * (kMargin + kButtonSide), kMargin, kButtonSide, kButtonSide));
}

void OVLGalleryViewController::viewWillAppear(bool animated)
{
    OVLViewController::viewWillAppear(animated);
    // The former state is saved before the bar is hidden, so viewWillDisappear can restore it even
    // if it was hidden already.
    statusBarWasHidden_ = ui::Application::shared().isStatusBarHidden();
    ui::Application::shared().setStatusBarHidden(true);
    showCaption(false);
    reloadData();
}

void OVLGalleryViewController::viewDidAppear(bool animated)
{
    OVLViewController::viewDidAppear(animated);
    updateCurrentPage();
}

void OVLGalleryViewController::viewWillDisappear(bool animated)
{
    OVLViewController::viewWillDisappear(animated);
    ui::Application::shared().setStatusBarHidden(statusBarWasHidden_);
}

void OVLGalleryViewController::configureCell(OVLGalleryCollectionViewCell& cell, ui::IndexPath indexPath)
{
    auto item = galleryItemModelAtIndex(static_cast<std::size_t>(std::max(0, indexPath.item())));
    auto weak = weakSelf();
    // A null item passes no URL along with the placeholder. The failure callback may run after the
    // gallery is gone, hence the weak reference.
    cell.imageLoading.load(cell.imageView, item ? item->assetURL() : std::nullopt, ui::Image::named(kPlaceholder),
                           [weak](const foundation::Error& error, const std::string& url) {
                               auto self = weak.lock();
                               if (!self) return;
                               OVLAnalyticsUtility::trackImageLoadingError(
                                   error, url, OVLAnalyticsUtility::pageNameForSectionName(self->trackingPageName_),
                                   "[OVLGalleryViewController configureCell:forItemAtIndexPath:]");
                           });
}

void OVLGalleryViewController::updateCurrentPage()
{
    if (!isViewLoaded()) return;
    const ui::Rect bounds = galleryCollectionView->bounds();
    // The bounds origin moves with the scroll offset, so adding it gives the content point at the
    // middle of the screen. With pages 1000 wide and an offset of 600 the point is x 1100, so page
    // 1 becomes current once it covers more than half the view.
    const auto indexPath = galleryCollectionView->indexPathForItemAtPoint(
        {bounds.width() / 2 + bounds.origin.x, bounds.height() / 2 + bounds.origin.y});
    if (!indexPath || indexPath->item() < 0) return;
    const auto index = static_cast<std::size_t>(indexPath->item());
    // Scroll callbacks arrive many times during one swipe, and comparing with the last reported
    // index keeps them from tracking the same image again.
    if (index >= galleryItems_.size() || lastReportedImageIndex() == index) return;
    pageControl->setCurrentPage(static_cast<int>(index));
    // The position is counted from 1 for tracking, so index 1 of 5 images reads "gallery | 2 | 5".
    const std::string info = "gallery | " + std::to_string(index + 1) + " | " + std::to_string(galleryItems_.size());
    OVLAnalyticsUtility::trackAction("Swipe Photos",
                                     OVLAnalyticsUtility::swipeThroughPhotosDictionaryWithPageName(trackingPageName_, info));
    lastReportedImageIndex() = index;
}

void OVLGalleryViewController::setCaptionForImageIndex(std::size_t index)
{
    auto item = galleryItemModelAtIndex(index);
    captionTextLabel->setText(item ? item->caption() : "");
}

// The constraint is the only record of the caption's state, so any code that moves the caption
// must use exactly 0 for shown.
bool OVLGalleryViewController::isCaptionShown() const { return captionViewBottomConstraint->constant() == 0; }

void OVLGalleryViewController::showCaption(bool show)
{
    // The constant changes at once, and the layout pass inside the animation block is what makes
    // the caption slide.
    captionViewBottomConstraint->setConstant(show ? 0 : -captionView->bounds().height());
    auto root = view();
    ui::ViewAnimation::animate(kCaptionSlide, [root] { root->layoutIfNeeded(); });
}

void OVLGalleryViewController::toggleCaption() { showCaption(!isCaptionShown()); }

void OVLGalleryViewController::closeButtonTapped()
{
    // The presenter closes the gallery when there is one; otherwise the request goes to the
    // gallery itself.
    if (auto presenter = presentingViewController())
        presenter->dismissViewController(true);
    else
        dismissViewController(true);
}

void OVLGalleryViewController::shareButtonTapped()
{
    if (!showModel_) return;
    // A gallery that did not come from a storyboard has none of its own, so the phone storyboard
    // is looked up by name.
    auto board = storyboard() ? storyboard() : ui::Storyboard::named(kOVLStoryboardIPhoneName);
    auto controller = board ? board->instantiateViewControllerWithIdentifier(kOVLModalSharingViewControllerIdentifier)
                            : nullptr;
    // The content is set through the OVLSharingScreen interface, and any other controller ends the
    // action without presenting. The orientation is set only when the controller is the concrete
    // sharing class.
    auto* sheet = dynamic_cast<OVLSharingScreen*>(controller.get());
    if (!sheet) return;
    if (auto* modal = dynamic_cast<OVLSharingViewController*>(controller.get()))
        modal->setInterfaceOrientation(ui::InterfaceOrientation::LandscapeLeft);
    auto& texts = OVLSharingTextContentHelper::sharedInstance();
    sheet->setTwitterContent(texts.twitterTextContentForGallerySharing(*showModel_));
    sheet->setFacebookContent(texts.facebookTextContentForGallerySharing(*showModel_));
    sheet->setEmailSubject(texts.emailSubjectTextContentForGallerySharing(*showModel_));
    sheet->setEmailContent(texts.emailContentTextContentForGallerySharing(*showModel_));
    const auto url = texts.gallerySharingURLForShow(*showModel_);
    // Without a sharing URL the sheet still opens, with an empty string in its place.
    sheet->setSharingURL(url ? url->absoluteString() : "");
    sheet->setTrackingData(
        OVLAnalyticsUtility::shareGalleryDictionaryWithParentPage(trackingPageName_, showModel_, seriesModel_));
    controller->modalPresentationStyle = ui::ModalPresentationStyle::FullScreen;
    controller->modalTransitionStyle = ui::ModalTransitionStyle::CrossDissolve;
    presentViewController(controller, true);
}

}  // namespace ovl
