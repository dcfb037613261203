#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "phone/features/quick_picks_catalogue.h"
#include "phone/features/quick_picks_video_set.h"

namespace ovl {

inline constexpr const char* kOVLQuickPicksViewControllerSelectedTagIdentifier =
    "kOVLQuickPicksViewControllerSelectedTagIdentifier";
inline constexpr const char* kOVLQuickPicksViewControllerActiveVideoModelIDs = "kOVLQuickPicksViewControllerActiveVideoModelIDs";
inline constexpr const char* kOVLQuickPicksViewControllerContentOffset = "kOVLQuickPicksViewControllerContentOffset";
inline constexpr const char* kOVLQuickPicksEverythingTopic = "everything";

// One entry of the topic menu: "everything" first, then the tags.
struct OVLQuickPicksTopic {
    std::size_t section = 0;
    std::string title;       // upper case
    std::string identifier;  // lower case
};

// Which videos Quick Picks deals: the pool of episode videos, the topic's
// pool, the five cards and the queue of the next ten, with the fall-backs of
// a topic that runs dry, the one-time run-dry notice and the cards kept
// between visits. Main thread only.
class OVLQuickPicksSelection {
public:
    using Video = std::shared_ptr<OVLVideoModel>;
    static constexpr std::size_t kActiveCount = 5;
    static constexpr std::size_t kPendingCount = 10;

    // What the screen answers and does for the engine; every slot optional.
    struct Host {
        std::function<bool()> isMenuOpen;
        std::function<bool()> previouslyShown;
        std::function<void(const std::string& title, const std::string& message)> presentMessage;
        std::function<void(const OVLVideoModel&)> preloadImage;
        std::function<void(const OVLVideoModel&)> startObservingCard;
        std::function<void(const OVLVideoModel&)> stopObservingCard;
    };

    OVLQuickPicksSelection(std::shared_ptr<OVLQuickPicksCatalogue> catalogue, std::string trackingPageName);

    Host& host() { return host_; }

    const std::vector<OVLQuickPicksTopic>& topics();
    // The stored topic's menu position (0 when none matches).
    std::size_t selectedTopicIndex();
    const std::optional<std::string>& selectedTagID() const { return selectedTagID_; }
    // The stored topic, or "everything" when none (or an empty one) is stored.
    static std::string storedTopic();
    void setSelectedTagID(const std::string& topic);
    void reloadTopic() { setSelectedTagID(storedTopic()); }

    const std::vector<Video>& allVideoModels();
    const OVLVideoOrderedSet& activeVideoModels() const { return active_; }
    const OVLVideoOrderedSet& pendingVideoModels() const { return pending_; }
    const Video& lastVideoModelMatchingTag() const { return lastMatching_; }
    bool hasExhaustedItemsForCurrentTag() const { return exhausted_; }
    bool needsTagExhaustedAlert() const { return needsAlert_; }

    // The videos of the tags (the whole pool for none or "everything"),
    // unpresented only when filtering.
    std::vector<Video> videoModelsForTags(const std::optional<std::vector<std::string>>& tags, bool filteringOutDismissed);
    const std::vector<Video>& videoModelsForSelectedTag();
    OVLVideoOrderedSet generateOrderedSetWithNumberOfVideoModelsNeeded(std::int64_t needed);
    void topUpPendingVideoModels();
    void topUpActiveVideoModels();
    // Puts the first queued video that is not a card in place of card
    // `index`; false (the card kept) when there is none or no such card.
    bool replaceActiveVideoModelAtIndex(std::size_t index);
    void cycleInFreshActiveVideoModels();
    void checkHasExhaustedItemsForCurrentTag();
    void setHasExhaustedItemsForCurrentTag(bool exhausted);
    void presentTagExhaustedAlert();
    void resetPresentedInQuickPicksState();

    // The catalogue changed: the pool is built again, cards that left it are
    // dropped and refilled, the queue is dealt anew.
    void catalogueDidChange();

    // The card's video, or null outside the cards.
    Video videoModelAtIndex(std::int64_t index) const;
    std::optional<std::size_t> indexOfVideoModel(const OVLVideoModel& video) const;

    // Stores the cards (and the carousel position, when given as text).
    void persistActiveVideoModelsAndContentOffset(const std::optional<std::string>& contentOffsetText);
    OVLVideoOrderedSet previouslyActiveVideoModels();
    static void clearPersistedVideoModelIDs();
    Video cachedVideoModelWithID(std::int64_t videoID);

private:
    bool showCarriesTopic(const OVLVideoModel& video);
    void makeCard(const Video& video);

    std::shared_ptr<OVLQuickPicksCatalogue> catalogue_;
    std::string trackingPageName_;
    Host host_;
    std::optional<std::vector<OVLQuickPicksTopic>> topics_;
    std::optional<std::vector<Video>> pool_;
    std::optional<std::vector<Video>> topicPool_;
    std::optional<std::string> selectedTagID_;
    OVLVideoOrderedSet active_;
    OVLVideoOrderedSet pending_;
    Video lastMatching_;
    bool exhausted_ = false;
    bool needsAlert_ = false;
};

}  // namespace ovl
