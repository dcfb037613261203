/*
 * Sends a main view the requests that reach it from outside its own scenes and checks where the
 * viewer ends up. A test stores a deep link and runs one update, hands a message to
 * messageHandler, or calls restorePlayback. The effect is then read from the view's history, the
 * logged transitions, the requests kept by the recording player and show page, and the recorded
 * analytics calls. The fixture fills the catalogue and sets the home folder before the base SetUp,
 * then lets the start-up work finish. Scene numbers seen here are 2 for home, 3 for FIND A SHOW, 4
 * for the show page and 6 for SCHEDULE.
 */
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/tablet/data/catalogue_fixture.h"
#include "tests/tablet/core/main_view_fixture.h"
#include "services/playback/playback_entry.h"
#include "services/playback/video_playback_manager.h"
#include "platform/foundation/notification_center.h"
#include "platform/sdk/analytics.h"
#include "platform/ui/user_activity.h"

namespace {

using History = std::vector<int>;

// A main view over a small catalogue: the series "Night Skies" (id 5) with
// its episode "Comet Season" (id 50, videos 12 and 13), the standalone show
// "Harbour Kitchen" (id 60, videos 34, 35 and 36), "Salt #1: Smoke & Fire" (id 70),
// and a home folder of its own for the
// published hand-off activity.
class MainViewLinks : public MainViewTest {
protected:
    void SetUp() override
    {
        ::setenv("OVL_HOME", home.path().c_str(), 1);
        // The categories come first because the series and shows below are filed under the ids
        // returned here.
        const int sky = catalogue.category("Sky & Space");
        const int food = catalogue.category("Food");
        catalogue.series(5, "Night Skies", sky);
        catalogue.show(50, "Comet Season", sky, {}, 5, 2, 1);
        catalogue.show(60, "Harbour Kitchen", food);
        catalogue.show(70, "Salt #1: Smoke & Fire", food);
        // The third argument is the series id: 5 ties videos 12 and 13 to "Night Skies", while 0
        // below marks videos of a show that stands alone.
        catalogue.video(12, 50, 5, "ful");
        catalogue.video(13, 50, 5, "snk");
        catalogue.video(34, 60, 0, "ful");
        catalogue.video(35, 60, 0, "ful");
        catalogue.video(36, 60, 0, "snk");
        MainViewTest::SetUp();
        // The queued start-up work and the first update are used up here, so what a test sees
        // after its own update comes from its own request.
        runMainQueue();
        runUpdate();
    }
    void TearDown() override
    {
        // The base teardown runs while OVL_HOME is still set and while the catalogue, a member of
        // this class, is still alive.
        MainViewTest::TearDown();
        ::unsetenv("OVL_HOME");
    }
    OVL::Data::Store* store() override { return &catalogue.load(); }
    OVL::Data::Store& data() { return *catalogue.store; }
    // These casts are unchecked. They hold only as long as the scenes made for the player and the
    // show page are the recording ones.
    RecordingPlayerScene& player() { return static_cast<RecordingPlayerScene&>(*view->player); }
    RecordingShowPageScene& showPage() { return static_cast<RecordingShowPageScene&>(*view->showPage()); }

    // Ids of the videos of each group of a play request.
    static std::vector<std::vector<int>> groupIds(const PlayRequest& request)
    {
        // One inner list is made per group, even for a group without videos, so {{12}, {34}} (two
        // groups) can be told from {{12, 34}} (one group of two).
        std::vector<std::vector<int>> ids;
        for (const auto& group : request.groups) {
            ids.emplace_back();
            for (const Video* video : group.videos) ids.back().push_back(video->id);
        }
        return ids;
    }

