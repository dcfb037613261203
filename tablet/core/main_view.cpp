/*
 * Builds the scenes, the container that holds them and the channel logo, and keeps process-wide
 * state beside them: the handed-over GL controller, the registered makers and the shared view. The
 * view reads the controller in its constructor and the makers in setup, so each must be set before
 * then to take effect. Scene ids index scenes and kSceneNames alike; history holds ids too, its
 * last entry being the current scene.
 */
#include "tablet/core/main_view.h"

#include <cstdio>

#include "lmcode/source/elapsed_time.h"
#include "lmcode/source/lumora_code_view_controller.h"
#include "lmcode/source/message_center.h"
#include "services/playback/video_playback_manager.h"
#include "platform/foundation/dispatch_queue.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/user_activity.h"
#include "tablet/core/bug.h"
#include "tablet/data/globals.h"
#include "tablet/core/player_scene.h"
#include "tablet/core/show_page_scene.h"
#include "tablet/data/store.h"

namespace OVL {

namespace {

struct SceneNames {
    const char* logName;
    const char* title;
};

// Indexed by scene id; logName labels the startup timings, and title names the NamedScene used
// when no maker is registered.
constexpr std::array<SceneNames, kSceneCount> kSceneNames{{
    {"Live Layer", "Create Your Channel"},
    {"Featured", "Watch our videos"},
    {"Home", "Home"},
    {"Find a Show", "Find a Show"},
    {"Show Page", "Show page"},
    {"Channel Finder", "Provider finder"},
    {"Schedule", "Schedule"},
    {"Settings", "Settings"},
    {"Video Player", "Player"},
}};

// The order in which the scenes are made.
constexpr std::array<int, kSceneCount> kMakingOrder{2, 1, 3, 4, 5, 6, 0, 7, 8};

struct Makers {
    std::array<MainView::SceneMaker, kSceneCount> scenes;
    MainView::ShowPageMaker showPage;
    MainView::PlayerMaker player;
};

Makers& makers()
{
    static Makers registered;
    return registered;
}

// Returns a reference to the pointer itself, so that callers can assign through it as well as read
// it.
lumoraCodeViewController*& handedOverController()
{
    static lumoraCodeViewController* controller = nullptr;
    return controller;
}

MainView*& sharedView()
{
    static MainView* view = nullptr;
    return view;
}

bool isSceneId(int id)
{
    return id >= 0 && id < kSceneCount;
}

}  // namespace

MainView* MainView::instance()
{
    if (sharedView() == nullptr) sharedView() = new MainView();
    return sharedView();
}

void MainView::resetInstance()
{
    delete sharedView();
    sharedView() = nullptr;
}

void MainView::setGLController(lumoraCodeViewController* controller)
{
    handedOverController() = controller;
}

lumoraCodeViewController* MainView::handedOverGLController() { return handedOverController(); }

void MainView::registerSceneMaker(int id, SceneMaker maker)
{
    // These two have makers of their own, because the view also keeps typed pointers to them. An
    // id out of range would index past the array.
    if (id == kShowPageScene || id == kPlayerScene || !isSceneId(id)) {
        std::printf("MainView: no plain scene maker for scene %d\n", id);
        return;
    }
    makers().scenes[std::size_t(id)] = std::move(maker);
}

void MainView::registerShowPageMaker(ShowPageMaker maker)
{
    makers().showPage = std::move(maker);
}

void MainView::registerPlayerMaker(PlayerMaker maker)
{
    makers().player = std::move(maker);
}

void MainView::resetSceneMakers()
{
    makers() = Makers();
}

std::string MainView::sceneLogName(int id)
{
    return isSceneId(id) ? kSceneNames[std::size_t(id)].logName : "";
}

std::string MainView::sceneDefaultTitle(int id)
{
    return isSceneId(id) ? kSceneNames[std::size_t(id)].title : "";
}

MainView::MainView(Data::Store* store)
    : glController(handedOverController()), store_(store != nullptr ? store : &Data::Store::instance())
{
}

MainView::~MainView()
{
    endUserActivity();
    // Clears the shared pointer when this is the shared view, so that instance() makes a new one
    // instead of returning a deleted view. A view built directly leaves it alone.
    if (sharedView() == this) sharedView() = nullptr;
}

void MainView::setup()
{
    // Added before the logo, so that the logo stays above the scenes put into the container later.
    container = addChild(new lm::Object());
    bug = addChild(new Bug());
    bug->position = lm::Point(float(screenWidth) - bug->getWidth() - 3.0f,
                              float(screenHeight) - bug->getHeight() - 3.0f, 0.0f);

    // Comes before the subscriptions and showScene, so that neither a message nor that call meets
    // an empty scenes array.
    makeScenes();

    for (const std::string* name :
         {&showSceneMessage, &previousSceneMessage, &playVideoMessage, &hideVideoMessage, &viewShowPageMessage}) {
        lm::MessageCenter::addSubscriber(*name, this);
    }
    showScene(kHomeScene);

    restoreObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
        ovl::kOVLVideoPlaybackManagerRestoreFromPictureInPictureNotification, nullptr,
        [this](const foundation::Notification&) { restoreFromPictureInPicture(); }, &foundation::DispatchQueue::main());
}

Scene* MainView::makeScene(int id)
{
    const Makers& registered = makers();
    if (id == kShowPageScene) {
        showPage_ = registered.showPage ? registered.showPage() : new ShowPageScene();
        return showPage_;
    }
    if (id == kPlayerScene) {
        player = registered.player ? registered.player() : new PlayerScene();
        return player;
    }
    const SceneMaker& maker = registered.scenes[std::size_t(id)];
    return maker ? maker() : new NamedScene(sceneDefaultTitle(id));
}

void MainView::makeScenes()
{
    const int started = lm::getElapsedTimeMillis();
    int noted = started;
    for (int id : kMakingOrder) {
        scenes[std::size_t(id)] = makeScene(id);
        // Each figure is the time since the previous reading: readings of 100, 130 and 150 print
        // 30 and 20.
        const int now = lm::getElapsedTimeMillis();
        std::printf("%s: %d\n", kSceneNames[std::size_t(id)].logName, now - noted);
        noted = now;
    }
    // A second pass in id order, so the container's children follow the ids and not kMakingOrder;
    // each scene is transitioned out before it is attached.
    for (Scene* scene : scenes) {
        scene->transitionOut(2);
        container->addChild(scene);
    }
    std::printf("Total App startup: %d\n", lm::getElapsedTimeMillis() - started);
}

void MainView::startFrameLoopLater()
{
    // The block copies this pointer and does not capture the view, which may be gone when it runs;
    // the controller must still exist then.
    lumoraCodeViewController* controller = glController;
    if (controller == nullptr) return;
    foundation::MainQueue::async([controller] { controller->startAnimation(); });
}

void MainView::stopFrameLoopLater()
{
    lumoraCodeViewController* controller = glController;
    if (controller == nullptr) return;
    foundation::MainQueue::async([controller] { controller->stopAnimation(); });
}

void MainView::eventHandler(lm::Event&) {}

// Null while history is empty, so a caller that may run before the first scene is shown must
// check.
Scene* MainView::currentScene() const
{
    return history.empty() ? nullptr : scenes[std::size_t(history.back())];
}

void MainView::postSceneChanged(int id)
{
    lm::MessageCenter::broadcastMessage(sceneChangedMessage, this, lm::Dictionary().set("scene", id));
}

}  // namespace OVL
