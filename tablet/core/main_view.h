#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lmcode/source/object.h"
#include "lmcode/source/point.h"
#include "platform/foundation/notification_center.h"
#include "tablet/data/records.h"

class lumoraCodeViewController;

namespace ui {
class UserActivity;
}

namespace OVL {

namespace Data {
class Store;
}

class Bug;
class PlayerScene;
class Scene;
class ShowPageScene;

// Scene ids, as every routing message and deep link names them.
enum SceneId {
    kCreateYourChannelScene = 0,
    kFeaturedScene = 1,
    kHomeScene = 2,
    kFindAShowScene = 3,
    kShowPageScene = 4,
    kChannelFinderScene = 5,
    kScheduleScene = 6,
    kSettingsScene = 7,
    kPlayerScene = 8,
    kSceneCount = 9,
};

// The one object that switches the tablet interface between its nine scenes.
// It makes every scene once (through the makers registered for their ids, a
// named empty scene otherwise), keeps them all in its container (hidden but
// the one on screen), keeps the history of scenes shown since the last visit
// home, lays the channel logo over them, starts and ends playback in the
// player scene and pauses the frame loop while the player covers the stage.
// Scenes never switch themselves: they send it one of the routing messages.
class MainView : public lm::Object {
public:
    using SceneMaker = std::function<Scene*()>;
    using ShowPageMaker = std::function<ShowPageScene*()>;
    using PlayerMaker = std::function<PlayerScene*()>;

    // Made on first use and kept for the process.
    static MainView* instance();
    // Deletes the shared main view (tests).
    static void resetInstance();

    // What the tablet delegate hands over when it makes its GL view
    // controller; a main view takes the one set when it is made.
    static void setGLController(lumoraCodeViewController* controller);
    static lumoraCodeViewController* handedOverGLController();

    // Makers of the scenes of later units, by id (the show page and the
    // player have makers of their own kind). Registered before setup.
    static void registerSceneMaker(int id, SceneMaker maker);
    static void registerShowPageMaker(ShowPageMaker maker);
    static void registerPlayerMaker(PlayerMaker maker);
    // Back to the named empty scenes (tests).
    static void resetSceneMakers();

    // The log name of a scene id, and the title its named empty scene shows.
    static std::string sceneLogName(int id);
    static std::string sceneDefaultTitle(int id);

    // A main view over the store given (the process-wide one by default).
    explicit MainView(Data::Store* store = nullptr);
    ~MainView() override;

    // Builds the logo button, the container and the scenes and shows home.
    void setup();

    void update() override;
    void eventHandler(lm::Event& event) override;
    void messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object* sender) override;

    void showScene(int id);
    void showPreviousScene();
    void goHome();
    void playPlaylist(const std::vector<Data::PlaylistGroup>& groups, const std::string& name, int startGroup,
                      int startVideo);
    void playVideo(Video* video);
    // Whether a video was playing.
    bool hideVideo();
    bool isVideoPlaying() const { return videoPlaying; }
    void postSceneChanged(int id);

    // Publishes the hand-off activity of a show page; nothing when either is missing.
    void createUserActivity(const std::string* title, const std::string* address);
    // Reopens the player with the shared playback engine's list when its
    // picture in picture asks to restore it.
    void restoreFromPictureInPicture();
    // The player with the known videos of these ids, from the current one
    // (0: none); nothing when no id is known or a video is playing.
    void restorePlayback(const std::vector<std::int64_t>& videoIds, std::int64_t currentId,
                         const std::string& collectionTitle);

    // The scene on screen: the last entry of the history.
    Scene* currentScene() const;
    ShowPageScene* showPage() const { return showPage_; }

    lm::Point accelerometerOffset;
    bool accelerometerChanged = false;
    bool videoPlaying = false;
    PlayerScene* player = nullptr;
    std::array<Scene*, kSceneCount> scenes{};
    std::vector<int> history;
    lm::Object* container = nullptr;
    Bug* bug = nullptr;
    lumoraCodeViewController* glController = nullptr;
    std::shared_ptr<ui::UserActivity> userActivity;

private:
    void makeScenes();
    Scene* makeScene(int id);
    // On the main queue, after the current frame's work.
    void startFrameLoopLater();
    void stopFrameLoopLater();
    void endUserActivity();
    // The show page's activity from its current show or series.
    void publishShowPageActivity();
    // The routing message of the pending deep link, when there is one.
    void followPendingDeepLink();

    Data::Store* store_;
    ShowPageScene* showPage_ = nullptr;
    foundation::NotificationToken restoreObserver_;
};

}  // namespace OVL
