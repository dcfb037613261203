/*
 * Shows the playing video's title and description and runs the info popup beside them. setVideo()
 * fills the labels, places the info button after the title and puts the popup back to hidden. The
 * button then opens the popup in its superview's coordinates, and a tap on that superview or a
 * second press fades it out. The controller must be held by a shared_ptr, because its callbacks
 * and notices are built on shared ownership.
 */
#include "tablet/player/detail_view_controller.h"

#include <cmath>

#include "platform/foundation/notification_center.h"
#include "platform/ui/attributed_string.h"
#include "platform/ui/font.h"
#include "platform/ui/view_animation.h"
#include "tablet/player/frame_mod.h"

namespace OVL {

namespace {

constexpr double kColumn = 83;  // the tablet layout's column unit
constexpr double kTitleFitWidth = 520;
constexpr double kTitleWidth = 648;
constexpr double kDescriptionFitWidth = 548;
constexpr double kInfoButtonSize = 44;

ui::Rect sized(const ui::Rect& frame, double width, double height)
{
    return ui::Rect::make(frame.minX(), frame.minY(), width, height);
}

}  // namespace

OVLDetailViewController::OVLDetailViewController(EmbeddedInfoView::AiringsLookup airings,
                                                 EmbeddedInfoView::CalendarRequest calendar)
    : fromInfo_(std::make_shared<EmbeddedInfoView>(std::move(airings), std::move(calendar)))
{
}

std::weak_ptr<OVLDetailViewController> OVLDetailViewController::weakSelf()
{
    // Empty until a shared_ptr owns the controller, so it is of no use in the constructor.
    // Callbacks hold this weak pointer because the controller owns the button and recognizer that
    // keep them.
    return std::static_pointer_cast<OVLDetailViewController>(weak_from_this().lock());
}

void OVLDetailViewController::loadView()
{
    auto strip = ui::View::make<ui::View>(ui::Rect::make(0, 15, 700, 150));
    strip->setBackgroundColor(ui::Color::clear());

    title_ = ui::View::make<ui::Label>(ui::Rect::make(0, 15, 700, 100));
    title_->setNumberOfLines(1);
    const auto titleFont = ui::Font::named("Gotham-Light", 20);
    if (titleFont) title_->setFont(*titleFont);
    title_->setTextColor(ui::Color::whiteColor());
    title_->setBackgroundColor(ui::Color::clear());
    strip->addSubview(title_);

    const double lineHeight = titleFont ? titleFont->lineHeight() : 20;
    // One title line below the title's top at 15, plus a gap of 7: without the font the fallback
    // 20 gives y 42.
    description_ = ui::View::make<ui::Label>(ui::Rect::make(0, lineHeight + 7 + 15, 8 * kColumn, 500));
    description_->setBackgroundColor(ui::Color::clear());
    description_->setTextColor(ui::Color::rgba(1, 1, 1, 180.0 / 255));
    if (auto font = ui::Font::named("Gotham-Book", 16)) description_->setFont(*font);
    description_->setLineBreakMode(ui::LineBreakMode::WordWrapping);
    description_->setNumberOfLines(0);
    strip->addSubview(description_);

    infoBtn_ = ui::View::make<ui::Button>(ui::Rect::make(0, 0, kInfoButtonSize, kInfoButtonSize), ui::ButtonType::Custom);
    infoBtn_->setImage(ui::Image::named("1_Global/info"));
    auto weak = weakSelf();
    infoBtn_->addTarget(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->infoBtnPress();
        },
        ui::ControlEventTouchUpInside);
    strip->addSubview(infoBtn_);

    fromInfo_->setHidden(true);
    tapClosedGesture_ = std::make_shared<ui::TapGestureRecognizer>(1);
    // The calendar tap has to fail first; otherwise a tap on the calendar row would also close the
    // popup.
    tapClosedGesture_->requireToFail(fromInfo_->calGesture());
    tapClosedGesture_->addTarget([weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->closeFromInfo();
    });
    setView(strip);
}

