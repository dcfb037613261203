/*
 * Shows one card that can be pushed upwards to dismiss it. Its content sits in a scroll view
 * slightly taller than the card, and the scroll offset drives the whole look through
 * ovlQuickPicksCardPushLook, which also tells whether letting go should pop. Starting a drag
 * clears that flag, scrolling updates it, and the end of the drag either pops the card or slides
 * it back. Taps, pulls and the two stages of a pop are passed to the owner through the callbacks
 * in delegate, each tested before use.
 */
#include "phone/features/quick_picks_card_cell.h"

#include "phone/features/quick_picks_carousel_geometry.h"
#include "phone/shell/theme_colors.h"
#include "phone/shell/theme_fonts.h"
#include "platform/ui/tap_gesture_recognizer.h"
#include "platform/ui/view_animation.h"

namespace ovl {

namespace {

constexpr double kPushRange = 90;

std::shared_ptr<ui::Button> textButton(const std::string& title)
{
    auto button = ui::View::make<ui::Button>(ui::Rect::make(0, 0, 96, 36));
    button->setTitle(title);
    button->setTitleColor(ovlTitleColor());
    button->layer()->setBorder(1, ui::Color::white(0.8196078));
    // Half of the 36 height, for fully round ends; layoutSubviews changes the width but keeps that
    // height.
    button->layer()->setCornerRadius(18);
    if (auto font = ovlQuickPicksCountFont()) button->titleLabel()->setFont(*font);
    return button;
}

}  // namespace

OVLQuickPicksCollectionViewCell::OVLQuickPicksCollectionViewCell()
{
    const auto bounds = ui::Rect::make(0, 0, 320, 468);
    setFrame(bounds);
    scrollView_ = ui::View::make<ui::ScrollView>(bounds);
    scrollView_->setContentSize({bounds.width(), bounds.height() + kPushRange});
    scrollView_->showsVerticalScrollIndicator = false;
    scrollView_->showsHorizontalScrollIndicator = false;
    scrollView_->alwaysBounceVertical = true;
    contentView()->addSubview(scrollView_);

    pushHint_ = ui::View::make<ui::ImageView>(ui::Rect::make(0, 0, 220, 44));
    pushHint_->setImage(ui::Image::named("QuickPicks_PushToDismiss"));
    pushHint_->setAlpha(0);
    scrollView_->addSubview(pushHint_);

    topImageContainer_ = ui::View::make(ui::Rect::make(0, 0, kImageSide, kImageSide));
    topImage_ = ui::View::make<ui::ImageView>(ui::Rect::make(0, 0, kImageSide, kImageSide));
    topImage_->setUserInteractionEnabled(true);
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    tap->addTarget([this](ui::GestureRecognizer&) {
        if (delegate.playTapped) delegate.playTapped(*this);
    });
    topImage_->addGestureRecognizer(tap);
    topImageContainer_->addSubview(topImage_);
    scrollView_->addSubview(topImageContainer_);

    lowerArea_ = ui::View::make(ui::Rect::make(0, 0, bounds.width(), 260));
    titleLabel_ = ui::View::make<ui::Label>(ui::Rect::make(36, 0, 247, 76));
    titleLabel_->setNumberOfLines(0);
    durationLabel_ = ui::View::make<ui::Label>(ui::Rect::make(36, 0, 247, 20));
    durationLabel_->setTextColor(ovlDescriptionColor());
    if (auto font = ovlLargeVideoDurationFont()) durationLabel_->setFont(*font);
    countLabel_ = ui::View::make<ui::Label>(ui::Rect::make(36, 0, 247, 20));
    countLabel_->setTextColor(ovlQuickPicksCountTextColor());
    if (auto font = ovlQuickPicksCountFont()) countLabel_->setFont(*font);
    playButton_ = textButton("PLAY");
    playButton_->addTarget([this](ui::Control&) {
        if (delegate.playTapped) delegate.playTapped(*this);
    }, ui::ControlEventTouchUpInside);
    favoriteButton_ = textButton("FAVORITE");
    favoriteButton_->setTitle("FAVORITED", ui::ControlStateSelected);
    favoriteButton_->addTarget([this](ui::Control& sender) {
        if (delegate.favoriteTapped) delegate.favoriteTapped(*this, static_cast<ui::Button&>(sender));
    }, ui::ControlEventTouchUpInside);
    shareButton_ = textButton("SHARE");
    shareButton_->addTarget([this](ui::Control& sender) {
        if (delegate.shareTapped) delegate.shareTapped(*this, static_cast<ui::Button&>(sender));
    }, ui::ControlEventTouchUpInside);
    for (const auto& view : std::initializer_list<ui::ViewRef>{titleLabel_, durationLabel_, countLabel_, playButton_, shareButton_,
                                                                favoriteButton_})
        lowerArea_->addSubview(view);
    scrollView_->addSubview(lowerArea_);

    scrollView_->delegate.didScroll = [this](ui::ScrollView&) { contentDidScroll(); };
    scrollView_->delegate.willBeginDragging = [this](ui::ScrollView&) { shouldPopAfterScroll_ = false; };
    scrollView_->delegate.willEndDragging = [this](ui::ScrollView&, ui::Point, ui::Point& target) { contentWillEndDragging(target); };
    layoutSubviews();
    // Recorded after the layout above, which puts it at (160, 488) for the 320 by 468 card;
    // scrolling shifts the hint from this point.
    pushHintCenter_ = pushHint_->center();
}

void OVLQuickPicksCollectionViewCell::layoutSubviews()
{
    CollectionViewCell::layoutSubviews();
    const auto b = bounds();
    scrollView_->setFrame(b);
    scrollView_->setContentSize({b.width(), b.height() + kPushRange});
    // Cards up to 400 high use the tighter positions. At 468 the lower area starts at 214 and is
    // 254 high, which puts the buttons at 194 within it.
    const bool tall = b.height() > 400;
    topImageContainer_->setCenter({b.width() / 2, tall ? 118.0 : 96.0});
    pushHint_->setCenter({b.width() / 2, b.height() + 20});
    lowerArea_->setFrame(ui::Rect::make(0, tall ? 214.0 : 180.0, b.width(), b.height() - (tall ? 214.0 : 180.0)));
    auto title = titleLabel_->frame();
    // Keeps the title's height but at least 20; with 76 the duration sits at 84 and the count at
    // 108.
    titleLabel_->setFrame(ui::Rect::make(36, 0, b.width() - 72, std::max(20.0, title.height())));
    const double below = titleLabel_->frame().maxY() + 8;
    durationLabel_->setFrame(ui::Rect::make(36, below, b.width() - 72, 20));
    countLabel_->setFrame(ui::Rect::make(36, below + 24, b.width() - 72, 20));
    const double buttons = lowerArea_->bounds().height() - 60;
    // Three 84-wide buttons with gaps of 12, centred: at width 320 they start at 22, 118 and 214.
    playButton_->setFrame(ui::Rect::make(b.width() / 2 - 138, buttons, 84, 36));
    shareButton_->setFrame(ui::Rect::make(b.width() / 2 - 42, buttons, 84, 36));
    favoriteButton_->setFrame(ui::Rect::make(b.width() / 2 + 54, buttons, 84, 36));
}

void OVLQuickPicksCollectionViewCell::setMixedUIAlpha(double alpha)
{
    mixedUIAlpha_ = alpha;
    for (const auto& view : std::initializer_list<ui::ViewRef>{playButton_, shareButton_, favoriteButton_, titleLabel_, countLabel_,
                                                                durationLabel_})
        view->setAlpha(alpha);
    // The picture dims less than the controls: alpha 0 leaves it at 0.6, 0.5 gives 0.8 and 1 gives
    // 1.
    topImage_->setAlpha(0.6 + 0.4 * alpha);
}

void OVLQuickPicksCollectionViewCell::contentDidScroll()
{
    const double y = scrollView_->contentOffset().y;
    // A pull downwards is left to the owner and leaves the card's look and pop flag unchanged.
    if (y < 0) {
        if (delegate.didScrollDown) delegate.didScrollDown(*this);
        return;
    }
    auto look = *ovlQuickPicksCardPushLook(y);
    setMixedUIAlpha(look.mixedUIAlpha);
    pushHint_->setAlpha(look.pushHintAlpha);
    // Must follow setMixedUIAlpha, which sets its own alpha on the picture.
    topImage_->setAlpha(look.topImageAlpha);
    topImage_->setTransform(ui::AffineTransform::scale(look.topImageScale, look.topImageScale));
    // Measured from the recorded centre, so shifts do not add up over successive scroll callbacks.
    pushHint_->setCenter({pushHintCenter_.x, pushHintCenter_.y + look.pushHintShiftY});
    shouldPopAfterScroll_ = look.shouldPop;
}

void OVLQuickPicksCollectionViewCell::contentWillEndDragging(ui::Point& target)
{
    // Sends the scroll view's own deceleration to the top; otherwise it could come to rest
    // part-way.
    target = {0, 0};
    if (shouldPopAfterScroll_)
        pop();
    else
        scrollView_->setContentOffset({0, 0}, true);
    shouldPopAfterScroll_ = false;
}

void OVLQuickPicksCollectionViewCell::pop()
{
    scrollView_->setContentOffset({0, 0}, false);
    // Applies the resting look directly, so the pop starts from offset 0 whether or not the offset
    // change triggered a callback.
    contentDidScroll();
    // Sent before the card is blanked; didPop follows when it has grown back.
    if (delegate.willPop) delegate.willPop(*this);
    // Start state of the animation: controls and picture transparent, card at 0.8 and picture at
    // 0.2 of its size. The picture's alpha is set after setMixedUIAlpha, which would leave it at
    // 0.6.
    setMixedUIAlpha(0);
    playButton_->setAlpha(0);
    setTransform(ui::AffineTransform::scale(0.8, 0.8));
    topImage_->setAlpha(0);
    topImage_->setTransform(ui::AffineTransform::scale(0.2, 0.2));
    scrollView_->scrollEnabled = false;
    std::weak_ptr<OVLQuickPicksCollectionViewCell> weak = std::static_pointer_cast<OVLQuickPicksCollectionViewCell>(shared_from_this());
    ui::ViewAnimation::animate(
        0.5,
        [weak] {
            auto card = weak.lock();
            if (!card) return;
            card->topImage_->setTransform(ui::AffineTransform::identity());
            card->setTransform(ui::AffineTransform::identity());
            card->topImage_->setAlpha(1);
            for (const auto& view : std::initializer_list<ui::ViewRef>{card->shareButton_, card->favoriteButton_, card->titleLabel_,
                                                                         card->countLabel_, card->durationLabel_, card->playButton_})
                view->setAlpha(1);
        },
        [weak](bool) {
            auto card = weak.lock();
            if (!card) return;
            card->scrollView_->scrollEnabled = true;
            // Brings mixedUIAlpha_ in line with the alphas the animation set directly.
            card->setMixedUIAlpha(1);
            if (card->delegate.didPop) card->delegate.didPop(*card);
        });
}

void OVLQuickPicksCollectionViewCell::prepareForReuse()
{
    CollectionViewCell::prepareForReuse();
    scrollView_->setContentOffset({0, 0}, false);
    scrollView_->scrollEnabled = true;
    // Comes after the offset reset, whose scroll callback could raise the alpha again. The
    // controls stay invisible until a later alpha change.
    setMixedUIAlpha(0);
    pushHint_->setAlpha(0);
    topImage_->setImage(nullptr);
    titleLabel_->setText("");
    durationLabel_->setText("");
    // Drops the callbacks, so the card tells its former owner nothing more.
    delegate = {};
}

}  // namespace ovl
