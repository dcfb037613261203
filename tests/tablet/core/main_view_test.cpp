/*
 * Checks how the main view moves between its scenes, opens and closes the player, and takes
 * requests sent as messages. Steps such as "show 3", "back", "play", "hide" and "home" drive the
 * view, and the fixture logs the transitions and the announced scene changes. The last entry of
 * the history is the scene on screen or, during playback, the one the player returns to, as the
 * player itself is not entered. Broadcast requests take effect only at the next update, while a
 * direct call of messageHandler acts at once.
 */
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lmcode/source/text_box.h"
#include "tests/tablet/core/main_view_fixture.h"

namespace {

using History = std::vector<int>;
using Log = std::vector<std::string>;

TEST_F(MainViewTest, StartsOnTheHomeSceneWithTheLogoDisabled)
{
    EXPECT_EQ(view->history, History({2}));
    EXPECT_FALSE(view->bug->enabled);
    for (int id = 0; id < OVL::kSceneCount; ++id) {
        EXPECT_EQ(scene(id)->visible, id == 2) << "scene " << id;
        EXPECT_EQ(scene(id)->getParent(), view->container);
        // The child index equals the scene id, so the order of the children must not change when
        // scenes are shown.
        EXPECT_EQ(view->container->getChild(id), scene(id)) << "the scenes lie in id order";
    }
    EXPECT_EQ(view->getChild(0), view->container);
    EXPECT_EQ(view->getChild(1), view->bug) << "the logo is drawn over the scenes";
    EXPECT_EQ(view->player, scene(8));
    EXPECT_EQ(view->showPage(), scene(4));
    EXPECT_EQ(scene(3)->sceneTitle(), "FIND A SHOW");
    EXPECT_EQ(scene(8)->sceneTitle(), "PLAYER");

    runUpdate();
    EXPECT_EQ(changes, History({2}));
    EXPECT_TRUE(controller().isPaused()) << "the frame loop starts after the frame's work";
    runMainQueue();
    EXPECT_FALSE(controller().isPaused());
}

TEST_F(MainViewTest, TheScenesAreMadeInTheirOrderEachWithItsLogLine)
{
    std::vector<int> made;
    // Scenes 4 and 8 get no counting maker, so they do not turn up in `made`, though their lines
    // are still expected in the log.
    for (int id : {0, 1, 2, 3, 5, 6, 7}) {
        OVL::MainView::registerSceneMaker(id, [&made, id] {
            made.push_back(id);
            return new OVL::NamedScene(OVL::MainView::sceneDefaultTitle(id));
        });
    }
    OVL::MainView second;
    ::testing::internal::CaptureStdout();
    second.setup();
    const std::string printed = ::testing::internal::GetCapturedStdout();
    // The scenes are not made in id order: home comes first and scene 0 near the end. Read side by
    // side with the names below, the line "Live Layer" belongs to scene 0.
    EXPECT_EQ(made, (std::vector<int>{2, 1, 3, 5, 6, 0, 7}));
    // The lines "<name>: <milliseconds>", in the order printed.
    std::vector<std::string> names;
    std::istringstream lines(printed);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t colon = line.find(": ");
        const std::string rest = colon == std::string::npos ? "" : line.substr(colon + 2);
        // The times differ from run to run, so a line counts when only digits follow its first ":
        // ". "Home: 12" gives "Home", while a line with other text after the colon is passed over.
        if (!rest.empty() && rest.find_first_not_of("0123456789") == std::string::npos) names.push_back(line.substr(0, colon));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Home", "Featured", "Find a Show", "Show Page", "Channel Finder",
                                               "Schedule", "Live Layer", "Settings", "Video Player",
                                               "Total App startup"}));
}

TEST_F(MainViewTest, TheLogoSitsThreePointsInsideTheBottomRightCorner)
{
    const lm::Rect frame = view->bug->getFrame();
    // On a screen of 1024 × 768 points the right edge lies at 1021 and the bottom edge at 765.
    EXPECT_FLOAT_EQ(frame.x + frame.width, 1024.0f - 3.0f);
    EXPECT_FLOAT_EQ(frame.y + frame.height, 768.0f - 3.0f);
    EXPECT_GT(frame.width, 2.0f * 13.0f) << "the logo and its padding";
}

struct RoutingCase {
    // Used as the test's name, so it must be unique and made of letters, digits and underscores.
    const char* name;
    std::vector<std::string> before;  // steps taken first, not logged
    std::vector<std::string> steps;
    Log transitions;
    History history;
    // The state after the last step, as is videoPlaying.
    bool logoEnabled;
    bool videoPlaying;
};

