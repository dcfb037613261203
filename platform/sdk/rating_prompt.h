#pragma once

#include <memory>
#include <string>

namespace ui {
class AlertView;
}

namespace sdk {

// The rating prompt: it counts the application's uses and significant
// events (per version, in the user defaults) and, once enough days, uses
// and events have passed, asks the viewer with an alert to rate the
// application. "Rate" opens the store page as a URL; "Remind me later"
// waits the reminding time; "No, Thanks" never asks again.
class RatingPrompt {
public:
    struct Settings {
        std::string appId;
        double daysUntilPrompt = 30;
        long long usesUntilPrompt = 20;
        // -1: events are no condition.
        long long significantEventsUntilPrompt = -1;
        double timeBeforeReminding = 1;
        bool debug = false;
        // "%s" stands for the application's store identifier.
        std::string storePageURLFormat = "https://apps.orvandelyte.example/app/id%s";
    };

    static constexpr const char* kFirstUseDateKey = "OVLRatingFirstUseDate";
    static constexpr const char* kUseCountKey = "OVLRatingUseCount";
    static constexpr const char* kSignificantEventCountKey = "OVLRatingSignificantEventCount";
    static constexpr const char* kCurrentVersionKey = "OVLRatingCurrentVersion";
    static constexpr const char* kRatedCurrentVersionKey = "OVLRatingRatedCurrentVersion";
    static constexpr const char* kDeclinedToRateKey = "OVLRatingDeclinedToRate";
    static constexpr const char* kReminderRequestDateKey = "OVLRatingReminderRequestDate";

    static RatingPrompt& shared();
    static void resetShared();

    Settings settings;

    // Each counts a use; the prompt may show when `canPrompt`.
    void appLaunched(bool canPrompt);
    void appEnteredForeground(bool canPrompt);
    void userDidSignificantEvent(bool canPrompt);

    bool ratingConditionsHaveBeenMet() const;
    std::string storePageURL() const;
    // Opens the store page and remembers that this version was rated.
    void rateApp();
    // The alert on screen, if any.
    std::shared_ptr<ui::AlertView> alert() const { return alert_; }

private:
    void count(const char* key);
    void showPromptIfNeeded(bool canPrompt);

    std::shared_ptr<ui::AlertView> alert_;
};

}  // namespace sdk
