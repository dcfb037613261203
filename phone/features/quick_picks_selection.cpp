/*
 * Deals videos onto five cards from a queue of ten, which is filled from the selected topic and,
 * when that runs short, from related and then arbitrary videos. A refill moves videos from the
 * front of the queue to the cards, tops the queue up and then tests whether the topic has run dry.
 * Two pieces of shared state steer this: the presented flag on the videos, which keeps dealt ones
 * out of the preferred draws, and lastMatching_, which tracks the latest video known to belong to
 * the topic. Changing the topic resets both and fills the queue before the cards.
 */
#include "phone/features/quick_picks_selection.h"

#include <algorithm>
#include <utility>

#include "platform/foundation/random.h"
#include "platform/foundation/string_compare.h"
#include "platform/foundation/user_defaults.h"
#include "services/app/analytics_utility.h"
#include "services/data/random_collections.h"

namespace ovl {

namespace {

using Video = OVLQuickPicksSelection::Video;

// Reads the flags at the time of the call, so a stored result goes stale as soon as one of its
// videos becomes a card.
std::vector<Video> unpresented(const std::vector<Video>& videos)
{
    std::vector<Video> kept;
    std::copy_if(videos.begin(), videos.end(), std::back_inserter(kept), [](const Video& v) { return !v->presentedInQuickPicks(); });
    return kept;
}

bool equalsIgnoringCase(const std::string& a, const std::string& b)
{
    return foundation::lowercased(a) == foundation::lowercased(b);
}

std::string exhaustedMessage(const std::string& topicName)
{
    return "We're running low on " + topicName +
           " videos. But don't despair - we're pulling related content you might like. Or, explore another topic below.";
}

}  // namespace

OVLQuickPicksSelection::OVLQuickPicksSelection(std::shared_ptr<OVLQuickPicksCatalogue> catalogue, std::string trackingPageName)
    : catalogue_(std::move(catalogue)), trackingPageName_(std::move(trackingPageName))
{
}

// Built on the first call and then kept. Section numbers equal positions in the list, so a tag
// "Comedy" listed first among the tags becomes {1, "COMEDY", "comedy"}.
const std::vector<OVLQuickPicksTopic>& OVLQuickPicksSelection::topics()
{
    if (!topics_) {
        std::vector<std::string> names{kOVLQuickPicksEverythingTopic};
        for (auto& tag : catalogue_->alphabeticallySortedTags()) names.push_back(std::move(tag));
        topics_.emplace();
        for (std::size_t i = 0; i < names.size(); ++i)
            topics_->push_back({i, foundation::uppercased(names[i]), foundation::lowercased(names[i])});
    }
    return *topics_;
}

std::string OVLQuickPicksSelection::storedTopic()
{
    auto stored = foundation::UserDefaults::standard().stringForKey(kOVLQuickPicksViewControllerSelectedTagIdentifier);
    return stored && !stored->empty() ? *stored : kOVLQuickPicksEverythingTopic;
}

// Works from the saved setting rather than selectedTagID_, and compares it exactly with the
// lower-case identifiers.
std::size_t OVLQuickPicksSelection::selectedTopicIndex()
{
    auto topic = storedTopic();
    const auto& list = topics();
    auto it = std::find_if(list.begin(), list.end(), [&](const OVLQuickPicksTopic& t) { return t.identifier == topic; });
    return it == list.end() ? 0 : it->section;
}

// Null entries and other content types are left out. The returned reference holds until
// catalogueDidChange resets the pool.
const std::vector<Video>& OVLQuickPicksSelection::allVideoModels()
{
    if (!pool_) {
        OVLVideoOrderedSet pool;
        for (auto& video : catalogue_->showVideoModels())
            if (video && video->contentType() == 1) pool.add(std::move(video));
        pool_ = pool.array();
    }
    return *pool_;
}

std::vector<Video> OVLQuickPicksSelection::videoModelsForTags(const std::optional<std::vector<std::string>>& tags,
                                                              bool filteringOutDismissed)
{
    const auto& pool = allVideoModels();
    std::vector<Video> result;
    bool everything = !tags || tags->empty() ||
                      std::find(tags->begin(), tags->end(), kOVLQuickPicksEverythingTopic) != tags->end();
    if (everything) {
        result = pool;
    } else {
        // The set lists a video once even when several of the tags lead to it; the order is tag by
        // tag, then pool order.
        OVLVideoOrderedSet matching;
        for (const auto& tag : *tags) {
            auto ids = catalogue_->videoIdentifiersWithTagName(tag);
            for (const auto& video : pool)
                if (ids.contains(video->videoID())) matching.add(video);
        }
        result = matching.array();
    }
    return filteringOutDismissed ? unpresented(result) : result;
}

// The presented filter is applied only when this cache is filled, so callers that need the current
// state must filter again.
const std::vector<Video>& OVLQuickPicksSelection::videoModelsForSelectedTag()
{
    if (!topicPool_) {
        std::optional<std::vector<std::string>> tags;
        if (selectedTagID_) tags = std::vector<std::string>{*selectedTagID_};
        topicPool_ = videoModelsForTags(tags, true);
    }
    return *topicPool_;
}

// Aims for `needed` videos but may return fewer, because the fall-back draws can repeat a video. A
// count of zero or less gives an empty set.
OVLVideoOrderedSet OVLQuickPicksSelection::generateOrderedSetWithNumberOfVideoModelsNeeded(std::int64_t needed)
{
    OVLVideoOrderedSet result;
    if (needed <= 0) return result;
    const auto n = static_cast<std::size_t>(needed);
    auto shuffled = unpresented(videoModelsForSelectedTag());
    foundation::RandomSource::shared().shuffle(shuffled.begin(), shuffled.end());
    // Gives a new topic its first marker, so that related videos can be found even before any
    // queued video has set it.
    if (!lastMatching_ && !shuffled.empty()) lastMatching_ = shuffled.back();

    // An exact fit takes everything. With more on offer, random draws repeat until n different
    // videos are in the set, which ends because the topic's pool holds more than n.
    if (shuffled.size() == n) {
        for (const auto& video : shuffled) result.add(video);
    } else if (shuffled.size() > n) {
        while (result.size() < n) result.add(*gvn_randomObject(shuffled));
    } else {
        for (const auto& video : shuffled) result.add(video);
        // With n = 5 and two topic videos left, up to three related ones are taken from the tags
        // of the marker's show; a larger choice is thinned at random.
        const std::size_t related = n - result.size();
        if (related > 0 && lastMatching_) {
            auto tags = catalogue_->showTagsForVideoModel(*lastMatching_);
            if (!tags.empty()) {
                auto pick = videoModelsForTags(tags, true);
                while (pick.size() > related)
                    pick.erase(pick.begin() + foundation::RandomSource::shared().uniform(static_cast<std::uint32_t>(pick.size())));
                for (const auto& video : pick) result.add(video);
            }
        }
        // The min keeps the unsigned subtraction from wrapping below zero.
        const std::size_t fresh = n - std::min(n, result.size());
        auto pool = unpresented(allVideoModels());
        // One draw per missing video: a repeat uses up its turn without adding anything.
        for (std::size_t i = 0; i < fresh; ++i)
            if (auto draw = gvn_randomObject(pool)) result.add(*draw);
        // The last resort ignores the presented flag, so videos dealt before can come back once
        // fresh ones are scarce.
        const std::size_t any = n - std::min(n, result.size());
        for (std::size_t i = 0; i < any; ++i)
            if (auto draw = gvn_randomObject(allVideoModels())) result.add(*draw);
    }
    return result;
}

bool OVLQuickPicksSelection::showCarriesTopic(const OVLVideoModel& video)
{
    if (!selectedTagID_) return false;
    auto tags = catalogue_->showTagsForVideoModel(video);
    return std::any_of(tags.begin(), tags.end(), [&](const std::string& tag) { return equalsIgnoringCase(tag, *selectedTagID_); });
}

// Does nothing while ten are queued. With five queued it asks for five more, less whatever is
// restored from the last visit.
void OVLQuickPicksSelection::topUpPendingVideoModels()
{
    if (pending_.size() >= kPendingCount) return;
    const auto needed = static_cast<std::int64_t>(kPendingCount - pending_.size());
    // Restored cards go in first, so on an empty queue they become the next cards in their stored
    // order. They are also marked presented before the random draw below filters on that flag.
    auto picks = previouslyActiveVideoModels();
    picks.unionWith(generateOrderedSetWithNumberOfVideoModelsNeeded(needed - static_cast<std::int64_t>(picks.size())));
    for (const auto& video : picks.array()) {
        if (host_.preloadImage) host_.preloadImage(*video);
        pending_.add(video);
        // Moves the marker towards the tail of the queue for as long as videos of the topic keep
        // arriving.
        if (showCarriesTopic(*video)) lastMatching_ = video;
    }
}

// Every video that becomes a card passes through here. The observation started must be ended with
// stopObservingCard when the card goes.
void OVLQuickPicksSelection::makeCard(const Video& video)
{
    video->setPresentedInQuickPicks(true);
    if (host_.startObservingCard) host_.startObservingCard(*video);
}

// Takes cards only from what is already queued, so an empty queue has to be filled beforehand.
// From ten queued and no cards, five move over and the refill then asks for five.
void OVLQuickPicksSelection::topUpActiveVideoModels()
{
    while (active_.size() < kActiveCount && !pending_.empty()) {
        auto video = pending_[0];
        pending_.removeAt(0);
        // The queue can hold a current card, since the last-resort draw ignores the flag; it is
        // dropped here rather than shown twice.
        if (active_.contains(*video)) continue;
        makeCard(video);
        active_.add(video);
    }
    topUpPendingVideoModels();
    checkHasExhaustedItemsForCurrentTag();
}

// The action is tracked, the queue topped up and the topic checked even when no card is replaced.
bool OVLQuickPicksSelection::replaceActiveVideoModelAtIndex(std::size_t index)
{
    OVLAnalyticsUtility::trackAction("Remove Video", OVLAnalyticsUtility::swipeToRemoveDictionaryWithPageName(trackingPageName_));
    bool replaced = false;
    if (index < active_.size()) {
        while (!pending_.empty()) {
            auto video = pending_[0];
            pending_.removeAt(0);
            if (active_.contains(*video)) continue;
            // Must come before replaceAt, while the index still leads to the outgoing card.
            if (host_.stopObservingCard) host_.stopObservingCard(*active_[index]);
            active_.replaceAt(index, video);
            makeCard(video);
            replaced = true;
            break;
        }
    }
    topUpPendingVideoModels();
    checkHasExhaustedItemsForCurrentTag();
    return replaced;
}

// The old cards keep their presented flag, so the topic draw passes over them.
void OVLQuickPicksSelection::cycleInFreshActiveVideoModels()
{
    if (host_.stopObservingCard)
        for (const auto& video : active_.array()) host_.stopObservingCard(*video);
    active_.clear();
    topUpActiveVideoModels();
}

// Runs after the queue refill, which moves the marker on if another topic video was found. A
// marker that is already a card therefore means that none is waiting behind it. "everything" never
// counts as exhausted.
void OVLQuickPicksSelection::checkHasExhaustedItemsForCurrentTag()
{
    if (exhausted_ || !selectedTagID_ || selectedTagID_->empty() || *selectedTagID_ == kOVLQuickPicksEverythingTopic) return;
    if (lastMatching_ && active_.contains(*lastMatching_)) setHasExhaustedItemsForCurrentTag(true);
}

// Acts only on a change, so the notice is raised once per topic. It waits in needsAlert_ while the
// menu is open or the screen has not been shown; an unset previouslyShown slot counts as not
// shown.
void OVLQuickPicksSelection::setHasExhaustedItemsForCurrentTag(bool exhausted)
{
    if (exhausted == exhausted_) return;
    exhausted_ = exhausted;
    if (!exhausted) return;
    bool menuOpen = host_.isMenuOpen && host_.isMenuOpen();
    bool shown = host_.previouslyShown && host_.previouslyShown();
    if (!menuOpen && shown)
        presentTagExhaustedAlert();
    else
        needsAlert_ = true;
}

// The message carries the upper-case menu title, as in "running low on COMEDY videos"; the name
// stays empty if no menu entry matches.
void OVLQuickPicksSelection::presentTagExhaustedAlert()
{
    if (!exhausted_) return;
    std::string name;
    for (const auto& topic : topics())
        if (selectedTagID_ && equalsIgnoringCase(topic.identifier, *selectedTagID_)) {
            name = topic.title;
            break;
        }
    if (host_.presentMessage) host_.presentMessage("FYI", exhaustedMessage(name));
    needsAlert_ = false;
}

void OVLQuickPicksSelection::resetPresentedInQuickPicksState()
{
    for (const auto& video : allVideoModels())
        if (video->presentedInQuickPicks()) video->setPresentedInQuickPicks(false);
}

// Choosing the current topic again changes nothing, so reloadTopic keeps the cards when the stored
// topic is the same.
void OVLQuickPicksSelection::setSelectedTagID(const std::string& topic)
{
    if (selectedTagID_ && *selectedTagID_ == topic) return;
    // Must precede the deal below, because the new topic's pool is filtered by these flags when it
    // is built.
    resetPresentedInQuickPicksState();
    selectedTagID_ = topic;
    OVLAnalyticsUtility::trackAction("QP Category", OVLAnalyticsUtility::categorySelectionWithPageName(trackingPageName_, topic));
    foundation::UserDefaults::standard().setString(kOVLQuickPicksViewControllerSelectedTagIdentifier, topic);
    lastMatching_.reset();
    needsAlert_ = false;
    exhausted_ = false;
    topicPool_.reset();
    if (host_.stopObservingCard)
        for (const auto& video : active_.array()) host_.stopObservingCard(*video);
    active_.clear();
    pending_.clear();
    // The queue is filled first because cards are drawn from it alone; the second call then
    // replaces what they took.
    topUpPendingVideoModels();
    topUpActiveVideoModels();
}

// The catalogue may now supply different objects for the same videos, so cards and marker are
// looked up again by identifier.
void OVLQuickPicksSelection::catalogueDidChange()
{
    pool_.reset();
    topicPool_.reset();
    const auto& pool = allVideoModels();
    auto find = [&](std::int32_t id) {
        auto it = std::find_if(pool.begin(), pool.end(), [&](const Video& v) { return v->videoID() == id; });
        return it == pool.end() ? nullptr : *it;
    };
    OVLVideoOrderedSet kept;
    for (const auto& card : active_.array()) {
        if (host_.stopObservingCard) host_.stopObservingCard(*card);
        if (auto fresh = find(card->videoID())) {
            // Marks the new object as presented before the queue is dealt, which keeps surviving
            // cards out of the topic draw.
            makeCard(fresh);
            kept.add(fresh);
        }
    }
    active_ = kept;
    // Becomes null if the video has left the catalogue; the next draw from a non-empty topic then
    // picks a new marker.
    if (lastMatching_) lastMatching_ = find(lastMatching_->videoID());
    pending_.clear();
    topUpPendingVideoModels();
    if (active_.size() < kActiveCount) topUpActiveVideoModels();
}

Video OVLQuickPicksSelection::videoModelAtIndex(std::int64_t index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= active_.size()) return nullptr;
    return active_[static_cast<std::size_t>(index)];
}

