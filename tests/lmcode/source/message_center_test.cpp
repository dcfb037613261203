/*
 * Tests the queue between broadcasting a message and handing it to subscribers. A broadcast calls
 * no handler itself; delivery happens in the next frame(), so the tests subscribe, broadcast, run
 * a frame and then compare the log. Listener probes made by the fixture write to that shared log
 * and record the sender they were given. Several tests destroy a sender or a subscriber between
 * these steps to pin down what delivery does with objects that are gone.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/lmcode/source/scene_fixture.h"

namespace {

using lmtest::Probe;

// Keeps the listeners alive for the length of a test and gathers what they receive. Subscription
// names differ from test to test, because the lists of subscribers outlive a single test.
class MessageCenterTest : public lmtest::SceneTest {
protected:
    // A probe that writes "<who>:<message>:<n>" for each message it gets.
    Probe* listener(const std::string& who) {
        // The fixture owns the probe, so tests use the returned pointer without deleting it. A
        // probe that a test destroys itself is made with new instead.
        auto* probe = new Probe(who);
        owned.emplace_back(probe);
        probe->onMessage = [this, who](const std::string& message, const lm::Dictionary& dictionary,
                                       lm::Object* sender) {
            // A message without "n" is logged with -1, so it can't be mistaken for a numbered one.
            log.push_back(who + ":" + message + ":" + std::to_string(dictionary.has("n") ? dictionary.getInt("n") : -1));
            senders.push_back(sender);
        };
        return probe;
    }
    lm::Dictionary numbered(int n) {
        lm::Dictionary dictionary;
        dictionary.set("n", n);
        return dictionary;
    }
    // The probes go first, while the scene that the base class takes down still stands.
    void TearDown() override {
        owned.clear();
        SceneTest::TearDown();
    }

    std::vector<std::unique_ptr<Probe>> owned;
    std::vector<std::string> log;
    std::vector<lm::Object*> senders;
};

TEST_F(MessageCenterTest, ANameNobodySubscribedToIsDropped) {
    // A name keeps its subscription list for the life of the process, so
    // each run of this test needs a name never used before.
    static int run = 0;
    const std::string name = "MC_EARLY_" + std::to_string(++run) + "_MESSAGE";
    // Nobody has subscribed to this name yet, so the message is lost rather than kept for the
    // subscriber that joins on the next line.
    lm::MessageCenter::broadcastMessage(name, nullptr, numbered(1));
    lm::MessageCenter::addSubscriber(name, listener("a"));
    frame();
    EXPECT_TRUE(log.empty());
    // Now a subscriber exists, but the log stays empty until the frame: broadcasting only queues.
    lm::MessageCenter::broadcastMessage(name, nullptr, numbered(2));
    EXPECT_TRUE(log.empty());
    frame();
    EXPECT_EQ(log, std::vector<std::string>{"a:" + name + ":2"});
}

TEST_F(MessageCenterTest, DeliveredInBroadcastOrderAndSubscriptionOrderAtTheNextUpdate) {
    Probe* a = listener("a");
    Probe* b = listener("b");
    lm::MessageCenter::addSubscriber("MC_ORDER_MESSAGE", a);
    lm::MessageCenter::addSubscriber("MC_ORDER_MESSAGE", b);
    lm::MessageCenter::addSubscriber("MC_OTHER_MESSAGE", b);
    lm::MessageCenter::broadcastMessage("MC_ORDER_MESSAGE", nullptr, numbered(1));
    lm::MessageCenter::broadcastMessage("MC_OTHER_MESSAGE", nullptr, numbered(2));
    lm::MessageCenter::broadcastMessage("MC_ORDER_MESSAGE", nullptr, numbered(3));
    frame();
    // Messages keep their broadcast order even across names, so the other message comes between
    // the two of the first name. Within one message, a comes before b because it subscribed first.
    EXPECT_EQ(log, (std::vector<std::string>{"a:MC_ORDER_MESSAGE:1", "b:MC_ORDER_MESSAGE:1", "b:MC_OTHER_MESSAGE:2",
                                             "a:MC_ORDER_MESSAGE:3", "b:MC_ORDER_MESSAGE:3"}));
    log.clear();
    // A second frame delivers nothing, since each queued message is handed out once.
    frame();
    EXPECT_TRUE(log.empty());
}

TEST_F(MessageCenterTest, SenderFiltersAndDoubleSubscriptions) {
    Probe* filtered = listener("filtered");
    Probe* any = listener("any");
    lm::Object button;
    lm::Object other;
    // With a sender given, the subscription passes only messages from that sender. Without one, as
    // below, it passes messages from any sender and also those with none.
    lm::MessageCenter::addSubscriber("MC_FILTER_MESSAGE", filtered, &button);
    lm::MessageCenter::addSubscriber("MC_FILTER_MESSAGE", any);
    lm::MessageCenter::addSubscriber("MC_FILTER_MESSAGE", any);
    lm::MessageCenter::broadcastMessage("MC_FILTER_MESSAGE", &button, numbered(1));
    lm::MessageCenter::broadcastMessage("MC_FILTER_MESSAGE", &other, numbered(2));
    lm::MessageCenter::broadcastMessage("MC_FILTER_MESSAGE", nullptr, numbered(3));
    frame();
    // The double subscription counts twice: one filtered entry plus 3 messages × 2 subscriptions
    // makes 7 entries.
    EXPECT_EQ(log, (std::vector<std::string>{"filtered:MC_FILTER_MESSAGE:1", "any:MC_FILTER_MESSAGE:1",
                                             "any:MC_FILTER_MESSAGE:1", "any:MC_FILTER_MESSAGE:2",
                                             "any:MC_FILTER_MESSAGE:2", "any:MC_FILTER_MESSAGE:3",
                                             "any:MC_FILTER_MESSAGE:3"}));
    EXPECT_EQ(senders.front(), &button);
}

TEST_F(MessageCenterTest, HandlersMaySubscribeBroadcastAndDestroy) {
    Probe* first = listener("first");
    // Not made through listener(), because the handler below deletes it and the fixture would
    // delete it again.
    Probe* victim = new Probe("victim");
    int victimCalls = 0;
    victim->onMessage = [&](const std::string&, const lm::Dictionary&, lm::Object*) { ++victimCalls; };
    Probe* late = listener("late");
    first->onMessage = [&, first, victim, late](const std::string& message, const lm::Dictionary& dictionary,
                                                lm::Object*) {
        log.push_back("first:" + message + ":" + std::to_string(dictionary.getInt("n")));
        // The check on n stops the chain: message 2 runs this handler too, but must not delete and
        // subscribe a second time.
        if (dictionary.getInt("n") == 1) {
            delete victim;
            lm::MessageCenter::addSubscriber("MC_CHAIN_MESSAGE", late);
            lm::MessageCenter::broadcastMessage("MC_CHAIN_MESSAGE", first, numbered(2));
        }
    };
    lm::MessageCenter::addSubscriber("MC_CHAIN_MESSAGE", first);
    lm::MessageCenter::addSubscriber("MC_CHAIN_MESSAGE", victim);
    lm::MessageCenter::broadcastMessage("MC_CHAIN_MESSAGE", nullptr, numbered(1));
    frame();
    EXPECT_EQ(victimCalls, 0);
    // The victim was next in line but is skipped once deleted. The late subscriber joins during
    // the delivery of message 1 and still gets it, while message 2, broadcast from inside the
    // handler, waits for the next frame.
    EXPECT_EQ(log, (std::vector<std::string>{"first:MC_CHAIN_MESSAGE:1", "late:MC_CHAIN_MESSAGE:1"}));
    log.clear();
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"first:MC_CHAIN_MESSAGE:2", "late:MC_CHAIN_MESSAGE:2"}));
}

TEST_F(MessageCenterTest, ASenderDestroyedBeforeDeliveryArrivesAsNoSender) {
    Probe* filtered = listener("filtered");
    Probe* any = listener("any");
    auto* button = new lm::Object("button");
    lm::MessageCenter::addSubscriber("MC_GONE_MESSAGE", filtered, button);
    lm::MessageCenter::addSubscriber("MC_GONE_MESSAGE", any);
    lm::MessageCenter::broadcastMessage("MC_GONE_MESSAGE", button, numbered(7));
    // The message is already queued here. It is still delivered, but with a null sender, which no
    // longer matches the filter on the button.
    delete button;
    frame();
    EXPECT_EQ(log, std::vector<std::string>{"any:MC_GONE_MESSAGE:7"});
    EXPECT_EQ(senders, std::vector<lm::Object*>{nullptr});
}

TEST_F(MessageCenterTest, AFilterOnADestroyedSenderPassesNoNewObjectAtItsAddress) {
    Probe* a = listener("a");
    // The next sender is made in the very storage of the first.
    alignas(Probe) unsigned char storage[sizeof(Probe)];
    auto* first = new (storage) Probe("first");
    lm::MessageCenter::addSubscriber("MC_REUSED_MESSAGE", a, first);
    lm::MessageCenter::broadcastMessage("MC_REUSED_MESSAGE", first, numbered(1));
    frame();
    // The storage is a local array, so the probes in it are ended by explicit destructor calls,
    // not by delete.
    first->~Probe();
    auto* second = new (storage) Probe("second");
    // The case proves something only if both objects share an address; a filter that compared bare
    // addresses would then let message 2 through.
    ASSERT_EQ(static_cast<void*>(second), static_cast<void*>(first));
    lm::MessageCenter::broadcastMessage("MC_REUSED_MESSAGE", second, numbered(2));
    lm::MessageCenter::broadcastMessage("MC_REUSED_MESSAGE", nullptr, numbered(3));
    frame();
    second->~Probe();
    EXPECT_EQ(log, std::vector<std::string>{"a:MC_REUSED_MESSAGE:1"});
}

TEST_F(MessageCenterTest, ADestroyedSubscriberIsNeverCalled) {
    Probe* kept = listener("kept");
    auto* dropped = new Probe("dropped");
    dropped->onMessage = [](const std::string&, const lm::Dictionary&, lm::Object*) { FAIL(); };
    lm::MessageCenter::addSubscriber("MC_DROPPED_MESSAGE", dropped);
    lm::MessageCenter::addSubscriber("MC_DROPPED_MESSAGE", kept);
    lm::MessageCenter::broadcastMessage("MC_DROPPED_MESSAGE", nullptr, numbered(1));
    // Destroyed after the broadcast but before delivery, so the queued message must skip it and
    // still reach the subscriber behind it.
    delete dropped;
    frame();
    EXPECT_EQ(log, std::vector<std::string>{"kept:MC_DROPPED_MESSAGE:1"});
}

TEST_F(MessageCenterTest, ANullSubscriberIsRefused) {
    testing::internal::CaptureStdout();
    lm::MessageCenter::addSubscriber("MC_NULL_MESSAGE", nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "no subscriber!\n");
}

}  // namespace