// A transition reads "out" or "in", the scene id, then 0 for forward or 1 for backward. Going home
// sends out each scene of the history, oldest first and home included: from {2, 3, 4} come "out 2
// 1", "out 3 1", "out 4 1", then "in 2 1". Scene 0 is entered with the backward flag although the
// history grows. Asking for the scene under a playing video ends the video and enters the scene a
// second time, giving {2, 3, 3}. Stepping back to home leaves the logo enabled, whereas showing
// home disables it.
const RoutingCase kRouting[] = {
    {"ForwardThenBack", {}, {"show 3", "show 4", "back"},
     {"out 2 0", "in 3 0", "out 3 0", "in 4 0", "out 4 1", "in 3 1"}, {2, 3}, true, false},
    {"HomeEmptiesTheHistory", {"show 3", "show 4"}, {"show 2"},
     {"out 2 1", "out 3 1", "out 4 1", "in 2 1"}, {2}, false, false},
    {"CreateYourChannelZoomsBack", {"show 3"}, {"show 0"}, {"out 3 1", "in 0 1"}, {2, 3, 0}, true, false},
    {"TheSceneOnScreenAgainDoesNothing", {"show 3"}, {"show 3"}, {}, {2, 3}, true, false},
    {"TheSceneOnScreenAgainEndsTheVideo", {"show 3", "play"}, {"show 3"}, {"out 3 0", "in 3 0"}, {2, 3, 3}, true,
     false},
    {"BackFromHomeAloneDoesNothing", {}, {"back"}, {}, {2}, false, false},
    {"BackLeavesTheLogoAsItWas", {"show 3"}, {"back"}, {"out 3 1", "in 2 1"}, {2}, true, false},
    {"RepeatedScenesAreRetraced", {"show 3", "show 6", "show 3"}, {"back", "back"},
     {"out 3 1", "in 6 1", "out 6 1", "in 3 1"}, {2, 3}, true, false},
    {"PlayKeepsTheSceneLast", {"show 4"}, {"play"}, {"out 4 0"}, {2, 4}, true, true},
    {"HideBringsTheSceneBack", {"show 4", "play"}, {"hide"}, {"in 4 1"}, {2, 4}, true, false},
    {"HideWithoutAVideoDoesNothing", {"show 4"}, {"hide"}, {}, {2, 4}, true, false},
    {"HomeClosesThePlayer", {"show 3", "play"}, {"home"}, {"out 2 1", "out 3 1", "in 2 1"}, {2}, false, false},
    {"UnknownScenesAreIgnored", {"show 3"}, {"show 9", "show -1"}, {}, {2, 3}, true, false},
};

class MainViewRouting : public MainViewTest, public ::testing::WithParamInterface<RoutingCase> {};

TEST_P(MainViewRouting, HistoryTransitionsAndLogo)
{
    const RoutingCase& c = GetParam();
    for (const std::string& text : c.before) step(text);
    // The opening steps log transitions too, so these are dropped before the steps under test run.
    transitions.clear();
    for (const std::string& text : c.steps) step(text);
    EXPECT_EQ(transitions, c.transitions);
    EXPECT_EQ(view->history, c.history);
    EXPECT_EQ(view->bug->enabled, c.logoEnabled);
    EXPECT_EQ(view->isVideoPlaying(), c.videoPlaying);
}