// An index at or past the size is how the set's "not found" is recognised.
std::optional<std::size_t> OVLQuickPicksSelection::indexOfVideoModel(const OVLVideoModel& video) const
{
    auto at = active_.indexOf(video);
    if (at >= active_.size()) return std::nullopt;
    return at;
}

// Identifiers are stored in card order. Without an offset text, the one stored earlier stays in
// place.
void OVLQuickPicksSelection::persistActiveVideoModelsAndContentOffset(const std::optional<std::string>& contentOffsetText)
{
    auto& defaults = foundation::UserDefaults::standard();
    if (contentOffsetText) defaults.setString(kOVLQuickPicksViewControllerContentOffset, *contentOffsetText);
    foundation::Value ids = foundation::Value::array({});
    for (auto id : active_.identifiers()) ids.asArray().emplace_back(static_cast<long long>(id));
    defaults.setObject(kOVLQuickPicksViewControllerActiveVideoModelIDs, ids);
    defaults.synchronize();
}

Video OVLQuickPicksSelection::cachedVideoModelWithID(std::int64_t videoID)
{
    for (const auto& video : allVideoModels())
        if (video->videoID() == videoID) return video;
    return nullptr;
}

// Reading consumes the list: the identifiers are erased afterwards, so later queue refills do not
// restore the same cards again.
OVLVideoOrderedSet OVLQuickPicksSelection::previouslyActiveVideoModels()
{
    OVLVideoOrderedSet restored;
    auto& defaults = foundation::UserDefaults::standard();
    auto stored = defaults.objectForKey(kOVLQuickPicksViewControllerActiveVideoModelIDs);
    const auto* ids = stored.getArray();
    if (!ids) return restored;
    for (const auto& id : *ids) {
        auto number = id.getInteger();
        auto video = number ? cachedVideoModelWithID(*number) : nullptr;
        if (video) {
            video->setPresentedInQuickPicks(true);
            restored.add(video);
        } else {
            // A card that cannot be restored also discards the saved carousel position, which
            // belonged to the full row.
            defaults.removeObjectForKey(kOVLQuickPicksViewControllerContentOffset);
        }
    }
    clearPersistedVideoModelIDs();
    return restored;
}

void OVLQuickPicksSelection::clearPersistedVideoModelIDs()
{
    auto& defaults = foundation::UserDefaults::standard();
    defaults.removeObjectForKey(kOVLQuickPicksViewControllerActiveVideoModelIDs);
    defaults.synchronize();
}

}  // namespace ovl
