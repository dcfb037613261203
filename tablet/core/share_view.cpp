/*
 * Lays out a row of five buttons in one of two ways: dealt out into slots 65 points apart, or
 * drawn together at the right with the share buttons fully transparent. init() makes the buttons
 * and starts with them drawn in. From then on a tap reaches btnShareAction(), which switches the
 * layout, flips the heart or passes on the button's title. The showing flag records the layout
 * last set and decides what the toggle does next.
 */
#include "tablet/core/share_view.h"

#include "lmcode/source/dictionary.h"
#include "lmcode/source/message_center.h"
#include "platform/ui/image.h"
#include "platform/ui/view_animation.h"

namespace {

constexpr double kButtonSize = 53;
constexpr double kButtonStep = 65;
const char* const kFavoriteActive = "1_Global/favorite-active";
const char* const kFavoriteInactive = "1_Global/favorite-inactive";

ui::ImageRef picture(const std::string& name)
{
    return ui::Image::named(name);
}

// The toggle lit while the share buttons are out, plain while they are in;
// its selected look is the other one.
void setToggleCircles(ui::Button& toggle, bool lit)
{
    const ui::ImageRef plain = picture("1_Global/share-circle");
    const ui::ImageRef active = picture("1_Global/share-circle-active");
    toggle.setBackgroundImage(lit ? active : plain);
    toggle.setBackgroundImage(lit ? plain : active, ui::ControlStateSelected);
}

ui::Rect buttonFrame(double x)
{
    return ui::Rect::make(x, 0, kButtonSize, kButtonSize);
}

}  // namespace

std::shared_ptr<OVLShareView> OVLShareView::create()
{
    auto bar = std::make_shared<OVLShareView>();
    // This can't move into the constructor: createButtonWithImageNamed() calls shared_from_this(),
    // which throws until a shared_ptr owns the bar.
    bar->init();
    return bar;
}

OVLShareView::OVLShareView() = default;

void OVLShareView::init()
{
    // The frame is set first because hideButtons() below places the buttons from the bar's width.
    setFrame(ui::Rect::make(0, 0, 312, 53));
    favoriteButton = createButtonWithImageNamed("favorite-inactive", "favorite");
    facebookButton = createButtonWithImageNamed("share-facebook", "facebook");
    twitterButton = createButtonWithImageNamed("share-twitter", "twitter");
    emailButton = createButtonWithImageNamed("share-mail", "email");
    showHideButton = createButtonWithImageNamed("share", "SHOW_HIDE");
    // The order of adding is the order of the slots: showButtons() walks the subviews from the
    // left, so the heart lands at 0, Facebook at 65 and the toggle at 260.
    for (const auto& button : {favoriteButton, facebookButton, twitterButton, emailButton, showHideButton}) {
        addSubview(button);
    }
    // The heart is drawn without a circle, but it keeps the insets worked out from one.
    favoriteButton->setBackgroundImage(nullptr);
    // The share icon sits two points higher in its circle.
    showHideButton->contentEdgeInsets.top -= 2;
    favorite = false;
    sharingMessage.clear();
    hideButtons(false);
}

std::shared_ptr<ui::Button> OVLShareView::createButtonWithImageNamed(const std::string& imageName,
                                                                     const std::string& title)
{
    const ui::ImageRef circle = picture("1_Global/share-circle");
    const ui::ImageRef icon = picture("1_Global/" + imageName);

    auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    button->setBackgroundImage(circle);
    if (imageName.find("favorite") == std::string::npos) {
        button->setBackgroundImage(picture("1_Global/share-circle-active"), ui::ControlStateHighlighted);
    }
    button->setBackgroundColor(std::nullopt);
    button->setImage(icon);
    // The icon is centred in the circle, leaving the title no room: the title
    // names the button and is never shown.
    if (circle && icon) {
        // Half the spare width goes to each side: a circle 53 wide and an icon 23 wide give insets
        // of 15.
        const double inset = (circle->size().width - icon->size().width) * 0.5;
        button->contentEdgeInsets.left = inset;
        button->contentEdgeInsets.right = inset;
    }
    button->setTitle(title);
    button->setTitleColor(ui::Color::clear());
    // The bar owns the button and the button owns this action, so a strong pointer here would form
    // a cycle and the bar would never be freed.
    const std::weak_ptr<OVLShareView> bar = std::static_pointer_cast<OVLShareView>(shared_from_this());
    button->addTarget(
        [bar](ui::Control& sender) {
            if (const auto shown = bar.lock()) shown->btnShareAction(static_cast<ui::Button&>(sender));
        },
        ui::ControlEventTouchUpInside);
    button->setFrame(buttonFrame(0));
    return button;
}