INSTANTIATE_TEST_SUITE_P(Steps, MainViewRouting, ::testing::ValuesIn(kRouting),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(MainViewTest, EveryChangeIsAnnounced)
{
    // The start on home is announced by this first update and must be cleared away, or a leading 2
    // would appear in the list.
    runUpdate();
    changes.clear();
    step("show 3");
    step("show 3");
    step("show 6");
    step("back");
    step("show 2");
    runUpdate();
    EXPECT_EQ(changes, History({3, 6, 3, 2})) << "the scene already on screen is no change";
}

TEST_F(MainViewTest, PlayAndHideToggleTheFrameLoopOneFrameLater)
{
    // The frame loop is started by the main queue after set-up, so the test first brings it to the
    // running state.
    runMainQueue();
    ASSERT_FALSE(controller().isPaused());
    step("play");
    EXPECT_FALSE(controller().isPaused()) << "the frame goes on";
    // Pausing is queued by the play step and not done within it. The same holds for the restart
    // after "hide".
    runMainQueue();
    EXPECT_TRUE(controller().isPaused());
    step("hide");
    EXPECT_TRUE(controller().isPaused());
    runMainQueue();
    EXPECT_FALSE(controller().isPaused());
}

TEST_F(MainViewTest, ThePlayerGetsTheListTheNameAndTheSceneItCameFrom)
{
    step("show 6");
    // Empty groups are enough, as the recording player only stores what it gets. The start values
    // 2 and 1 are passed on as given, though group 2 holds no video 1.
    const std::vector<OVL::Data::PlaylistGroup> groups(3);
    view->playPlaylist(groups, "Late Night Picks", 2, 1);
    const auto* player = scene<RecordingPlayerScene>(8);
    ASSERT_EQ(player->playRequests.size(), 1u);
    const PlayRequest& request = player->playRequests[0];
    EXPECT_EQ(request.groups.size(), 3u);
    EXPECT_EQ(request.playlistName, "Late Night Picks");
    EXPECT_EQ(request.fromScene, "SCHEDULE");
    EXPECT_EQ(request.startGroup, 2);
    EXPECT_EQ(request.startVideo, 1);
    EXPECT_EQ(player->closeCount, 0);
    step("home");
    EXPECT_EQ(player->closeCount, 1);
}

TEST_F(MainViewTest, APlayRequestTakesItsOptionsAndDeletesAHandedOverList)
{
    step("show 3");
    // With "delete_playlist" set, ownership of this list passes to the receiver of the message, so
    // the pointer must not be used after the update below.
    auto* groups = new std::vector<OVL::Data::PlaylistGroup>(4);
    lm::MessageCenter::broadcastMessage(
        OVL::playVideoMessage, nullptr,
        lm::Dictionary().set("playlist", static_cast<void*>(groups)).set("group", 2).set("delete_playlist", 1));
    runUpdate();
    const auto* player = scene<RecordingPlayerScene>(8);
    ASSERT_EQ(player->playRequests.size(), 1u);
    EXPECT_EQ(player->playRequests[0].groups.size(), 4u) << "the player plays a copy";
    // A request that gives no name is played under "0", and one that gives no start video begins
    // at 0.
    EXPECT_EQ(player->playRequests[0].playlistName, "0");
    EXPECT_EQ(player->playRequests[0].startGroup, 2);
    EXPECT_EQ(player->playRequests[0].startVideo, 0);
    EXPECT_EQ(player->playRequests[0].fromScene, "FIND A SHOW");
}

// Under AddressSanitizer a list dropped with the request shows as a leak.
TEST_F(MainViewTest, APlayRequestWhilePlayingIsDroppedWithItsList)
{
    step("play");
    auto* groups = new std::vector<OVL::Data::PlaylistGroup>(2);
    // The view refuses this request because a video is playing, but it has still been handed the
    // list and must delete it.
    view->messageHandler(OVL::playVideoMessage,
                         lm::Dictionary().set("playlist", static_cast<void*>(groups)).set("delete_playlist", 1),
                         nullptr);
    // A null video must be turned away as well. The one request counted below is from the "play"
    // step.
    view->messageHandler(OVL::playVideoMessage, lm::Dictionary().set("video", static_cast<void*>(nullptr)), nullptr);
    EXPECT_EQ(scene<RecordingPlayerScene>(8)->playRequests.size(), 1u);
}

TEST_F(MainViewTest, APlayRequestWithoutListOrVideoChangesNothing)
{
    step("show 3");
    transitions.clear();
    // With neither a list nor a video there is nothing to open, so scene 3 must not be sent out
    // first.
    view->messageHandler(OVL::playVideoMessage, lm::Dictionary(), nullptr);
    EXPECT_FALSE(view->isVideoPlaying());
    EXPECT_TRUE(transitions.empty());
    EXPECT_TRUE(scene<RecordingPlayerScene>(8)->playRequests.empty());
}

TEST_F(MainViewTest, ASceneRequestWithoutASceneIsIgnored)
{
    step("show 3");
    // Both requests wait for the same update. The first names no scene, and this must not be read
    // as scene 0, which exists and would appear in the history between 3 and 6.
    lm::MessageCenter::broadcastMessage(OVL::showSceneMessage, nullptr, lm::Dictionary());
    lm::MessageCenter::broadcastMessage(OVL::showSceneMessage, nullptr, lm::Dictionary().set("scene", 6));
    runUpdate();
    EXPECT_EQ(view->history, History({2, 3, 6})) << "the next request is still taken";
}

}  // namespace