    TempFolder home;
    CatalogueFixture catalogue;
    sdk::AnalyticsRecorder analytics;
};

TEST_F(MainViewLinks, ASceneLinkGoesHomeAndThenToTheScene)
{
    // The dictionary carries the show as an untyped pointer, so the reader has to cast it back to
    // the same type that was put in.
    view->messageHandler(OVL::viewShowPageMessage, lm::Dictionary().set("show", static_cast<void*>(data().showForId(60))),
                         nullptr);
    ASSERT_EQ(view->history, History({2, 4}));
    transitions.clear();
    // Link type 2 names a scene by its id. The single update below does both moves: the trip home
    // sends out 2 and 4 and brings in 2, with flag 1 for backwards, then "out 2 0" and "in 6 0" go
    // forward. Scene 4 is therefore gone from the history.
    data().setPendingDeepLink(2, 6, "spotlight search");
    runUpdate();
    EXPECT_EQ(view->history, History({2, 6}));
    EXPECT_EQ(transitions, (std::vector<std::string>{"out 2 1", "out 4 1", "in 2 1", "out 2 0", "in 6 0"}));
    EXPECT_TRUE(analytics.calls().empty()) << "scene links are not reported";
}

TEST_F(MainViewLinks, LinksThatFindNothingChangeNothing)
{
    // Starting away from home matters: a link that went home before looking up its target would
    // show as a changed history.
    step("show 3");
    // The type decides what the id means: 0 a show, 1 a series, 2 a scene, 3 a video. Scenes 9 and
    // -1 lie outside the scene ids, 999, 998 and 997 are not in the catalogue, and 7 is a type
    // that no other test here uses.
    for (const auto& [type, id] : {std::pair{2, 9}, std::pair{2, -1}, std::pair{0, 999}, std::pair{1, 998},
                                   std::pair{3, 997}, std::pair{7, 1}}) {
        SCOPED_TRACE("type " + std::to_string(type) + ", id " + std::to_string(id));
        transitions.clear();
        data().setPendingDeepLink(type, id, "push notification");
        runUpdate();
        EXPECT_EQ(view->history, History({2, 3})) << "the viewer stays where they were";
        EXPECT_TRUE(transitions.empty());
    }
    // Type 4 reads its ids from the text instead of the number. None of the three entries names a
    // known video, so there is no group to play and the player must not be opened at all.
    data().setPendingDeepLink(4, 0, "0,x,998", "push notification");
    runUpdate();
    EXPECT_EQ(view->history, History({2, 3}));
    EXPECT_TRUE(player().playRequests.empty());
    EXPECT_TRUE(analytics.calls().empty());
}

TEST_F(MainViewLinks, AShowLinkOpensTheShowPageOverHome)
{
    // Scene 6 has to disappear from the history: the result is {2, 4} and not {2, 6, 4}, since the
    // link goes home first. That is also why the back label reads HOME and not SCHEDULE.
    step("show 6");
    data().setPendingDeepLink(0, 50, "handoff");
    runUpdate();
    EXPECT_EQ(view->history, History({2, 4}));
    EXPECT_EQ(showPage().openedShow, data().showForId(50));
    EXPECT_EQ(showPage().currentShow, data().showForId(50));
    EXPECT_EQ(showPage().currentSeries, nullptr);
    EXPECT_EQ(showPage().backLabel, "HOME") << "the scene it was opened over";
    const auto calls = analytics.calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].name, "Select Show");
    // For a show within a series, "ov.show" carries the series title and "ov.episode" the title of
    // the show itself.
    EXPECT_EQ(calls[0].data.at("ov.show").asString(), "Night Skies");
    EXPECT_EQ(calls[0].data.at("ov.episode").asString(), "Comet Season");
    EXPECT_EQ(calls[0].data.at("ov.season").asString(), std::to_string(data().showForId(50)->seasonNum));
}

TEST_F(MainViewLinks, AShowPageRequestTakesItsBackLabelOrTheCurrentScenesTitle)
{
    step("show 3");
    // The "sceneName" given here wins over the title of scene 3, which is on screen.
    view->messageHandler(OVL::viewShowPageMessage,
                         lm::Dictionary().set("show", static_cast<void*>(data().showForId(60))).set("sceneName", "Search"),
                         nullptr);
    EXPECT_EQ(showPage().backLabel, "Search");
    step("back");
    // Neither a show nor a label is given this time. The page keeps show 60 from the first
    // request, and the label falls back to the title of scene 3, to which the step back returned.
    view->messageHandler(OVL::viewShowPageMessage, lm::Dictionary(), nullptr);
    EXPECT_EQ(view->history, History({2, 3, 4})) << "shown with what it showed before";
    EXPECT_EQ(showPage().backLabel, "FIND A SHOW");
    EXPECT_EQ(showPage().currentShow, data().showForId(60));
    EXPECT_EQ(view->userActivity, nullptr) << "nothing to hand off";
}