void OVLShareView::showButtons(bool animated)
{
    // A client may have taken the heart out of the bar; its place stays free.
    double x = favoriteButton->superview().get() == this ? 0 : kButtonStep;
    // Each view gets a tenth of a second less than the one before. With the heart in the bar,
    // Facebook takes 0.4 s, Twitter 0.3, e-mail 0.2 and the toggle 0.1; the heart uses up a step
    // but has its own fixed 0.4 s.
    int duration = 5;
    const auto views = subviews();
    for (const auto& view : views) {
        if (view == showHideButton) setToggleCircles(*showHideButton, true);
        const ui::Rect frame = buttonFrame(x);
        if (animated) {
            if (view == favoriteButton) {
                ui::ViewAnimation::animate(0.4, [&] { view->setFrame(frame); });
            } else {
                ui::ViewAnimation::animate(duration * 0.1, [&] {
                    view->setFrame(frame);
                    view->setAlpha(1);
                });
            }
        } else {
            view->setAlpha(1);
        }
        view->setFrame(frame);
        x += kButtonStep;
        --duration;
    }
    showing = true;
}

void OVLShareView::hideButtons(bool animated)
{
    const double width = bounds().width();
    // Here the times grow instead: Facebook, at step 2, takes 0.3 s and the toggle, at step 5,
    // takes 0.75 s.
    int step = 1;
    const auto views = subviews();
    for (const auto& view : views) {
        if (view == showHideButton) setToggleCircles(*showHideButton, false);
        const bool heart = view == favoriteButton;
        // In a bar 312 wide the heart goes to 312 - 106 - 12 = 194 and the others to 312 - 53 =
        // 259, which leaves a gap of 12 points between the heart and the toggle that covers the
        // rest.
        const ui::Rect frame = buttonFrame(heart ? width - 106 - 12 : width - kButtonSize);
        const double alpha = heart || view == showHideButton ? 1 : 0;
        if (animated) {
            ui::ViewAnimation::animate(heart ? 0.4 : step * 0.15, [&] {
                view->setFrame(frame);
                if (!heart) view->setAlpha(alpha);
            });
        } else {
            view->setFrame(frame);
            view->setAlpha(alpha);
        }
        ++step;
    }
    showing = false;
}

void OVLShareView::showFavoriteButton(bool show)
{
    favoriteButton->setHidden(!show);
}

void OVLShareView::setFavorite(bool value)
{
    // init() pairs a false favorite with the inactive picture, so skipping an unchanged value
    // never leaves the wrong heart on show.
    if (value == favorite) return;
    favorite = value;
    favoriteButton->setImage(picture(value ? kFavoriteActive : kFavoriteInactive));
}

ui::Point OVLShareView::favoritesButtonPosition() const
{
    return favoriteButton->frame().origin;
}

void OVLShareView::btnShareAction(ui::Button& sender)
{
    if (&sender == showHideButton.get()) {
        if (showing) {
            hideButtons(true);
        } else {
            showButtons(true);
        }
        return;
    }
    if (&sender == favoriteButton.get()) {
        // The state flips before the delegate is told, so a delegate that reads isFavorite() gets
        // the new value. The sharing message plays no part for the heart.
        setFavorite(!favorite);
        if (const auto told = delegate.lock(); told && told->showShareOption) told->showShareOption("favorite");
        return;
    }
    const std::string title = sender.titleForState(ui::ControlStateNormal).value_or("");
    // A sharing message takes the delegate's place: one tap is never reported to both.
    if (!sharingMessage.empty()) {
        lm::MessageCenter::broadcastMessage(sharingMessage, nullptr, lm::Dictionary().set("name", title));
    } else if (const auto told = delegate.lock(); told && told->showShareOption) {
        told->showShareOption(title);
    }
}
