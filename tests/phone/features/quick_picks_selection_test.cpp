/*
 * Deals quick-pick cards from small fake catalogues and checks which videos land on the cards,
 * which wait in the queue, and what is stored, logged or announced along the way. A test builds an
 * engine over the fixture's current catalogue, picks a topic, and compares the active cards and
 * the pending queue with known ID ranges. The dealing is random, so the fixture seeds the shared
 * random source before a test body starts. Engines of one test hand state to each other through
 * the shared user defaults, and the video objects themselves carry the presented flag, so the
 * order of calls within a test matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "phone/features/quick_picks_selection.h"
#include "platform/foundation/random.h"
#include "platform/sdk/analytics.h"
#include "tests/phone/features/quick_picks_fake_catalogue.h"
#include "tests/services/app/shell_test_environment.h"

namespace ovl::test {
namespace {

// The set drops order and duplicates, so comparing two results asks just which videos are there.
// Checks that depend on order use identifiers() instead.
std::set<int> ids(const std::vector<std::shared_ptr<OVLVideoModel>>& videos)
{
    std::set<int> result;
    for (const auto& v : videos) result.insert(v->videoID());
    return result;
}
// Both ends are included: range(10, 14) gives the five IDs 10 to 14. A first above last gives an
// empty set.
std::set<int> range(int first, int last)
{
    std::set<int> result;
    for (int id = first; id <= last; ++id) result.insert(id);
    return result;
}
bool within(int id, const std::set<int>& set) { return set.contains(id); }

// A catalogue of four shows: "space" holds three episodes, its show also
// carries "stars" (five more on another show), "ocean" holds twenty, and a
// web clip that is never dealt.
class QuickPicksSelectionTest : public ::testing::Test {
protected:
    QuickPicksSelectionTest()
    {
        // Each show gets its own block of IDs, so an ID alone tells where a card came from: 1 to
        // 3, 10 to 14 or 20 to 39. The range checks in the tests rest on these blocks staying
        // apart.
        catalogue->addShow({"space", "stars"}, 1, 3);
        catalogue->addShow({"stars"}, 10, 14);
        catalogue->addShow({"ocean"}, 20, 39);
        catalogue->shows.back().videos.push_back(QuickPicksFakeCatalogue::video(50, "web"));
        // A fixed seed makes each run deal the same cards. Tests that compare two random deals for
        // inequality would otherwise fail now and then by chance.
        foundation::RandomSource::shared().seed(52);
    }
    std::unique_ptr<OVLQuickPicksSelection> engine(bool shown = true)
    {
        // The engine gets whatever the catalogue member points to at this moment. A test that
        // wants another catalogue must assign it before calling engine(); engines made earlier
        // were handed the old one.
        auto made = std::make_unique<OVLQuickPicksSelection>(catalogue, "Discover | Quick Picks");
        made->host().previouslyShown = [shown] { return shown; };
        // The callback reads menuOpen when it is called, so a test can open and close the menu
        // under a living engine. It captures the fixture, which must therefore outlive the engine.
        made->host().isMenuOpen = [this] { return menuOpen; };
        made->host().presentMessage = [this](const std::string& title, const std::string& message) {
            messages.push_back(title + ": " + message);
        };
        return made;
    }
    static void expectDistinctCards(const OVLQuickPicksSelection& selection)
    {
        auto cards = selection.activeVideoModels().identifiers();
        // A set keeps one of each ID, so its size falls below the card count as soon as one video
        // lies on two cards.
        EXPECT_EQ(std::set<int>(cards.begin(), cards.end()).size(), cards.size());
    }

    ShellTestEnvironment environment;
    sdk::AnalyticsRecorder analytics;
    std::shared_ptr<QuickPicksFakeCatalogue> catalogue = std::make_shared<QuickPicksFakeCatalogue>();
    bool menuOpen = false;
    std::vector<std::string> messages;
};

TEST_F(QuickPicksSelectionTest, TopicsArePoolAndTagsAndTheFirstVisitStoresEverything)
{
    auto selection = engine();
    // Four topics are the whole pool plus the three tags "space", "stars" and "ocean". The "space"
    // topic stands at index 2 although its show was added first, so topics do not follow the order
    // of adding.
    ASSERT_EQ(selection->topics().size(), 4u);
    EXPECT_EQ(selection->topics()[0].identifier, "everything");
    EXPECT_EQ(selection->topics()[2].title, "SPACE");
    EXPECT_EQ(selection->topics()[2].section, 2u);
    EXPECT_EQ(ids(selection->allVideoModels()).count(50), 0u);
    // The pool is 3 + 5 + 20 = 28 videos; clip 50 would have made it 29.
    EXPECT_EQ(selection->allVideoModels().size(), 28u);

    selection->reloadTopic();
    EXPECT_EQ(*selection->selectedTagID(), "everything");
    EXPECT_EQ(*foundation::UserDefaults::standard().stringForKey(kOVLQuickPicksViewControllerSelectedTagIdentifier), "everything");
    EXPECT_EQ(selection->activeVideoModels().size(), 5u);
    // The refill after the first five draws among the unpresented, queued
    // ones included, so it may queue fewer than five more.
    EXPECT_GE(selection->pendingVideoModels().size(), 5u);
    // Ten is the upper bound: five left over from the first queue plus at most five from the
    // refill.
    EXPECT_LE(selection->pendingVideoModels().size(), 10u);
    for (const auto& v : selection->pendingVideoModels().array()) EXPECT_FALSE(selection->activeVideoModels().contains(*v));
    EXPECT_FALSE(selection->hasExhaustedItemsForCurrentTag());
    EXPECT_EQ(selection->selectedTopicIndex(), 0u);
    selection->setSelectedTagID("space");
    EXPECT_EQ(selection->selectedTopicIndex(), 2u);
    auto categories = analytics.calls("trackAction");
    // The list covers the whole test, so the reload's deal and the explicit change are counted
    // together, and the last entry has to name the topic just set.
    ASSERT_EQ(categories.size(), 2u);
    EXPECT_EQ(categories[1].name, "QP Category");
    EXPECT_EQ(*categories[1].data.at("ov.qp.topic").getString(), "space");
}

// The queue of ten, for topics of many, three and no videos of their own:
// the topic's own first, then the tags of the last matching video's show
// (seven drawn from the eight of "space" and "stars", so at least four new
// ones), then the rest of the pool; every seed keeps that order.
TEST_F(QuickPicksSelectionTest, GenerationFallsBackInOrder)
{
    const std::set<int> stars = range(10, 14);
    // The pool is the union of the three ID blocks without clip 50, so a dealt web clip fails the
    // check in every case.
    const std::set<int> pool = [] {
        auto all = range(1, 3);
        all.merge(range(10, 14));
        all.merge(range(20, 39));
        return all;
    }();
    struct Case {
        const char* topic;
        std::set<int> own;
        std::set<int> related;
        std::size_t relatedAtLeast;
    } cases[] = {
        {"ocean", range(20, 39), {}, 0},
        {"space", range(1, 3), stars, 4},
        {"drama", {}, {}, 0},
    };
    for (const auto& c : cases)
        for (std::uint64_t seed : {1u, 7u, 52u, 1000u}) {
            SCOPED_TRACE(std::string(c.topic) + " seed " + std::to_string(seed));
            // Seeding comes before the engine is made, so each case starts from the same random
            // state whatever the cases before it drew.
            foundation::RandomSource::shared().seed(seed);
            auto selection = engine();
            selection->setSelectedTagID(c.topic);
            // The cards were taken from the head of the queue, so the cards followed by what is
            // still pending give back the order in which the videos were generated.
            std::vector<int> order = selection->activeVideoModels().identifiers();
            for (int id : selection->pendingVideoModels().identifiers()) order.push_back(id);
            ASSERT_GE(order.size(), 5u);
            // At most ten places can be the topic's own. For "ocean" min(20, 10) = 10, so the
            // first ten must all be ocean; for "space" it is 3, so places 0 to 2 are space and
            // places 3 to 6 come from the related tags. Later places need only be in the pool.
            std::size_t own = std::min<std::size_t>(c.own.size(), 10);
            for (std::size_t i = 0; i < order.size(); ++i) {
                EXPECT_TRUE(within(order[i], pool)) << order[i];
                if (i < own) {
                    EXPECT_TRUE(within(order[i], c.own)) << i;
                } else if (i < own + c.relatedAtLeast) {
                    EXPECT_TRUE(within(order[i], c.related) || within(order[i], c.own)) << i;
                }
            }
            // With no video of its own, a topic such as "drama" has no show to take related tags
            // from, so the last match stays null and the queue comes from the pool.
            if (c.own.empty()) EXPECT_FALSE(selection->lastVideoModelMatchingTag());
            else EXPECT_TRUE(within(selection->lastVideoModelMatchingTag()->videoID(), c.own));
            expectDistinctCards(*selection);
        }
}

TEST_F(QuickPicksSelectionTest, SmallAndEmptyPoolsDealWhatThereIs)
{
    auto tiny = std::make_shared<QuickPicksFakeCatalogue>();
    tiny->addShow({"space"}, 1, 3);
    catalogue = tiny;
    auto selection = engine();
    selection->setSelectedTagID("space");
    EXPECT_EQ(ids(selection->activeVideoModels().array()), range(1, 3));
    // Six calls walk the slots 0, 1, 2 twice. With three videos in all there is nothing new to
    // deal, so the same three must remain, without a gap or a double.
    for (int i = 0; i < 6; ++i) selection->replaceActiveVideoModelAtIndex(static_cast<std::size_t>(i % 3));
    selection->cycleInFreshActiveVideoModels();
    EXPECT_EQ(ids(selection->activeVideoModels().array()), range(1, 3));
    expectDistinctCards(*selection);
    EXPECT_FALSE(selection->videoModelAtIndex(3));
    // The index is signed for the caller: both -1 and one past the last card give null rather than
    // a wrapped-around lookup.
    EXPECT_FALSE(selection->videoModelAtIndex(-1));
    EXPECT_TRUE(selection->videoModelAtIndex(2));

    catalogue = std::make_shared<QuickPicksFakeCatalogue>();
    auto empty = engine();
    empty->reloadTopic();
    EXPECT_TRUE(empty->activeVideoModels().empty());
    EXPECT_FALSE(empty->replaceActiveVideoModelAtIndex(0));
    EXPECT_FALSE(empty->videoModelAtIndex(0));
}

TEST_F(QuickPicksSelectionTest, ReplacingACardTakesTheQueueHeadAndAnEmptyQueueKeepsTheCard)
{
    auto selection = engine();
    selection->setSelectedTagID("ocean");
    // The head is held before the replacement, since the call takes it off the queue and another
    // video then stands at index 0.
    auto head = selection->pendingVideoModels()[0];
    ASSERT_TRUE(selection->replaceActiveVideoModelAtIndex(1));
    EXPECT_EQ(selection->videoModelAtIndex(1)->videoID(), head->videoID());
    EXPECT_TRUE(head->presentedInQuickPicks());
    EXPECT_EQ(analytics.calls("trackAction").back().name, "Remove Video");
    EXPECT_FALSE(selection->replaceActiveVideoModelAtIndex(7));

    auto one = std::make_shared<QuickPicksFakeCatalogue>();
    one->addShow({"space"}, 1, 1);
    catalogue = one;
    auto lone = engine();
    lone->setSelectedTagID("space");
    ASSERT_EQ(lone->activeVideoModels().size(), 1u);
    // The only video is already on the card, so nothing is queued. The call reports false and
    // leaves the card in place instead of emptying the slot.
    EXPECT_FALSE(lone->replaceActiveVideoModelAtIndex(0));
    EXPECT_EQ(lone->videoModelAtIndex(0)->videoID(), 1);
}

TEST_F(QuickPicksSelectionTest, TopicChangeResetsPresentedFlags)
{
    auto selection = engine();
    selection->setSelectedTagID("ocean");
    // These shared pointers keep the five ocean videos in hand after they leave the cards, so
    // their flags can still be read.
    auto old = selection->activeVideoModels().array();
    for (const auto& v : old) EXPECT_TRUE(v->presentedInQuickPicks());
    selection->cycleInFreshActiveVideoModels();
    for (const auto& v : old) EXPECT_TRUE(v->presentedInQuickPicks());
    selection->setSelectedTagID("space");
    // The space topic deals its three videos and then two of "stars", so no ocean video is dealt
    // again and all five old flags must be down.
    for (const auto& v : old) EXPECT_FALSE(v->presentedInQuickPicks()) << v->videoID();
    for (const auto& v : selection->activeVideoModels().array()) EXPECT_TRUE(v->presentedInQuickPicks());
    auto before = analytics.calls().size();
    selection->setSelectedTagID("space");
    // Choosing the topic already selected logs nothing, so an unchanged analytics count shows that
    // the second call did no new selection.
    EXPECT_EQ(analytics.calls().size(), before);
}

TEST_F(QuickPicksSelectionTest, RunDryNoticeComesOncePerTopicAndWaitsForTheMenu)
{
    auto selection = engine();
    selection->setSelectedTagID("space");
    // Three space videos cannot fill five cards, so the topic has run dry by the end of its first
    // deal.
    EXPECT_TRUE(selection->hasExhaustedItemsForCurrentTag());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "FYI: We're running low on SPACE videos. But don't despair - we're pulling related content you "
                           "might like. Or, explore another topic below.");
    for (int i = 0; i < 5; ++i) selection->replaceActiveVideoModelAtIndex(0);
    selection->cycleInFreshActiveVideoModels();
    EXPECT_EQ(messages.size(), 1u);

    menuOpen = true;
    selection->setSelectedTagID("ocean");
    // Leaving for another topic and coming back makes the notice due again. With the menu open it
    // is kept as needed rather than shown, until presentTagExhaustedAlert() is called.
    selection->setSelectedTagID("space");
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_TRUE(selection->needsTagExhaustedAlert());
    menuOpen = false;
    selection->presentTagExhaustedAlert();
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_FALSE(selection->needsTagExhaustedAlert());

    auto whole = engine();
    whole->setSelectedTagID("everything");
    // Thirty replacements are more than the 28 videos of the pool, yet "everything" is never
    // reported as exhausted and brings no notice.
    for (int i = 0; i < 30; ++i) whole->replaceActiveVideoModelAtIndex(0);
    EXPECT_FALSE(whole->hasExhaustedItemsForCurrentTag());
    EXPECT_EQ(messages.size(), 2u);
}

TEST_F(QuickPicksSelectionTest, SavedCardsComeBackOnceAndAMissingOneDropsTheOffset)
{
    auto& defaults = foundation::UserDefaults::standard();
    {
        auto first = engine();
        first->setSelectedTagID("ocean");
        first->persistActiveVideoModelsAndContentOffset("{640, 0}");
    }
    auto saved = defaults.objectForKey(kOVLQuickPicksViewControllerActiveVideoModelIDs);
    ASSERT_TRUE(saved.getArray());
    std::vector<int> cards;
    for (const auto& id : *saved.getArray()) cards.push_back(static_cast<int>(*id.getInteger()));
    ASSERT_EQ(cards.size(), 5u);

    auto second = engine();
    second->setSelectedTagID("ocean");
    EXPECT_EQ(second->activeVideoModels().identifiers(), cards);
    // Restoring uses up the saved IDs, so a later engine deals afresh unless the cards are
    // persisted again. The scroll offset stays, because all five cards came back.
    EXPECT_TRUE(defaults.objectForKey(kOVLQuickPicksViewControllerActiveVideoModelIDs).isNull());
    EXPECT_EQ(*defaults.stringForKey(kOVLQuickPicksViewControllerContentOffset), "{640, 0}");
    second->persistActiveVideoModelsAndContentOffset(std::nullopt);

    catalogue->removeVideo(cards[2]);
    auto third = engine();
    third->setSelectedTagID("ocean");
    auto back = third->activeVideoModels().identifiers();
    ASSERT_EQ(back.size(), 5u);
    // The four survivors close up in their old order and a new card joins at the end. An offset
    // saved for the old row no longer fits, so it is dropped.
    EXPECT_EQ(std::vector<int>(back.begin(), back.begin() + 4),
              (std::vector<int>{cards[0], cards[1], cards[3], cards[4]}));
    EXPECT_NE(back[4], cards[2]);
    EXPECT_TRUE(defaults.objectForKey(kOVLQuickPicksViewControllerContentOffset).isNull());

    auto fourth = engine();
    fourth->setSelectedTagID("ocean");
    EXPECT_NE(fourth->activeVideoModels().identifiers(), back);
}

TEST_F(QuickPicksSelectionTest, ACatalogueChangeDropsCardsThatLeftAndRefillsTheQueue)
{
    auto selection = engine();
    selection->setSelectedTagID("ocean");
    auto cards = selection->activeVideoModels().identifiers();
    catalogue->removeVideo(cards[1]);
    // Emptying the catalogue of everything queued means that the vacant card and the new queue can
    // only be filled by a fresh draw.
    for (int id : selection->pendingVideoModels().identifiers()) catalogue->removeVideo(id);
    selection->catalogueDidChange();
    auto now = selection->activeVideoModels().identifiers();
    ASSERT_EQ(now.size(), 5u);
    EXPECT_EQ(std::count(now.begin(), now.end(), cards[1]), 0);
    EXPECT_EQ(now[0], cards[0]);
    // The second card is gone, so the third moves up into its place; the replacement is added at
    // the end and not in the gap.
    EXPECT_EQ(now[1], cards[2]);
    auto pool = ids(selection->allVideoModels());
    for (int id : now) EXPECT_TRUE(pool.contains(id));
    for (int id : selection->pendingVideoModels().identifiers()) EXPECT_TRUE(pool.contains(id));
    for (const auto& v : selection->activeVideoModels().array()) EXPECT_TRUE(v->presentedInQuickPicks());
    expectDistinctCards(*selection);
}

}  // namespace
}  // namespace ovl::test