TEST_F(MainViewLinks, ASeriesLinkOpensTheSeries)
{
    // Type 1 opens the page on the series alone, so currentShow stays null and no episode is
    // chosen.
    data().setPendingDeepLink(1, 5, "handoff");
    runUpdate();
    EXPECT_EQ(view->history, History({2, 4}));
    EXPECT_EQ(showPage().openedSeries, data().seriesForId(5));
    EXPECT_EQ(showPage().currentShow, nullptr);
    EXPECT_EQ(showPage().currentSeries, data().seriesForId(5));
}

TEST_F(MainViewLinks, AVideoLinkWhileAnotherPlaysClosesThePlayerAndStartsFromHome)
{
    step("show 3");
    // This step makes play request 0, so the one caused by the link is request 1 below.
    step("play");
    data().setPendingDeepLink(3, 34, "push notification");
    runUpdate();
    EXPECT_EQ(player().closeCount, 1);
    EXPECT_TRUE(view->isVideoPlaying());
    EXPECT_EQ(view->history, History({2}));
    ASSERT_EQ(player().playRequests.size(), 2u);
    const PlayRequest& request = player().playRequests[1];
    EXPECT_EQ(request.fromScene, "HOME");
    EXPECT_EQ(request.playlistName, "0");
    ASSERT_FALSE(request.groups.empty());
    // The place of video 34 in the list is left open. Only the video that the start indexes lead
    // to is fixed, so the groups may change as long as playback begins at 34.
    EXPECT_EQ(request.groups[request.startGroup].videos.at(std::size_t(request.startVideo))->id, 34);
    const auto calls = analytics.calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].name, "Play Video");
    EXPECT_EQ(calls[0].data.at("ov.video.id").asString(), "34");
    EXPECT_EQ(calls[0].data.at("ov.category").asString(), "Food");
    EXPECT_EQ(calls[0].data.at("ov.show").asString(), "Harbour Kitchen") << "a standalone show names the series";
    // The source text given with the link is reported with its words capitalised.
    EXPECT_EQ(calls[0].data.at("ov.playlist").asString(), "Push Notification");
}

TEST_F(MainViewLinks, ACollectionLinkPlaysOneGroupPerKnownVideo)
{
    // The entry "x" is skipped without leaving an empty group behind, so video 34 is in group 1
    // and not in group 2.
    data().setPendingDeepLink(4, 0, "12,x,34", "spotlight search");
    runUpdate();
    ASSERT_EQ(player().playRequests.size(), 1u);
    const PlayRequest& request = player().playRequests[0];
    EXPECT_EQ(groupIds(request), (std::vector<std::vector<int>>{{12}, {34}}));
    // Each group carries the show and series of its own video: 12 belongs to show 50 of series 5,
    // and 34 to show 60.
    EXPECT_EQ(request.groups[0].show, data().showForId(50));
    EXPECT_EQ(request.groups[0].series, data().seriesForId(5));
    EXPECT_EQ(request.groups[1].show, data().showForId(60));
    EXPECT_EQ(request.startGroup, 0);
    EXPECT_TRUE(analytics.calls().empty()) << "collections are not reported";
}

TEST_F(MainViewLinks, ACollectionLinkTakesOnlyWholeIdsWithinRange)
{
    // 4294967308 is 2^32 + 12: cut down to an int it would name video 12.
    data().setPendingDeepLink(4, 0, "4294967308, 35 ,34x,-1,,13.0", "spotlight search");
    runUpdate();
    ASSERT_EQ(player().playRequests.size(), 1u);
    // Only " 35 " survives, as blanks around a number are accepted. "34x" and "13.0" start with
    // ids that exist but are not whole numbers to the end, -1 names no video, and the empty entry
    // between two commas is skipped.
    EXPECT_EQ(groupIds(player().playRequests[0]), (std::vector<std::vector<int>>{{35}}));
}

TEST_F(MainViewLinks, ALinkArrivesOnce)
{
    data().setPendingDeepLink(2, 3, "spotlight search");
    runUpdate();
    step("back");
    // The first update used up the link. Were it still pending, this second one would open scene 3
    // again after the step back.
    runUpdate();
    EXPECT_EQ(view->history, History({2}));
}

