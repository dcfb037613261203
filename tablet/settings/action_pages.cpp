/*
 * Runs the settings pages whose entries do something instead of opening another page: clearing the
 * history, sharing the application and mailing feedback. Each constructor builds its menu with
 * ids, and a button release comes back to the page's handler. The handler sends the back button to
 * the base class, drops senders outside its own menu, and then picks the action by id. Sharing and
 * feedback go through the one share controller, and the chosen action is reported to analytics.
 */
#include "tablet/settings/action_pages.h"

#include <array>

#include "lmcode/source/button.h"
#include "lmcode/source/message_center.h"
#include "platform/foundation/bundle.h"
#include "platform/foundation/user_defaults.h"
#include "platform/ui/screen.h"
#include "services/app/base_app_delegate.h"
#include "tablet/core/analytics.h"
#include "tablet/data/globals.h"
#include "tablet/data/store.h"
#include "tablet/social/share_controller.h"
#include "tablet/social/share_texts.h"

namespace OVL::Settings {

namespace {

constexpr const char* kDefaultFeedbackAddress = "feedback@orvandelyte.example";

// The parent test proves that the sender is an entry of this page's menu, which entryId relies on
// for its unchecked cast.
bool isEntry(const Page& page, const lm::Object* sender) { return sender != nullptr && sender->getParent() == page.menu; }

// Call only after isEntry has accepted the sender; a null or a different kind of object would
// break the static cast.
int entryId(const lm::Object* sender) { return static_cast<const lm::UI::Button*>(sender)->dictionary.getInt("id"); }

}  // namespace

AppSettings::AppSettings(Data::Store& store) : store_(store)
{
    setHeading("SETTINGS");
    addMenuButton("CLEAR HISTORY", 1);
}

// Works in two steps: releasing the entry only opens the alert, and the alert's answer comes back
// here as a second message that does the clearing.
void AppSettings::messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object* sender)
{
    if (message == clearAlertMessage) {
        // An answer without an index counts as a refusal, and so does any index other than 1.
        if (!dictionary.has("index") || dictionary.getInt("index") != 1) return;
        store_.clearHistory();
        // Sent after the store is cleared, so that subscribers who read it again find the new
        // state.
        lm::MessageCenter::broadcastMessage(clearHistoryMessage, this, dictionary);
    } else if (message == lm::UI::UI_BUTTON_RELEASED_MESSAGE) {
        // The base handler gets only the back button. Passing it a menu entry would make it open
        // the page numbered by the entry's id, here page 1.
        if (isBackButton(sender)) return Page::messageHandler(message, dictionary, sender);
        if (!isEntry(*this, sender) || entryId(sender) != 1) return;
        // Counts the request, before the viewer has confirmed or cancelled.
        trackSettingsSelection("Settings", "Clear History");
        clearAlert.show("Clear History", "All of your previously viewed shows and preferences will be reset.", this,
                        clearAlertMessage);
    }
}

Share::Share() : shareController(Social::ShareController::instance())
{
    setHeading("SHARE APP");
    addMenuButton("VIA EMAIL", Social::shareOptionEmail);
    addMenuButton("VIA FACEBOOK", Social::shareOptionFacebook);
    addMenuButton("VIA TWITTER", Social::shareOptionTwitter);
}

void Share::messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object* sender)
{
    if (message != lm::UI::UI_BUTTON_RELEASED_MESSAGE) return;
    if (isBackButton(sender)) return Page::messageHandler(message, dictionary, sender);
    if (!isEntry(*this, sender)) return;
    const int option = entryId(sender);
    const auto& texts = Social::ShareTexts::shared();
    switch (option) {
    case Social::shareOptionFacebook:
        shareController.shareOnFacebook("Orvandelyte Channel App", texts.storePageURL);
        break;
    case Social::shareOptionTwitter:
        shareController.shareOnTwitter("Exploring the " + texts.twitterAccount + " App on my iPad!", texts.storePageURL);
        break;
    case Social::shareOptionEmail:
        shareController.shareAppByEmail("Check out Orvandelyte Channel App in the iTunes App Store");
        break;
    // An unknown id leaves before the analytics call, so the name lookup below sees only the three
    // handled options.
    default:
        return;
    }
    trackSettingsSelection("Share App", Social::shareOptionNames().at(option));
}

Feedback::Feedback() : shareController(Social::ShareController::instance())
{
    setHeading("FEEDBACK");
    addMenuButton("BUG REPORT", 0);
    addMenuButton("REQUEST", 1);
    addMenuButton("GENERAL HELP", 2);
}

void Feedback::messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object* sender)
{
    if (message != lm::UI::UI_BUTTON_RELEASED_MESSAGE) return;
    if (isBackButton(sender)) return Page::messageHandler(message, dictionary, sender);
    if (!isEntry(*this, sender)) return;
    struct Kind {
        const char* subject;
        const char* report;
    };
    // Indexed by the ids given in the constructor, so the order must match: id 1, "REQUEST", takes
    // the "Feature Request" subject and reports "request".
    static constexpr std::array<Kind, 3> kinds{{{"Orvandelyte Channel App: Bug Report", "bug report"},
                                                {"Orvandelyte Channel App: Feature Request", "request"},
                                                {"Orvandelyte Channel App: Feedback", "general help"}}};
    const int id = entryId(sender);
    if (id < 0 || id >= int(kinds.size())) return;
    // An address set in the bundle wins; the built-in one serves when the entry is empty.
    const std::string configured = foundation::mainBundleInfo().text("OVLFeedbackEmailAddress");
    shareController.sendEmailTo(configured.empty() ? kDefaultFeedbackAddress : configured, kinds[std::size_t(id)].subject,
                                feedbackFooter());
    trackSettingsSelection("Feedback", kinds[std::size_t(id)].report);
}

// Reads the bundle, device and stored token afresh on each call. The leading blank lines leave
// room above the footer for the viewer's own words.
std::string feedbackFooter()
{
    const auto& bundle = foundation::mainBundleInfo();
    const auto token = foundation::UserDefaults::standard().stringForKey(ovl::kOVLPushNotificationTokenKey);
    return "\n\n< Version: " + bundle.shortVersion() + " (" + bundle.build() + "), Hardware: " + ui::Device::model() +
           " , iPhone OS: " + ui::Device::systemVersion() + ", APN Token: " + token.value_or("(null)") + ">";
}

}  // namespace OVL::Settings
