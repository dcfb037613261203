#pragma once

#include <functional>
#include <memory>
#include <string>

#include "lmcode/source/object.h"
#include "lmcode/source/point.h"
#include "lmcode/source/thread_center.h"

namespace lm {
class Camera2D;
class RectShape;
}  // namespace lm

namespace OVL {

class MainView;
namespace Intro {
class Scene;
}

// Where the latest touch went down; with the flags of touch_flags.h, written
// only by the root object.
extern lm::Point touchStartPosition;

// The root of the tablet's scene graph: paints the background, shows the
// loading scene, checks the network, runs the file installer and then the
// data loader on the framework's workers, and when the data is ready builds
// the main view and cross-fades to it from the loading scene, which is
// deleted once the fade has ended. It also keeps the touch flags.
class App : public lm::Object {
public:
    // The two start-up workers; the package's installer and the process-wide
    // store's loader unless a test sets others before the root is made.
    struct Workers {
        std::function<lm::ThreadCenter::Worker*()> makeFileMover;
        std::function<lm::ThreadCenter::Worker*()> makeLoader;
    };
    static Workers& workers();
    static Workers standardWorkers();

    App();
    ~App() override;
    // The root object while there is one.
    static App* current();

    void update() override;
    void eventHandler(lm::Event& event) override;
    void messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object* sender) override;

    // Makes the loading scene when there is none, then starts the file
    // installer when online, or shows the no-internet picture. While the
    // probe has no answer yet it does neither, and the next frame asks again.
    void tryStart();
    // The probe's last answer (cached: it never waits for the network).
    bool isOnline() const;
    void showMainView();

    // Whether the main view is shown and the loading scene is gone.
    bool hasStarted() const { return mainView != nullptr && intro == nullptr; }

    const std::string startAppMessage = "START_APP_MESSAGE";
    const std::string removeIntroMessage = "REMOVE_INTRO_MESSAGE";
    lm::RectShape* background = nullptr;
    Intro::Scene* intro = nullptr;
    MainView* mainView = nullptr;
    float lastMemoryReport = 0;
    float memoryReportInterval = 1.0f;
    lm::RectShape* gridReference = nullptr;
    int touchBeganTime = 0;

private:
    void reportDiagnostics();

    std::unique_ptr<lm::Camera2D> camera_;
    // Set while the chain waits for the probe's first answer.
    bool awaitingProbe_ = false;
    // The loading scene's fade has ended: it goes at the next update.
    bool introFinished_ = false;
};

}  // namespace OVL
