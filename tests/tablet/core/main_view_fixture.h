#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "lmcode/source/message_center.h"
#include "tablet/core/bug.h"
#include "tablet/data/globals.h"
#include "tablet/core/main_view.h"
#include "tablet/core/named_scene.h"
#include "tablet/core/player_scene.h"
#include "tablet/core/show_page_scene.h"
#include "tests/tablet/core/tablet_scene_fixture.h"

// A scene of the main view that notes each transition as "in 3 0" (way, id,
// direction) in a log the test reads.
template <typename Base>
class LoggingScene : public Base {
public:
    template <typename... Args>
    LoggingScene(int sceneId, std::vector<std::string>* sharedLog, Args&&... args)
        : Base(std::forward<Args>(args)...), id(sceneId), log(sharedLog)
    {
    }
    void transitionIn(int direction) override
    {
        note("in", direction);
        Base::transitionIn(direction);
    }
    void transitionOut(int direction) override
    {
        note("out", direction);
        Base::transitionOut(direction);
    }

    int id;
    std::vector<std::string>* log;

private:
    void note(const char* way, int direction)
    {
        log->push_back(std::string(way) + " " + std::to_string(id) + " " + std::to_string(direction));
    }
};

// One request to play, as the main view handed it to the player scene.
struct PlayRequest {
    std::vector<OVL::Data::PlaylistGroup> groups;
    std::string playlistName;
    std::string fromScene;
    int startGroup = 0;
    int startVideo = 0;
};

// The player scene of the tests: it keeps each request it is given and
// counts the closes.
class RecordingPlayerScene : public LoggingScene<OVL::PlayerScene> {
public:
    using LoggingScene::LoggingScene;
    void play(const std::vector<OVL::Data::PlaylistGroup>& groups, const std::string& playlistName,
              const std::string& fromScene, int startGroup, int startVideo) override
    {
        playRequests.push_back(PlayRequest{groups, playlistName, fromScene, startGroup, startVideo});
    }
    void close() override { ++closeCount; }

    std::vector<PlayRequest> playRequests;
    int closeCount = 0;
};

// The show page of the tests: it keeps what it was last given.
class RecordingShowPageScene : public LoggingScene<OVL::ShowPageScene> {
public:
    using LoggingScene::LoggingScene;
    void openShow(Show* show) override { openedShow = show; }
    void openSeries(Series* series) override { openedSeries = series; }
    void setBackLabel(const std::string& label) override { backLabel = label; }

    Show* openedShow = nullptr;
    Series* openedSeries = nullptr;
    std::string backLabel;
};

// A main view set up under the test root with logging scenes, the test GL
// controller, and a listener of "OVL_SCENE_CHANGED_MESSAGE".
class MainViewTest : public TabletSceneTest {
protected:
    void SetUp() override
    {
        TabletSceneTest::SetUp();
        for (int id : {0, 1, 2, 3, 5, 6, 7}) {
            OVL::MainView::registerSceneMaker(id, [this, id] {
                return new LoggingScene<OVL::NamedScene>(id, &transitions, OVL::MainView::sceneDefaultTitle(id));
            });
        }
        OVL::MainView::registerShowPageMaker(
            [this] { return new RecordingShowPageScene(OVL::kShowPageScene, &transitions); });
        OVL::MainView::registerPlayerMaker(
            [this] { return new RecordingPlayerScene(OVL::kPlayerScene, &transitions); });

        listener = root->addChild(new lmtest::Probe("listener"));
        listener->onMessage = [this](const std::string&, const lm::Dictionary& dictionary, lm::Object* sender) {
            changes.push_back(dictionary.getInt("scene"));
            EXPECT_EQ(sender, view);
        };
        lm::MessageCenter::addSubscriber(OVL::sceneChangedMessage, listener);

        controller().stopAnimation();
        OVL::MainView::setGLController(&controller());
        view = root->addChild(new OVL::MainView(store()));
        view->setup();
    }
    void TearDown() override
    {
        OVL::MainView::setGLController(nullptr);
        OVL::MainView::resetSceneMakers();
        TabletSceneTest::TearDown();
    }
    virtual OVL::Data::Store* store() { return nullptr; }

    static lumoraCodeViewController& controller() { return testGLController(); }

    // Runs a routing step: "show N", "back", "home", "play", "hide".
    void step(const std::string& text)
    {
        if (text.rfind("show ", 0) == 0) {
            view->showScene(std::stoi(text.substr(5)));
        } else if (text == "back") {
            view->showPreviousScene();
        } else if (text == "home") {
            view->goHome();
        } else if (text == "play") {
            view->playPlaylist({}, "list", 0, 0);
        } else if (text == "hide") {
            view->hideVideo();
        } else {
            ADD_FAILURE() << "no such step: " << text;
        }
    }

    // The scenes in the order of their ids, as the view keeps them.
    template <typename T = OVL::Scene>
    T* scene(int id) const
    {
        return static_cast<T*>(view->scenes[std::size_t(id)]);
    }

    OVL::MainView* view = nullptr;
    lmtest::Probe* listener = nullptr;
    std::vector<std::string> transitions;
    std::vector<int> changes;
};