void OVLDetailViewController::setVideo(const Video* video)
{
    // Makes sure loadView() has run, as the labels below exist only after it.
    view();
    video_ = video;
    if (video == nullptr) {
        title_->setText("");
        description_->setText("");
        fromInfo_->setVideo(nullptr);
        return;
    }
    title_->setFrame(sized(title_->frame(), kTitleFitWidth, 100));
    title_->setText(video->title);
    title_->sizeToFit();
    // The title is fitted at 520 but its box is then set to 648, so the button's place does not
    // depend on the text: with the title at (0, 15) it stands at (650, 1).
    setWidth(*title_, kTitleWidth);
    infoBtn_->setFrame(ui::Rect::make(title_->frame().maxX() + 2, title_->frame().minY() - 14, kInfoButtonSize,
                                      kInfoButtonSize));

    // The last sizeToFit() shrank the frame; without this reset a new text would wrap at the old
    // text's width.
    description_->setFrame(sized(description_->frame(), kDescriptionFitWidth, 500));
    ui::TextAttributes attributes;
    ui::ParagraphStyle paragraph;
    paragraph.lineSpacing = 1;
    attributes.paragraphStyle = paragraph;
    description_->setAttributedText(ui::AttributedString(video->description, attributes));
    description_->sizeToFit();

    fromInfo_->setVideo(video);
    // Undoes what opening set up, without a fade, so that the next press starts from a closed
    // popup.
    if (auto host = closingTapHost_.lock()) host->removeGestureRecognizer(tapClosedGesture_.get());
    closingTapHost_.reset();
    fromInfo_->layer()->removeAllAnimations();
    fromInfo_->setAlpha(0);
    fromInfo_->setHidden(true);
}

void OVLDetailViewController::post(const char* notice)
{
    foundation::NotificationCenter::defaultCenter().post(notice, shared_from_this());
}

void OVLDetailViewController::infoBtnPress()
{
    // Both values count: during a fade the view's alpha already holds the final value, while the
    // presentation layer has what is on screen.
    const bool stripShown = view()->layer()->presentation().opacity >= 1 && view()->alpha() >= 1;
    if (!fromInfo_->isHidden() || !stripShown) {
        closeFromInfo();
        return;
    }
    post(kInfoPopupOpenedNotice);
    fromInfo_->setAlpha(0);
    fromInfo_->setHidden(false);
    const ui::Rect button = infoBtn_->frame();
    // The popup's left edge is 47 left of the button's and its bottom 23 below the button's top.
    // For a button at (650, 1) and a popup 300 high that is (603, -276).
    const ui::Point inStrip{std::trunc(button.minX() - 47), std::trunc(button.minY() - (fromInfo_->frame().height() - 23))};
    auto host = fromInfo_->superview();
    const ui::Point origin = host ? view()->convertPointTo(inStrip, host.get()) : inStrip;
    fromInfo_->setFrame(ui::Rect::make(origin.x, origin.y, fromInfo_->frame().width(), fromInfo_->frame().height()));
    auto popup = fromInfo_;
    ui::ViewAnimation::animate(kPopupFade, [popup] { popup->setAlpha(1); });
    if (host) {
        host->addGestureRecognizer(tapClosedGesture_);
        // Remembered so that closing takes the recognizer off the very view it was added to.
        closingTapHost_ = host;
    }
}

void OVLDetailViewController::closeFromInfo()
{
    // The popup is not hidden until its fade ends, so closing_ is what keeps a second tap from
    // starting another fade and posting the notice twice.
    if (fromInfo_->isHidden() || closing_) return;
    closing_ = true;
    if (auto host = closingTapHost_.lock()) host->removeGestureRecognizer(tapClosedGesture_.get());
    closingTapHost_.reset();
    auto weak = weakSelf();
    auto popup = fromInfo_;
    ui::ViewAnimation::animate(
        kPopupFade, [popup] { popup->setAlpha(0); },
        [weak](bool) {
            auto self = weak.lock();
            if (!self) return;
            self->closing_ = false;
            // Hidden before the notice goes out, so observers find the popup already closed.
            self->fromInfo_->setHidden(true);
            self->post(kInfoPopupClosedNotice);
        });
}

}  // namespace OVL