TEST_F(MainViewLinks, TheShowPagePublishesItsHandOffActivity)
{
    // An episode gives the activity a title of the form "series: show", while a page opened on a
    // series alone uses just the series title.
    Show* show = data().showForId(50);
    view->messageHandler(OVL::viewShowPageMessage, lm::Dictionary().set("show", static_cast<void*>(show)), nullptr);
    ASSERT_NE(view->userActivity, nullptr);
    const ui::UserActivity& activity = *view->userActivity;
    EXPECT_EQ(ui::UserActivity::current(), view->userActivity);
    EXPECT_EQ(activity.title, "Night Skies: Comet Season");
    EXPECT_EQ(activity.webpageURL.value_or(""), show->shareURL());
    EXPECT_TRUE(activity.eligibleForSearch);
    EXPECT_TRUE(activity.eligibleForPublicIndexing);
    // The deep link is the one required key, so the entry for it in userInfo must be there as
    // well, which the next check makes sure of before at() reads it.
    EXPECT_EQ(activity.requiredUserInfoKeys, std::set<std::string>{"kOVLUserActivityUserInfoDeepLink"});
    ASSERT_TRUE(activity.userInfo.count("kOVLUserActivityUserInfoDeepLink"));
    const std::string deepLink = activity.userInfo.at("kOVLUserActivityUserInfoDeepLink").asString();
    EXPECT_NE(deepLink.find("contentType=showID&contentID=50"), std::string::npos) << deepLink;
    std::string error;
    EXPECT_TRUE(ui::UserActivity::readPublished("", &error)) << error;
}

TEST_F(MainViewLinks, PlayingEndsTheActivityAndTheReturnPublishesItAgain)
{
    view->messageHandler(OVL::viewShowPageMessage,
                         lm::Dictionary().set("series", static_cast<void*>(data().seriesForId(5))), nullptr);
    // This copy is kept so that the old activity can still be asked for its state after the view
    // has let go of it.
    const auto first = view->userActivity;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->title, "Night Skies");

    transitions.clear();
    view->messageHandler(OVL::playVideoMessage, lm::Dictionary().set("video", static_cast<void*>(data().videoForId(12))),
                         nullptr);
    EXPECT_FALSE(first->isValid());
    EXPECT_EQ(view->userActivity, nullptr);
    std::string error;
    EXPECT_FALSE(ui::UserActivity::readPublished("", &error)) << "nothing is handed off while the player is up";

    // The player never entered the history, so hiding it brings back scene 4 with the series it
    // showed before. The activity is made anew from that, as the first one is no longer valid.
    view->messageHandler(OVL::hideVideoMessage, lm::Dictionary(), nullptr);
    EXPECT_EQ(transitions, (std::vector<std::string>{"out 4 0", "in 4 1"}));
    ASSERT_NE(view->userActivity, nullptr);
    EXPECT_EQ(view->userActivity->title, "Night Skies");
    EXPECT_TRUE(ui::UserActivity::readPublished("", &error)) << error;
}

TEST_F(MainViewLinks, EveryRoutingCallEndsTheActivity)
{
    // The messages are sent with empty dictionaries, so most have nothing to act on. Even then,
    // and for a message the view does not know, the activity has to end.
    for (const std::string& message : {OVL::showSceneMessage, OVL::previousSceneMessage, OVL::hideVideoMessage,
                                       OVL::playVideoMessage, std::string("UNRELATED_MESSAGE")}) {
        SCOPED_TRACE(message);
        // A fresh activity is needed in each round, because the round before has just ended its
        // own.
        view->messageHandler(OVL::createUserActivityMessage,
                             lm::Dictionary().set("show", static_cast<void*>(data().showForId(60))), nullptr);
        ASSERT_NE(view->userActivity, nullptr);
        view->messageHandler(message, lm::Dictionary(), nullptr);
        EXPECT_EQ(view->userActivity, nullptr);
    }
}

TEST_F(MainViewLinks, TitlesWithSymbolsStillGiveAHandOffLink)
{
    // The title holds '#', ':' and '&', which have a meaning of their own in a URL. A link built
    // from it must still come out as a valid one, or webpageURL would be left empty.
    Show* show = data().showForId(70);
    ASSERT_NE(show, nullptr);
    view->messageHandler(OVL::createUserActivityMessage, lm::Dictionary().set("show", static_cast<void*>(show)),
                         nullptr);
    ASSERT_NE(view->userActivity, nullptr);
    EXPECT_TRUE(view->userActivity->webpageURL.has_value());
    EXPECT_TRUE(view->userActivity->userInfo.count("kOVLUserActivityUserInfoDeepLink"))
        << show->shareURL();
}

