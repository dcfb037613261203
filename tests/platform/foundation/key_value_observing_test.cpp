/*
 * Checks key-value observing on fixture objects: what a handler receives, when it is called, and
 * how observations end. Most tests register a handler that appends each delivery to a list, change
 * properties through setters or by key, and compare the whole list, so extra or misordered
 * deliveries fail as well. Later tests change the set of observers from inside a callback, or
 * destroy the observer or the observed object. An observation lasts as long as its handle or its
 * KeyValueObserver, so the local variables holding these matter even where they are not read
 * again.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "tests/platform/foundation/object_fixtures.h"
#include "platform/foundation/object_class.h"

using foundation::Change;
using foundation::KeyValueObserver;
using foundation::Observation;
using foundation::ObservingOptions;
using foundation::Value;
using fixtures::Feed;
using fixtures::FeedDictionary;
using fixtures::Model;
using fixtures::SubModel;
using fixtures::Synchronizer;

namespace {

// A delivery as the tests compare it.
struct Seen {
    // True for the delivery made before the value changes, which is requested with the Prior
    // option.
    bool prior;
    bool initial;
    Value oldValue;
    Value newValue;
    // Memberwise equality lets a whole list of deliveries be compared in one assertion.
    bool operator==(const Seen&) const = default;
};

// GoogleTest uses this to print deliveries when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Seen& s)
{
    return os << (s.prior ? "prior " : "") << (s.initial ? "initial " : "") << "old=" << s.oldValue.description()
              << " new=" << s.newValue.description();
}

// The handler keeps a reference to the list, so the list must outlive the observation. The tests
// declare it first, which makes it the last to be destroyed.
auto recordInto(std::vector<Seen>& seen)
{
    return [&seen](const Change& c) { seen.push_back({c.isPrior, c.isInitial, c.oldValue, c.newValue}); };
}

}  // namespace

TEST(KeyValueObserving, OptionsDecideWhatIsDelivered)
{
    using O = ObservingOptions;
    struct Case {
        const char* name;
        ObservingOptions options;
        std::vector<Seen> expected;
    };
    // An empty Value stands for a field that the options did not ask for.
    const Value a("a"), b("b"), none;
    // The title goes from a to b in each case. Initial adds a delivery during observe(), before
    // the change, carrying the current value only if New is set. Prior adds one ahead of the
    // change, and it has no new value even when New is set.
    for (const auto& [name, options, expected] : {
             Case{"none", O::None, {{false, false, none, none}}},
             Case{"new", O::New, {{false, false, none, b}}},
             Case{"old", O::Old, {{false, false, a, none}}},
             Case{"old+new", O::Old | O::New, {{false, false, a, b}}},
             Case{"initial+new", O::Initial | O::New, {{false, true, none, a}, {false, false, none, b}}},
             Case{"initial", O::Initial, {{false, true, none, none}, {false, false, none, none}}},
             Case{"prior+old+new", O::Prior | O::Old | O::New, {{true, false, a, none}, {false, false, a, b}}},
             Case{"prior+new", O::Prior | O::New, {{true, false, none, none}, {false, false, none, b}}},
         }) {
        SCOPED_TRACE(name);
        auto model = std::make_shared<Model>();
        model->setTitle("a");
        std::vector<Seen> seen;
        auto observation = model->observe("title", options, recordInto(seen));
        model->setTitle("b");
        EXPECT_EQ(seen, expected);
    }
}

TEST(KeyValueObserving, DependentKeyFiresWhenItsSourceChanges)
{
    auto model = std::make_shared<Model>();
    model->setTitle("News");
    std::vector<Seen> seen;
    auto observation = model->observe("displayTitle", ObservingOptions::Old | ObservingOptions::New, recordInto(seen));
    model->setTitle("Sport");
    // The display title is built from the title and the count, so changing either one fires it.
    // The old value here is the text as it stood after the previous change.
    model->setValueForKey("count", 3);
    EXPECT_EQ(seen, (std::vector<Seen>{{false, false, Value("News (0)"), Value("Sport (0)")},
                                       {false, false, Value("Sport (0)"), Value("Sport (3)")}}));

    // A subclass adds sources, also key paths, to the inherited dependency.
    auto sub = std::make_shared<SubModel>();
    auto feed = std::make_shared<Feed>();
    // Set before the observation starts, so this assignment is not among the counted changes.
    sub->setValueForKey("feed", Value(feed));
    int aggregateChanges = 0;
    auto aggregate = sub->observe("aggregate", ObservingOptions::None, [&](const Change&) { ++aggregateChanges; });
    sub->setTitle("x");
    sub->setValueForKey("hasGallery", true);
    feed->setState(4);
    sub->setValueForKey("count", 1);  // not a source of the aggregate
    // One each for the title, the gallery flag and the state reached through the feed.
    EXPECT_EQ(aggregateChanges, 3);

    aggregate.reset();
    sub->setTitle("y");
    EXPECT_EQ(aggregateChanges, 3);
}

TEST(KeyValueObserving, UnchangedValueNotifiesOnlyWhereTheKeyAllowsIt)
{
    auto model = std::make_shared<Model>();
    int titleChanges = 0, statusChanges = 0;
    auto t = model->observe("title", ObservingOptions::New, [&](const Change&) { ++titleChanges; });
    auto s = model->observe("status", ObservingOptions::New, [&](const Change&) { ++statusChanges; });
    model->setTitle("same");
    model->setTitle("same");
    model->setValueForKey("status", "ok");
    model->setValueForKey("status", "ok");
    // Setting the same title again still notifies, giving 2, while the second identical status is
    // suppressed, giving 1.
    EXPECT_EQ(titleChanges, 2);
    EXPECT_EQ(statusChanges, 1);
}

TEST(KeyValueObserving, ManualBracketsAndStorageWritesNotify)
{
    auto model = std::make_shared<Model>();
    std::vector<Seen> seen;
    auto observation = model->observe("identifier", ObservingOptions::Prior | ObservingOptions::Old | ObservingOptions::New,
                                      recordInto(seen));
    ASSERT_TRUE(model->setValueForKey("identifier", "one"));
    // The bracket notifies even though the identifier stays "one", so the last two deliveries show
    // the same value before and after. The write to count inside it does not appear, because only
    // the identifier is observed.
    model->willChangeValueForKey("identifier");
    model->setValueForKey("count", 5);  // stands for a computed change
    model->didChangeValueForKey("identifier");
    EXPECT_EQ(seen, (std::vector<Seen>{{true, false, Value(""), Value()},
                                       {false, false, Value(""), Value("one")},
                                       {true, false, Value("one"), Value()},
                                       {false, false, Value("one"), Value("one")}}));
}

TEST(KeyValueObserving, KeyPathRebindsWhenTheMiddleObjectIsReplaced)
{
    auto synchronizer = std::make_shared<Synchronizer>();
    auto oldDictionary = std::make_shared<FeedDictionary>();
    auto oldFeed = std::make_shared<Feed>();
    oldDictionary->setFeaturedVideosFeed(oldFeed);
    // The path is complete before observing starts, so the first old value is the state 0 of the
    // old feed.
    synchronizer->setFeedDictionary(oldDictionary);

    std::vector<Seen> seen;
    auto observation = synchronizer->observe("feedDictionary.featuredVideosFeed.state",
                                             ObservingOptions::Old | ObservingOptions::New, recordInto(seen));
    oldFeed->setState(2);

    auto newDictionary = std::make_shared<FeedDictionary>();
    auto newFeed = std::make_shared<Feed>();
    newFeed->setState(1);
    newDictionary->setFeaturedVideosFeed(newFeed);
    synchronizer->setFeedDictionary(newDictionary);  // the middle object is replaced

    oldFeed->setState(5);     // no longer on the path
    newFeed->setState(4);     // the new path
    newDictionary->setFeaturedVideosFeed(nullptr);  // the path ends nowhere
    newFeed->setState(3);     // off the path again
    // Replacing the dictionary is a change of the path's end value, from 2 on the old feed to 1 on
    // the new. The writes of 5 and 3 are absent because those feeds were off the path by then.
    // Cutting the path gives an empty new value.
    EXPECT_EQ(seen, (std::vector<Seen>{{false, false, Value(0), Value(2)},
                                       {false, false, Value(2), Value(1)},
                                       {false, false, Value(1), Value(4)},
                                       {false, false, Value(4), Value()}}));

    synchronizer->setFeedDictionary(nullptr);
    // Clearing the dictionary is still delivered, although the path already led nowhere; that is
    // the fifth entry.
    EXPECT_EQ(seen.size(), 5u);
    observation.reset();
    // After the reset, rebuilding the full path must not bring the observation back to life.
    newDictionary->setFeaturedVideosFeed(newFeed);
    synchronizer->setFeedDictionary(newDictionary);
    EXPECT_EQ(seen.size(), 5u);
}

// Another observer's prior callback on the old feed puts a new feed in place:
// the path must move to the new feed at once, not stay on the old one.
TEST(KeyValueObserving, KeyPathRebindsWhenAStepIsReplacedInsideAnotherStepsChange)
{
    auto synchronizer = std::make_shared<Synchronizer>();
    auto dictionary = std::make_shared<FeedDictionary>();
    auto oldFeed = std::make_shared<Feed>();
    auto newFeed = std::make_shared<Feed>();
    newFeed->setState(1);
    dictionary->setFeaturedVideosFeed(oldFeed);
    synchronizer->setFeedDictionary(dictionary);

    std::vector<Seen> seen;
    auto path = synchronizer->observe("feedDictionary.featuredVideosFeed.state",
                                      ObservingOptions::Old | ObservingOptions::New, recordInto(seen));
    // This runs before the old feed stores its new state, while the change is still in progress,
    // so the path is rebound in the middle of another notification.
    auto replacer = oldFeed->observe("state", ObservingOptions::Prior, [&](const Change& change) {
        if (change.isPrior) dictionary->setFeaturedVideosFeed(newFeed);
    });
    // The path sees 0 become 1, the new feed's state. The 7 is not delivered, because the old feed
    // has left the path by the time it is stored.
    oldFeed->setState(7);
    // Ended here so that the write of 9 below tests the path alone, without another swap of feeds.
    replacer.reset();
    newFeed->setState(4);  // the new path
    oldFeed->setState(9);  // off the path
    EXPECT_EQ(seen, (std::vector<Seen>{{false, false, Value(0), Value(1)}, {false, false, Value(1), Value(4)}}));
}

TEST(KeyValueObserving, AnUnbalancedWillChangeDoesNotEndTheObservation)
{
    auto model = std::make_shared<Model>();
    model->setTitle("a");
    std::vector<Seen> seen;
    auto observation = model->observe("title", ObservingOptions::Old | ObservingOptions::New, recordInto(seen));
    // This leaves a pending change that remembers "a". The later setters must still pair up with
    // their own old values: a to b, then b to c, rather than a to c.
    model->willChangeValueForKey("title");  // never matched
    model->setTitle("b");
    model->setTitle("c");
    EXPECT_EQ(seen, (std::vector<Seen>{{false, false, Value("a"), Value("b")}, {false, false, Value("b"), Value("c")}}));
}

TEST(KeyValueObserving, AnObserverAddedInsideAPriorCallbackSeesTheOldValue)
{
    auto model = std::make_shared<Model>();
    model->setTitle("a");
    std::vector<Seen> seen;
    // Declared outside the handler, because an observation held only inside it would end when the
    // callback returns.
    Observation late;
    auto early = model->observe("title", ObservingOptions::Prior, [&](const Change& change) {
        // The check for an active observation keeps later prior callbacks from registering again.
        if (change.isPrior && !late.isActive())
            late = model->observe("title", ObservingOptions::Old | ObservingOptions::New, recordInto(seen));
    });
    model->setTitle("b");
    // The late observer joined after the change began, yet it gets the old value "a" and not an
    // empty one.
    EXPECT_EQ(seen, (std::vector<Seen>{{false, false, Value("a"), Value("b")}}));
}

TEST(KeyValueObserving, ObserverDestroyedInsideACallbackIsNotCalledAgain)
{
    auto model = std::make_shared<Model>();
    // Held by pointer so that the handler can destroy the observer while its own callback is
    // running.
    auto owner = std::make_unique<KeyValueObserver>();
    int firstCalls = 0, secondCalls = 0, laterCalls = 0;
    Observation later;
    owner->observe(model, "title", ObservingOptions::Prior | ObservingOptions::New, [&](const Change& c) {
        ++firstCalls;
        if (c.isPrior) {
            // Added during the change: sees the rest of this change and what follows.
            later = model->observe("title", ObservingOptions::New, [&](const Change&) { ++laterCalls; });
        } else {
            owner.reset();  // destroys this very handler's observer
        }
    });
    owner->observe(model, "count", ObservingOptions::New, [&](const Change&) { ++secondCalls; });
    model->setTitle("one");
    model->setTitle("two");
    model->setValueForKey("count", 2);
    // The first title change calls the handler twice, prior and after; the second call destroys
    // the owner, so "two" no longer reaches it. The later observer gets the end of the first
    // change and the whole second one, also two.
    EXPECT_EQ(firstCalls, 2);
    EXPECT_EQ(secondCalls, 0) << "the owner's other observations ended with it";
    EXPECT_EQ(laterCalls, 2);
}

TEST(KeyValueObserving, HandlerRemovingAnotherObservationStopsItsDelivery)
{
    auto model = std::make_shared<Model>();
    Observation second;
    int secondCalls = 0;
    // The handler captures `second` by reference while it is still empty; it is filled on the next
    // line. The test relies on handlers running in the order they were registered, as the other
    // order would count one call.
    auto first = model->observe("title", ObservingOptions::New, [&](const Change&) { second.reset(); });
    second = model->observe("title", ObservingOptions::New, [&](const Change&) { ++secondCalls; });
    model->setTitle("x");
    EXPECT_EQ(secondCalls, 0);
}

TEST(KeyValueObserving, ObserverEndsItsObservationsWhenDestroyedAndKeysReplaceEachOther)
{
    auto model = std::make_shared<Model>();
    int calls = 0;
    {
        KeyValueObserver observer;
        observer.observe(model, "title", ObservingOptions::New, [&](const Change&) { calls += 1; });
        // Observing the same object and key again replaces the earlier handler instead of adding
        // to it.
        observer.observe(model, "title", ObservingOptions::New, [&](const Change&) { calls += 10; });
        EXPECT_TRUE(observer.isObserving(model.get(), "title"));
        model->setTitle("a");
        observer.unobserve(model.get(), "title");
        EXPECT_FALSE(observer.isObserving(model.get(), "title"));
        model->setTitle("b");
        observer.observe(model, "title", ObservingOptions::New, [&](const Change&) { calls += 100; });
        model->setTitle("c");
    }
    model->setTitle("d");
    // The weights tell which handlers ran: 10 for "a" and 100 for "c". A surviving first handler
    // would add 1. "b" falls after unobserve, and "d" after the observer's scope has ended.
    EXPECT_EQ(calls, 110);
}

TEST(KeyValueObserving, ObservedObjectMayDieFirst)
{
    auto model = std::make_shared<Model>();
    auto observation = model->observe("displayTitle", ObservingOptions::New, [](const Change&) {});
    std::weak_ptr<Model> watch = model;
    model.reset();
    EXPECT_TRUE(watch.expired()) << "observing does not keep the object alive";
    // Ending an observation whose object is already gone must work without touching the object.
    observation.reset();
}

TEST(KeyValueObserving, DeliveryHappensOnTheChangingThread)
{
    auto model = std::make_shared<Model>();
    std::thread::id deliveredOn;
    auto observation = model->observe("title", ObservingOptions::New, [&](const Change&) {
        deliveredOn = std::this_thread::get_id();
    });
    std::thread::id workerId;
    std::thread worker([&] {
        workerId = std::this_thread::get_id();
        model->setTitle("from worker");
    });
    // Joining first makes both thread ids, written on the worker, visible here without a lock.
    worker.join();
    EXPECT_EQ(deliveredOn, workerId);
}
