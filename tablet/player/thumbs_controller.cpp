/*
 * Runs the lineup drawer that slides in from its tab: a scrolling strip of thumbnails with a
 * marker on the current one. setPlaylist builds the strip, and each scroll then loads the images
 * that come into view and drops those that leave it. Taps and swipes open and close the drawer or
 * choose a video, which the delegate hears about as a group and video index. The view is created
 * on demand, so methods that may run early call view() first, and isOpen_ decides which calls take
 * effect.
 */
#include "tablet/player/thumbs_controller.h"

#include <algorithm>

#include "platform/foundation/application_state.h"
#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
#include "platform/ui/font.h"
#include "platform/ui/view_animation.h"
#include "tablet/player/lineup_strip.h"
#include "tablet/player/thumbnail_downloads.h"

namespace OVL {

namespace {

constexpr double kDrawerWidth = 1024;
constexpr double kScrollerX = 60;
constexpr double kScrollerWidth = 964;
constexpr std::uint32_t kSeparatorColor = 0x525252;
// Names the delayed close, so that scrolling can cancel that request and no other.
constexpr const char* kPendingClose = "close";

// The comparisons are strict, so rectangles that only touch don't overlap: with 0 to 964 in view,
// a thumbnail starting at 964 is not loaded yet.
bool overlaps(const ui::Rect& a, const ui::Rect& b)
{
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

ui::Rect withX(ui::Rect frame, double x)
{
    frame.origin.x = x;
    return frame;
}

}  // namespace

// All thumbnails share this one placeholder, which lets syncThumbnailsVisiblity tell by comparison
// whether a thumbnail shows something else.
OVLThumbsController::OVLThumbsController() : placeholder_(ui::Image::named("8_VideoPlayer/thumb-placeholder")) {}

// Drops the work that could still arrive after the drawer has gone: the delayed close and the
// queued downloads.
OVLThumbsController::~OVLThumbsController()
{
    foundation::RunLoop::main().cancelPerforms(performTarget_.get());
    cancelImageDownloads();
}

// The base class provides weak_from_this, so the result is cast back to this type. It is empty
// until a shared_ptr owns the controller, which rules out its use in the constructor.
std::weak_ptr<OVLThumbsController> OVLThumbsController::weakSelf()
{
    return std::static_pointer_cast<OVLThumbsController>(weak_from_this().lock());
}

// Builds the drawer in its closed position. The callbacks hold the controller weakly, because it
// owns the views and recognizers that keep them.
void OVLThumbsController::loadView()
{
    auto drawer = ui::View::make<ui::View>(ui::Rect::make(kClosedX, kDrawerY, kDrawerWidth, kThumbnailHeight));
    drawer->setBackgroundColor(ui::Color::clear());
    drawer->setUserInteractionEnabled(true);

    auto tab = ui::Image::named("8_VideoPlayer/pullTab");
    handle_ = std::make_shared<ui::ImageView>(tab);
    const ui::Size tabSize = tab ? tab->size() : ui::Size{0, 0};
    handle_->setFrame(ui::Rect::make(35, 0, tabSize.width, tabSize.height));
    drawer->addSubview(handle_);

    scroller_ = std::make_shared<ui::ScrollView>();
    scroller_->setFrame(ui::Rect::make(kScrollerX, 0, kScrollerWidth, kThumbnailHeight));
    scroller_->setBackgroundColor(ui::Color::clear());
    scroller_->showsHorizontalScrollIndicator = false;
    // The strip doesn't scroll while the drawer is closed; open() turns this on and both ways of
    // closing turn it off.
    scroller_->setUserInteractionEnabled(false);
    auto weak = weakSelf();
    scroller_->delegate.didScroll = [weak](ui::ScrollView&) {
        auto self = weak.lock();
        if (!self) return;
        self->syncThumbnailsVisiblity();
        // A viewer who scrolls is using the drawer, so a close that closeAfter has pending is
        // called off.
        foundation::RunLoop::main().cancelPerforms(self->performTarget_.get(), kPendingClose);
    };
    drawer->addSubview(scroller_);

    label_ = std::make_shared<ui::Label>();
    label_->setText("YOUR LINEUP");
    label_->setTextColor(ui::Color::whiteColor());
    if (auto font = ui::Font::named("Gotham-Medium", 15)) label_->setFont(*font);
    label_->setBackgroundColor(ui::Color::clear());
    label_->sizeToFit();
    // Puts the label's top at y = 65 wherever sizeToFit has left it.
    label_->setFrame(withX(label_->frame(), kScrollerX).offsetBy(0, 65 - label_->frame().minY()));
    label_->setAlpha(0);
    drawer->addSubview(label_);

    // The holder sits at the origin of the scrolled content, so the thumbnails' frames are also
    // positions in the scroller. Both the visibility check and tapAt rely on this.
    thumbsHolder_ = ui::View::make<ui::View>(ui::Rect::make(0, 0, 0, 0));
    scroller_->addSubview(thumbsHolder_);
    hiliteMarker_ = ui::View::make<ui::View>(ui::Rect::make(0, 0, kThumbnailWidth, kThumbnailHeight));
    hiliteMarker_->setBackgroundColor(ui::Color::clear());
    hiliteMarker_->layer()->setBorder(2, ui::Color::whiteColor());
    hiliteMarker_->setUserInteractionEnabled(false);
    hiliteMarker_->setHidden(true);
    // Added after the holder, so the marker is drawn above the thumbnails.
    scroller_->addSubview(hiliteMarker_);

    // Has to come before addGestures, which attaches its recognizers to view().
    setView(drawer);
    addGestures();
    memoryWarning_ = foundation::NotificationCenter::defaultCenter().addObserver(
        foundation::UIApplicationDidReceiveMemoryWarningNotification, nullptr,
        [weak](const foundation::Notification&) {
            if (auto self = weak.lock()) self->didReceiveMemoryWarning();
        });
}

// Sets up two taps that take turns: tapOpenGesture_ works on the closed drawer, tapGesture_ on the
// open one. Between them, during an animated close, both are off.
void OVLThumbsController::addGestures()
{
    auto weak = weakSelf();
    tapGesture_ = std::make_shared<ui::TapGestureRecognizer>(1);
    tapGesture_->setEnabled(false);
    tapGesture_->addTarget([weak](ui::GestureRecognizer& tap) {
        auto self = weak.lock();
        // Without a receiver for the choice a tap is ignored altogether, even one beside the
        // thumbnails that would close the drawer.
        if (!self || !self->delegate.thumbnailTapped) return;
        foundation::log("OVLThumbsController tapAction:");
        if (tap.state() == ui::GestureState::Ended) self->tapAt(tap.locationIn(self->scroller_.get()));
    });
    tapOpenGesture_ = std::make_shared<ui::TapGestureRecognizer>(1);
    tapOpenGesture_->addTarget([weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->open();
    });
    const auto swipe = [weak](unsigned direction) {
        auto recognizer = std::make_shared<ui::SwipeGestureRecognizer>(direction);
        recognizer->addTarget([weak, direction](ui::GestureRecognizer&) {
            auto self = weak.lock();
            if (!self) return;
            foundation::log("OVLThumbsController panAction:");
            if (direction == ui::SwipeLeft)
                self->open();
            else
                self->close();
        });
        return recognizer;
    };
    swipeLeftGesture_ = swipe(ui::SwipeLeft);
    swipeRightGesture_ = swipe(ui::SwipeRight);
    view()->addGestureRecognizer(tapGesture_);
    view()->addGestureRecognizer(swipeLeftGesture_);
    view()->addGestureRecognizer(swipeRightGesture_);
    view()->addGestureRecognizer(tapOpenGesture_);
}

// Replaces the whole strip. The highlight is forgotten with the old thumbnails, so
// highlightThumbForGroup has to follow to mark a video again. Downloads still running for old
// thumbnails find them gone and change nothing.
void OVLThumbsController::setPlaylist(std::vector<Data::PlaylistGroup> groups)
{
    view();
    playlist_ = std::move(groups);
    for (const auto& thumbnail : thumbnails_) thumbnail->removeFromSuperview();
    thumbnails_.clear();
    for (const auto& stroke : strokes_) stroke->removeFromSuperlayer();
    strokes_.clear();
    hilited_.reset();

    const LineupStrip strip = lineupStrip(playlist_);
    for (const StripThumbnail& placed : strip.thumbnails) {
        auto thumbnail = std::make_shared<OVLThumbnail>();
        thumbnail->setFrame(placed.frame);
        // The tag encodes the position and not the video, so a video that appears in two groups
        // still has two distinct thumbnails.
        thumbnail->setTag(thumbnailTag(placed.index));
        thumbnail->playlistIdx = placed.index.first;
        thumbnail->videoIdx = placed.index.second;
        thumbnail->setImage(placeholder_);
        thumbsHolder_->addSubview(thumbnail);
        thumbnails_.push_back(thumbnail);
    }
    for (const ui::Rect& frame : strip.separators) {
        auto stroke = ui::Layer::make();
        stroke->setFrame(frame);
        stroke->setBackgroundColor(colorFromHex(kSeparatorColor));
        thumbsHolder_->layer()->addSublayer(stroke);
        strokes_.push_back(stroke);
    }
    scroller_->setContentSize({strip.contentWidth, kThumbnailHeight});
    // Nothing has scrolled yet, so the first images must be asked for here.
    syncThumbnailsVisiblity();
}

// Returns a thumbnail to the placeholder. Raising requests makes any download still under way out
// of date.
void OVLThumbsController::unload(OVLThumbnail& thumbnail)
{
    thumbnail.isLoaded = false;
    ++thumbnail.requests;
    thumbnail.setImage(placeholder_);
}

// Asks for the image of a thumbnail that has come into view. isLoaded is set at the request and
// not at the arrival, so further scrolling doesn't ask again; after a failed download the
// placeholder stays until the thumbnail has been unloaded.
void OVLThumbsController::load(const std::shared_ptr<OVLThumbnail>& thumbnail)
{
    thumbnail->isLoaded = true;
    // The lineup is a temporary copy, but it copies pointers to the records, so the video found
    // stays valid after the copy is gone.
    const Video* video = PlayerLineup(playlist_).videoAt(indexForThumbnailTag(thumbnail->tag()));
    if (video == nullptr) return;
    const std::weak_ptr<OVLThumbnail> target = thumbnail;
    downloadImageAsync(video->imageURL(kThumbnailImageWidth, kThumbnailImageHeight),
                       [target, request = thumbnail->requests](const ui::ImageRef& image) {
                           auto shown = target.lock();
                           // A thumbnail that scrolls out and back in during its first download
                           // has requests at 1 and a second download under way. The first image
                           // arrives with 0 and is dropped, though isLoaded is true again.
                           if (shown && shown->isLoaded && shown->requests == request) shown->setImage(image);
                       });
}

void OVLThumbsController::syncThumbnailsVisiblity()
{
    const ui::Rect visible = scroller_->bounds();
    for (const auto& thumbnail : thumbnails_) {
        if (!overlaps(thumbnail->frame(), visible)) {
            // A thumbnail that is already unloaded is left alone, so a scroll doesn't set the
            // placeholder on the whole strip each time.
            if (thumbnail->isLoaded || thumbnail->image() != placeholder_) unload(*thumbnail);
        } else if (!thumbnail->isLoaded) {
            load(thumbnail);
        }
    }
}

// Lets go of all images, then asks again for those in view. The check keeps the warning from
// reaching a scroller that doesn't exist yet.
void OVLThumbsController::didReceiveMemoryWarning()
{
    for (const auto& thumbnail : thumbnails_) unload(*thumbnail);
    if (isViewLoaded()) syncThumbnailsVisiblity();
}

std::shared_ptr<OVLThumbnail> OVLThumbsController::thumbnailWithTag(int tag) const
{
    for (const auto& thumbnail : thumbnails_)
        if (thumbnail->tag() == tag) return thumbnail;
    return nullptr;
}

// Marks the video and scrolls its thumbnail to the left edge. A position that isn't in the strip
// gives an empty marker and a scroll back to the start.
void OVLThumbsController::highlightThumbForGroup(int group, int video)
{
    view();
    hiliteMarker_->setHidden(true);
    auto thumbnail = thumbnailWithTag(thumbnailTag({group, video}));
    hilited_ = thumbnail;
    hiliteMarker_->setFrame(thumbnail ? thumbnail->frame() : ui::Rect::make(0, 0, 0, 0));
    hiliteMarker_->setHidden(false);
    scrollToThumbnail(thumbnail.get());
}

void OVLThumbsController::scrollToThumbnail(const OVLThumbnail* thumbnail)
{
    scroller_->setContentOffset({thumbnail ? thumbnail->frame().minX() : 0, 0}, false);
}

// Shifts the marker from the resting place of its thumbnail and not from where it is now, so calls
// during a drag don't add up and 0 puts it back.
void OVLThumbsController::skootchHighlight(double offset)
{
    auto thumbnail = hilited_.lock();
    if (!thumbnail) return;
    hiliteMarker_->setFrame(withX(hiliteMarker_->frame(), thumbnail->frame().minX() + offset));
}

// Moves the marker to the tapped thumbnail and reports the choice once it has arrived. A tap that
// hits no thumbnail closes the drawer. hilited_ is not changed here; that is left to
// highlightThumbForGroup.
void OVLThumbsController::tapAt(ui::Point inContent)
{
    const auto chosen = std::find_if(thumbnails_.begin(), thumbnails_.end(),
                                     [inContent](const auto& thumbnail) { return thumbnail->frame().contains(inContent); });
    if (chosen == thumbnails_.end()) {
        close();
        return;
    }
    const std::shared_ptr<OVLThumbnail> thumbnail = *chosen;
    auto weak = weakSelf();
    ui::ViewAnimation::animate(
        kTapMoveDuration, [this, thumbnail] { hiliteMarker_->setFrame(thumbnail->frame()); },
        [weak, group = thumbnail->playlistIdx, video = thumbnail->videoIdx](bool) {
            auto self = weak.lock();
            if (self && self->delegate.thumbnailTapped) self->delegate.thumbnailTapped(group, video);
        });
}

// Slides the drawer in, telling the delegate before the movement starts.
void OVLThumbsController::open()
{
    if (isOpen_) return;
    view();
    tapOpenGesture_->setEnabled(false);
    isOpen_ = true;
    if (delegate.thumbnailsOpening) delegate.thumbnailsOpening();
    ui::ViewAnimation::animate(kSlideDuration, [this] {
        view()->setFrame(withX(view()->frame(), kOpenX));
        label_->setAlpha(1);
        const double overflow = scroller_->contentSize().width - scroller_->frame().width();
        if (overflow > 0) {
            auto thumbnail = hilited_.lock();
            // Limits the scroll to the end of the strip: with 2000 points of content in 964 the
            // overflow is 1036, so a highlighted thumbnail at 1500 scrolls to 1036 and one at 300
            // to 300.
            scroller_->setContentOffset({std::min(overflow, thumbnail ? thumbnail->frame().minX() : 0), 0}, false);
        }
    });
    scroller_->setUserInteractionEnabled(true);
    tapGesture_->setEnabled(true);
}

// Slides the drawer out and scrolls back to the highlighted thumbnail. Taps and scrolling stop at
// once, but isOpen_ stays true until the slide has ended, so an open() in between does nothing.
void OVLThumbsController::close()
{
    if (!isOpen_) return;
    if (delegate.thumbnailsClosing) delegate.thumbnailsClosing();
    auto weak = weakSelf();
    ui::ViewAnimation::animate(
        kSlideDuration,
        [this] {
            view()->setFrame(withX(view()->frame(), kClosedX));
            label_->setAlpha(0);
            scrollToThumbnail(hilited_.lock().get());
        },
        [weak](bool) {
            auto self = weak.lock();
            if (!self) return;
            self->isOpen_ = false;
            self->tapOpenGesture_->setEnabled(true);
        });
    scroller_->setUserInteractionEnabled(false);
    tapGesture_->setEnabled(false);
}

// Closes at once, without animation. Unlike close() it doesn't tell the delegate, keeps the scroll
// position and makes the drawer ready to open again straight away.
void OVLThumbsController::forceClose()
{
    if (!isOpen_) return;
    view()->setFrame(withX(view()->frame(), kClosedX));
    label_->setAlpha(0);
    isOpen_ = false;
    scroller_->setUserInteractionEnabled(false);
    tapGesture_->setEnabled(false);
    tapOpenGesture_->setEnabled(true);
}

// The request is filed under performTarget_ and kPendingClose, the pair that the scroll callback
// cancels; the destructor cancels by the target alone. When it fires on a closed drawer, close()
// returns at once.
void OVLThumbsController::closeAfter(double seconds)
{
    auto weak = weakSelf();
    foundation::RunLoop::main().perform(performTarget_, kPendingClose, seconds, [weak] {
        if (auto self = weak.lock()) self->close();
    });
}

}  // namespace OVL