TEST_F(MainViewLinks, TheReturnFromPictureInPictureReopensThePlayerAtTheCurrentVideo)
{
    step("show 6");
    // Each id becomes a group of its own, even 12 and 13, which share a show. The current video 34
    // is the third id, so playback starts at group 2, and at video 0 because a group holds just
    // one.
    view->restorePlayback({12, 13, 34, 35, 36}, 34, "Late Night Picks");
    ASSERT_EQ(player().playRequests.size(), 1u);
    const PlayRequest& request = player().playRequests[0];
    EXPECT_EQ(groupIds(request), (std::vector<std::vector<int>>{{12}, {13}, {34}, {35}, {36}}));
    EXPECT_EQ(request.startGroup, 2);
    EXPECT_EQ(request.startVideo, 0);
    EXPECT_EQ(request.playlistName, "Late Night Picks");
    EXPECT_EQ(request.fromScene, "SCHEDULE");
    EXPECT_TRUE(view->isVideoPlaying());
}

TEST_F(MainViewLinks, UnknownEntriesAreLeftOut)
{
    view->restorePlayback({999, 13, 4294967309LL}, 999, "Picks");
    ASSERT_EQ(player().playRequests.size(), 1u);
    EXPECT_EQ(groupIds(player().playRequests[0]), (std::vector<std::vector<int>>{{13}}))
        << "an id beyond 32 bits is no video of the store, whatever its low bits";
    // The current id 999 was left out with the unknown entries, so the start falls back to the
    // first group that remains.
    EXPECT_EQ(player().playRequests[0].startGroup, 0);
}

TEST_F(MainViewLinks, AReturnWithNoKnownEntryOrWhileAVideoPlaysDoesNothing)
{
    view->restorePlayback({998, 999}, 999, "Picks");
    // An empty list is treated like one whose ids are all unknown.
    view->restorePlayback({}, 0, "Picks");
    EXPECT_TRUE(player().playRequests.empty());
    EXPECT_FALSE(view->isVideoPlaying());
    EXPECT_TRUE(view->bug->visible);

    step("play");
    transitions.clear();
    // Both ids are known here, so it is the running video alone that makes the view ignore the
    // return.
    view->restorePlayback({12, 13}, 12, "Picks");
    EXPECT_EQ(player().playRequests.size(), 1u) << "only the first play";
    EXPECT_TRUE(transitions.empty());
}

TEST_F(MainViewLinks, ThePlaybackEnginesRequestReachesTheMainView)
{
    auto source = std::make_shared<ovl::OVLVideoPlaybackManagerDatasource>();
    source->orderedPlaybackEntries = [] {
        return std::vector<ovl::OVLPlaybackEntryRef>{
            ovl::OVLVideoPlaybackEntry::playbackEntry(35, std::nullopt, "Video 35", "Food", std::nullopt),
            ovl::OVLVideoPlaybackEntry::playbackEntry(12, std::nullopt, "Video 12", "Sky & Space", std::nullopt)};
    };
    const auto manager = ovl::OVLVideoPlaybackManager::sharedVideoPlaybackManager();
    manager->setDatasource(source);
    manager->setCollectionTitle("Featured");
    // The entries are supplied by the source's callback, so the reload comes after the source and
    // the title are set.
    manager->reloadData();
    foundation::NotificationCenter::defaultCenter().post(
        ovl::kOVLVideoPlaybackManagerRestoreFromPictureInPictureNotification);
    // The main queue has to run before the player is looked at, and while the source is still in
    // place.
    runMainQueue();
    // The manager is shared by the whole process, so the entries are removed again for the tests
    // that follow. This comes before the assertions because a failing ASSERT leaves the test at
    // once.
    manager->setDatasource(nullptr);
    manager->reloadData();

    ASSERT_EQ(player().playRequests.size(), 1u);
    EXPECT_EQ(groupIds(player().playRequests[0]), (std::vector<std::vector<int>>{{35}, {12}}));
    EXPECT_EQ(player().playRequests[0].playlistName, "Featured");
}

}  // namespace
