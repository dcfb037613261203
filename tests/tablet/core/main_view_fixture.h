#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "lmcode/source/message_center.h"
#include "tablet/core/bug.h"
#include "tablet/core/globals.h"
#include "tablet/core/main_view.h"
#include "tablet/core/named_scene.h"
#include "tablet/core/player_scene.h"
#include "tablet/core/show_page_scene.h"
#include "tablet_scene_fixture.h"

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
            [this] { return new LoggingScene<OVL::ShowPageScene>(OVL::kShowPageScene, &transitions); });
        OVL::MainView::registerPlayerMaker(
            [this] { return new LoggingScene<OVL::PlayerScene>(OVL::kPlayerScene, &transitions); });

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
