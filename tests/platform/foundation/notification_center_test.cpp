/*
 * Pins down which observers a post reaches and when their handlers run: inside the post, or later
 * if the observer asked for a queue and the post came from another thread. An observation lasts
 * only as long as its token, so the tests hold tokens in variables even where they never use them
 * again.
 */
#include <gtest/gtest.h>

#include <thread>

#include "tests/platform/foundation/object_fixtures.h"
#include "platform/foundation/dispatch_queue.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/run_loop_virtual_time.h"

using foundation::Notification;
using foundation::NotificationCenter;
using foundation::NotificationToken;
using foundation::Value;

TEST(NotificationCenter, DeliversByNameAndSenderFilter)
{
    auto a = std::make_shared<fixtures::Feed>();
    auto b = std::make_shared<fixtures::Feed>();
    struct Case {
        const char* observedName;
        // A null sender accepts posts from anyone, including posts without a sender. Otherwise the
        // object itself must match: both feeds are of one class, yet a post from b does not pass a
        // filter on a.
        const foundation::Object* sender;
        const char* postedName;
        std::shared_ptr<foundation::Object> postedSender;
        bool delivered;
    };
    for (const auto& [observedName, sender, postedName, postedSender, delivered] : {
             Case{"kOVLFeedNotification", nullptr, "kOVLFeedNotification", nullptr, true},
             Case{"kOVLFeedNotification", nullptr, "kOVLFeedNotification", a, true},
             Case{"kOVLFeedNotification", a.get(), "kOVLFeedNotification", a, true},
             Case{"kOVLFeedNotification", a.get(), "kOVLFeedNotification", b, false},
             Case{"kOVLFeedNotification", a.get(), "kOVLFeedNotification", nullptr, false},
             Case{"kOVLFeedNotification", nullptr, "kOVLOtherNotification", nullptr, false},
             Case{"", nullptr, "kOVLOtherNotification", b, true},
         }) {
        SCOPED_TRACE(std::string(observedName) + " / " + postedName);
        // A new center for each row keeps observers of earlier rows from adding calls.
        NotificationCenter center;
        int calls = 0;
        auto token = center.addObserver(observedName, sender, [&](const Notification&) { ++calls; });
        center.post(postedName, postedSender);
        EXPECT_EQ(calls, delivered ? 1 : 0);
    }
}

TEST(NotificationCenter, PassesUserInfoAndSenderSynchronously)
{
    NotificationCenter center;
    auto sender = std::make_shared<fixtures::Feed>();
    // Filled by copy inside the handler. Since the post calls the handler directly, the fields can
    // be checked as soon as it returns.
    Notification seen;
    auto token = center.addObserver("kOVLAppUpdateRequiredNotification", nullptr,
                                    [&](const Notification& n) { seen = n; });
    center.post("kOVLAppUpdateRequiredNotification", sender, {{"minimumVersion", Value("2.1")}});
    EXPECT_EQ(seen.name, "kOVLAppUpdateRequiredNotification");
    EXPECT_EQ(seen.object, sender);
    EXPECT_EQ(Value(seen.userInfo)["minimumVersion"], Value("2.1"));
}

TEST(NotificationCenter, TokensEndObservationAlsoInsideHandlers)
{
    NotificationCenter center;
    int first = 0, second = 0, third = 0;
    NotificationToken secondToken, thirdToken;
    // Held on the heap so that the handler can destroy the token object itself and not merely
    // empty it.
    auto firstToken = std::make_unique<NotificationToken>();
    *firstToken = center.addObserver("n", nullptr, [&](const Notification&) {
        ++first;
        firstToken.reset();  // destroys the token of this very handler
        // Captures are still used here after this handler's own token is gone, so the running
        // closure must survive its removal. The second observer has not been reached yet and must
        // be skipped although the post is under way.
        secondToken.reset();
    });
    secondToken = center.addObserver("n", nullptr, [&](const Notification&) { ++second; });
    thirdToken = center.addObserver("n", nullptr, [&](const Notification&) { ++third; });
    // The first post runs the first and third handlers and removes the first two observers; the
    // second post reaches only the third, giving counts of 1, 0 and 2.
    center.post("n");
    center.post("n");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(third, 2);
    EXPECT_EQ(center.observerCount("n"), 1u);
    thirdToken.reset();
    EXPECT_EQ(center.observerCount("n"), 0u);
}

TEST(NotificationCenter, ObserverWithAQueueRunsThere)
{
    // Under virtual time, work queued for the main thread waits until the test advances the clock.
    foundation::ScopedVirtualTime time;
    NotificationCenter center;
    std::vector<std::string> log;
    auto token = center.addObserver("n", nullptr, [&](const Notification& n) {
        EXPECT_TRUE(foundation::RunLoop::isMainThread());
        log.push_back(n.name);
    }, &foundation::DispatchQueue::main());
    center.post("n");
    EXPECT_EQ(log.size(), 1u) << "posted on the main queue: called inline";
    // Joining shows that the post does not wait for the handler: the main thread is blocked here
    // and could not run it. It also means nothing else touches the log when its size is read.
    std::thread([&] { center.post("n"); }).join();
    EXPECT_EQ(log.size(), 1u);
    time.advance(0);
    EXPECT_EQ(log.size(), 2u);

    std::thread([&] { center.post("n"); }).join();
    // The delivery is already queued at this point, so the observation has to be checked again
    // when the queue gets to it.
    token.reset();
    time.advance(0);
    EXPECT_EQ(log.size(), 2u) << "removed before the queue ran it";
}
