/*
 * Counts uses and significant events of the running version and asks for a rating once enough have
 * gathered. Each of the three entry points counts first and then calls showPromptIfNeeded, which
 * tests the conditions and shows an alert. The counts, dates and answers live in the standard user
 * defaults and so outlast a launch, while alert_ only marks a prompt that is still unanswered.
 */
#include "platform/sdk/rating_prompt.h"

#include "platform/foundation/bundle.h"
#include "platform/foundation/date.h"
#include "platform/foundation/log.h"
#include "platform/foundation/percent_encoding.h"
#include "platform/foundation/user_defaults.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/application.h"

namespace sdk {
namespace {

std::unique_ptr<RatingPrompt>& sharedPrompt()
{
    static std::unique_ptr<RatingPrompt> prompt;
    return prompt;
}

constexpr double kSecondsPerDay = 86400;

std::string applicationName()
{
    const std::string name = foundation::mainBundleInfo().displayName();
    return name.empty() ? "Orvandelyte" : name;
}

}  // namespace

RatingPrompt& RatingPrompt::shared()
{
    auto& prompt = sharedPrompt();
    if (!prompt) prompt = std::make_unique<RatingPrompt>();
    return *prompt;
}

void RatingPrompt::resetShared() { sharedPrompt().reset(); }

// Counts a use or an event of the running version; a new version starts
// the counts afresh.
void RatingPrompt::count(const char* key)
{
    auto& defaults = foundation::UserDefaults::standard();
    const std::string version = foundation::mainBundleInfo().shortVersion();
    // A version change also clears an earlier rating, refusal or reminder, so the user can be
    // asked again. The counts go to 0 here and the increment below makes the current use or event
    // number 1.
    if (defaults.stringForKey(kCurrentVersionKey).value_or("") != version) {
        defaults.setString(kCurrentVersionKey, version);
        defaults.setDate(kFirstUseDateKey, foundation::Date::now());
        defaults.setInteger(kUseCountKey, 0);
        defaults.setInteger(kSignificantEventCountKey, 0);
        defaults.setBool(kRatedCurrentVersionKey, false);
        defaults.setBool(kDeclinedToRateKey, false);
        defaults.removeObjectForKey(kReminderRequestDateKey);
    }
    // Covers a missing date when the version has not changed; without it the elapsed time would be
    // taken as zero on every check.
    if (!defaults.dateForKey(kFirstUseDateKey)) defaults.setDate(kFirstUseDateKey, foundation::Date::now());
    defaults.setInteger(key, defaults.integerForKey(key) + 1);
}

bool RatingPrompt::ratingConditionsHaveBeenMet() const
{
    // Debug mode skips even an earlier rating or refusal, though canPrompt and an open alert still
    // hold the prompt back.
    if (settings.debug) return true;
    const auto& defaults = foundation::UserDefaults::standard();
    if (defaults.boolForKey(kRatedCurrentVersionKey) || defaults.boolForKey(kDeclinedToRateKey)) return false;
    const foundation::Date now = foundation::Date::now();
    const auto firstUse = defaults.dateForKey(kFirstUseDateKey).value_or(now);
    // The conditions must all hold, and reaching a limit exactly is enough: with daysUntilPrompt
    // at 30, the prompt is possible from 2,592,000 seconds after the first use.
    if (now.timeIntervalSince(firstUse) < settings.daysUntilPrompt * kSecondsPerDay) return false;
    if (defaults.integerForKey(kUseCountKey) < settings.usesUntilPrompt) return false;
    if (defaults.integerForKey(kSignificantEventCountKey) < settings.significantEventsUntilPrompt) return false;
    if (auto reminder = defaults.dateForKey(kReminderRequestDateKey);
        reminder && now.timeIntervalSince(*reminder) < settings.timeBeforeReminding * kSecondsPerDay)
        return false;
    return true;
}

void RatingPrompt::showPromptIfNeeded(bool canPrompt)
{
    // alert_ stays set until a button handler resets it, which keeps a second prompt from opening
    // over the first.
    if (!canPrompt || alert_ || !ratingConditionsHaveBeenMet()) return;
    const std::string name = applicationName();
    alert_ = std::make_shared<ui::AlertView>(
        "Rate " + name, "If you enjoy using " + name +
                            ", would you mind taking a moment to rate it? It won't take more than a minute. "
                            "Thanks for your support!");
    alert_->setCancelButtonTitle("No, Thanks", [this] {
        foundation::UserDefaults::standard().setBool(kDeclinedToRateKey, true);
        alert_.reset();
    });
    alert_->addButtonWithTitle("Rate " + name, [this] {
        rateApp();
        alert_.reset();
    });
    // Sets neither the rated nor the declined flag, so the prompt returns once timeBeforeReminding
    // days have passed. Choosing this again restarts the wait.
    alert_->addButtonWithTitle("Remind me later", [this] {
        foundation::UserDefaults::standard().setDate(kReminderRequestDateKey, foundation::Date::now());
        alert_.reset();
    });
    alert_->show();
}

void RatingPrompt::appLaunched(bool canPrompt)
{
    // Counted even when canPrompt is false, and before the test, so with usesUntilPrompt at 5 the
    // fifth use can already prompt.
    count(kUseCountKey);
    showPromptIfNeeded(canPrompt);
}

void RatingPrompt::appEnteredForeground(bool canPrompt)
{
    count(kUseCountKey);
    showPromptIfNeeded(canPrompt);
}

void RatingPrompt::userDidSignificantEvent(bool canPrompt)
{
    count(kSignificantEventCountKey);
    showPromptIfNeeded(canPrompt);
}

std::string RatingPrompt::storePageURL() const
{
    // Encoding keeps characters in the ID from changing the address's structure: "a/b" becomes
    // "a%2Fb".
    const std::string id = foundation::percentEncode(settings.appId, foundation::AllowedCharacters::Unreserved);
    std::string url = settings.storePageURLFormat;
    // Only the first "%s" is replaced, and a format without one is returned unchanged. Plain text
    // replacement leaves other percent sequences in the format as they are.
    if (auto at = url.find("%s"); at != std::string::npos) url.replace(at, 2, id);
    return url;
}

void RatingPrompt::rateApp()
{
    // Recorded before the page is opened and whatever the outcome, so choosing to rate ends the
    // prompts for this version outside debug mode.
    foundation::UserDefaults::standard().setBool(kRatedCurrentVersionKey, true);
    if (!ui::Application::shared().openURL(storePageURL()))
        foundation::log(foundation::LogLevel::Warning, "cannot open the store page " + storePageURL());
}

}  // namespace sdk
