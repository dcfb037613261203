/*
 * Lays out the first settings page from top to bottom, each part placed by the measured size of
 * the one before: menu, rule, then the row of links. The section entries are handled by the base
 * class, which opens the page whose id they carry. The three links are not menu entries, so this
 * class subscribes to them itself and answers with a web page or the review alert.
 */
#include "tablet/settings/main_page.h"

#include <cmath>
#include <memory>

#include "lmcode/source/button.h"
#include "lmcode/source/message_center.h"
#include "lmcode/source/rect_shape.h"
#include "platform/foundation/string_compare.h"
#include "platform/ui/application.h"
#include "platform/ui/window.h"
#include "tablet/browse/browse_parts.h"
#include "tablet/data/globals.h"
#include "tablet/settings/review_alert.h"

namespace OVL::Settings {

namespace {

const lm::Color kLinkGrey(0.8f, 0.8f, 0.8f, 1.0f);
const lm::Color kRuleGrey(0.20784f, 0.20784f, 0.20784f, 1.0f);
constexpr int kRuleX = columnWidth + margin;

}  // namespace

Main::Main()
{
    addMenuButton("ABOUT", kAboutPage);
    addMenuButton("HELP", kHelpPage);
    addMenuButton("SETTINGS", kAppSettingsPage);
    addMenuButton("SHARE", kSharePage);
    addMenuButton("FEEDBACK", kFeedbackPage);
    addMenuButton("CHANNEL FINDER", kChannelFinderPage);

    rule = addChild(new lm::RectShape(float(screenWidth - 2 * kRuleX), 1.0f, 0.0f));
    rule->fillColor = kRuleGrey;
    // The menu's height is final only after all the buttons are added, so this must follow them.
    // Truncating keeps the thin line on a whole coordinate.
    rule->position = lm::Point(float(kRuleX), std::trunc(menu->position.y + menu->getBounds().height + float(ruleGap)), 0.0f);

    linksRow = addChild(new lm::Object());
    // With a padding of 5 the row starts at kRuleX - 1, and the first link at -5 within it.
    linksRow->position = lm::Point(float(kRuleX + 4 - linkPadding), rule->position.y + float(linksGap), 0.0f);
    termsLink = makeLink("Terms of Service");
    privacyLink = makeLink("Privacy Policy");
    reviewLink = makeLink("Review App");
    termsLink->position = lm::Point(float(-linkPadding), 0.0f, 0.0f);
    // Each link starts from the measured width of the one before, so a changed label moves the
    // rest along.
    privacyLink->position = lm::Point(termsLink->getBounds().width + 25.0f, 0.0f, 0.0f);
    reviewLink->position = lm::Point(privacyLink->position.x + privacyLink->getBounds().width + 25.0f, 0.0f, 0.0f);

    reviewArrow = linksRow->addChild(Browse::makePicture("images/9_Settings/reviewapp_arrow.png"));
    reviewArrow->fillColor = kLinkGrey;
    reviewArrow->position =
        lm::Point(reviewLink->position.x + reviewLink->getBounds().width,
                  (reviewLink->getBounds().height - reviewArrow->getBounds().height) / 2 - 2, 0.0f);
    // A second, white copy lies exactly over the grey arrow; a press swaps which of the two is
    // visible and moves nothing.
    pressedReviewArrow = linksRow->addChild(static_cast<lm::RectShape*>(reviewArrow->copy()));
    pressedReviewArrow->fillColor = white;
    pressedReviewArrow->position = reviewArrow->position;
    pressedReviewArrow->visible = false;

    for (lm::UI::Button* link : {termsLink, privacyLink, reviewLink})
        lm::MessageCenter::addSubscriber(lm::UI::UI_BUTTON_RELEASED_MESSAGE, this, link);
    // Only the review link needs the press, because only it has an arrow to recolour.
    lm::MessageCenter::addSubscriber(lm::UI::UI_BUTTON_PRESSED_MESSAGE, this, reviewLink);
}

// Adds the link to linksRow, which must exist by then; the caller still has to position it and
// subscribe to it.
lm::UI::Button* Main::makeLink(const std::string& label)
{
    auto* link = Browse::makeTextButton(foundation::uppercased(label), medium15, kLinkGrey, white, float(linkPadding));
    return linksRow->addChild(link);
}

void Main::showPressedArrow(bool pressed)
{
    reviewArrow->visible = !pressed;
    pressedReviewArrow->visible = pressed;
}

void Main::messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object* sender)
{
    // Presses end here, so the base handler is never asked about them.
    if (message == lm::UI::UI_BUTTON_PRESSED_MESSAGE) {
        if (sender == reviewLink) showPressedArrow(true);
        return;
    }
    if (message != lm::UI::UI_BUTTON_RELEASED_MESSAGE) return;
    if (sender == termsLink) {
        ui::Application::shared().openURL(termsOfUseURL);
    } else if (sender == privacyLink) {
        ui::Application::shared().openURL(privacyPolicyURL);
    } else if (sender == reviewLink) {
        showPressedArrow(false);
        // Must be held by a shared pointer, as showAlert calls shared_from_this on it.
        auto alert = std::make_shared<OVLAlertViewController>();
        const auto window = ui::Application::shared().keyWindow();
        // Without a key window or a root controller the alert is still shown, only without a
        // parent.
        if (const auto root = window ? window->rootViewController() : nullptr) root->addChildViewController(alert);
        alert->alertTitle = "Review App";
        alert->alertMessage = "Would you like to review this app in the App Store?";
        alert->showAlert();
    } else {
        // Everything that is not one of the links, such as menu entries, goes to the base class
        // for page switching.
        Page::messageHandler(message, dictionary, sender);
    }
}

}  // namespace OVL::Settings
