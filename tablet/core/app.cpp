/*
 * Forms the root of the scene: it starts the app, tracks the touch state and prints diagnostics.
 * Start-up is a chain in which each step waits for the one before. tryStart shows the intro and
 * checks the network, a file mover and then a data loader run through ThreadCenter, and their
 * finished messages bring messageHandler to showMainView. The intro goes last, marked by
 * removeIntroMessage and deleted in update.
 */
#include "tablet/core/app.h"

#include <cstdlib>
#include <ctime>
#include <iostream>
#include <string>

#include "tablet/data/file_mover.h"
#include "lmcode/source/camera.h"
#include "lmcode/source/elapsed_time.h"
#include "lmcode/source/event.h"
#include "lmcode/source/image.h"
#include "lmcode/source/message_center.h"
#include "lmcode/source/rect_shape.h"
#include "lmcode/source/texture.h"
#include "lmcode/source/window.h"
#include "tablet/data/data_loader.h"
#include "tablet/data/globals.h"
#include "tablet/core/intro_scene.h"
#include "tablet/core/main_view.h"
#include "tablet/core/package_folder.h"
#include "tablet/core/reachability.h"
#include "tablet/core/touch_flags.h"

namespace OVL {

lm::Point touchStartPosition;

namespace {
App* currentApp = nullptr;
}  // namespace

App* App::current() { return currentApp; }

App::Workers App::standardWorkers()
{
    return {[]() -> lm::ThreadCenter::Worker* { return new FileMover(packageFolder(), lm::getDocumentsDirectory()); },
            []() -> lm::ThreadCenter::Worker* { return new Data::Loader(); }};
}

App::Workers& App::workers()
{
    // Made on the first call and returned by reference, so assigning to workers() replaces the
    // factories for later jobs.
    static Workers current = standardWorkers();
    return current;
}

App::App() : lm::Object("App")
{
    currentApp = this;
    camera_ = std::make_unique<lm::Camera2D>(darkGrey);
    addModifier(camera_.get());

    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::srand(unsigned(local.tm_sec));

    background = addChild(
        new lm::RectShape("images/1_Global/BGgradient_black.jpg", 0, lm::LM_TEX_FIT_NONE, lm::LM_ALIGN_TOP_LEFT));
    if (showGridReference) {
        gridReference = addChild(new lm::RectShape("images/1_Global/_GridReference.png", 0, lm::LM_TEX_FIT_NONE,
                                                   lm::LM_ALIGN_TOP_LEFT));
        gridReference->visible = false;
    }
    tryStart();
    lm::MessageCenter::addSubscriber(startAppMessage, this);
    addEvent(lm::LM_TOUCH_BEGAN_EVERYWHERE_EVENT, this);
    addEvent(lm::LM_TOUCH_MOVED_EVERYWHERE_EVENT, this);
    addEvent(lm::LM_TOUCH_ENDED_EVERYWHERE_EVENT, this);
}

App::~App()
{
    // A newer App may have taken the pointer since, so it is cleared only if it still refers to
    // this one.
    if (currentApp == this) currentApp = nullptr;
    // The main view is the process's (MainView::instance) and outlives the
    // root; the other children go while their camera still exists.
    if (mainView) removeChild(mainView, false);
    // The unique_ptr owns the camera, so the modifier is detached here without being deleted.
    removeModifier(camera_.get(), false);
    removeAllChildren(true);
}

bool App::isOnline() const { return InternetReachability::shared()->isReachable(); }

void App::tryStart()
{
    // Retries come through here too, so the intro is created only when there is none. It is added
    // after the grid, which is then moved back to the front.
    if (!intro) {
        intro = addChild(new Intro::Scene());
        if (gridReference) moveChildToFront(gridReference);
    }
    const auto status = InternetReachability::shared()->currentStatus();
    // While the status is unknown neither mode is announced; the flag makes update try again on
    // the next frame.
    awaitingProbe_ = status == net::Reachability::Status::Unknown;
    if (awaitingProbe_) return;
    if (isOnline()) {
        // update retries as long as getMode returns 4, and each online attempt queues a file
        // mover, so the mode has to change here.
        lm::MessageCenter::broadcastMessage(introModeChangeMessage, nullptr, lm::Dictionary().set("mode", 0));
        lm::ThreadCenter::addItem(workers().makeFileMover(), this, FILE_MOVER_FILES_COPIED_MESSAGE);
    } else {
        lm::MessageCenter::broadcastMessage(introModeChangeMessage, nullptr, lm::Dictionary().set("mode", 4));
    }
}

void App::update()
{
    if (introFinished_ && intro) {
        removeChild(intro, true);
        // The retry test below reads this pointer, so it must not keep the deleted scene.
        intro = nullptr;
    }
    // Offline (or not yet known): ask again every frame until the network answers.
    if (intro && (intro->getMode() == 4 || awaitingProbe_)) {
        tryStart();
        return;
    }
    reportDiagnostics();
}

void App::reportDiagnostics()
{
    if (showTextureMemory && lm::getElapsedTime() - lastMemoryReport > memoryReportInterval) {
        // Byte totals are divided by 2^20, so 52428800 prints as 50Mb.
        const double mb = 1 << 20;
        std::cout << "Texture Mem:" << double(lm::Texture::totalMemory.load()) / mb << "Mb" << std::endl;
        std::cout << "Object Mem:" << double(getTotalSizeInBytes()) / mb << "Mb" << std::endl;
        std::cout << "Image Mem:" << double(lm::Image::totalMemory.load()) / mb << "Mb" << std::endl;
        std::cout << std::string(49, '-') << std::endl;
        lastMemoryReport = lm::getElapsedTime();
    }
    if (showFrameRate) std::cout << lm::getWindowFramerate() << std::endl;
    if (showGridReference && gridReference && touchIsDown &&
        lm::getElapsedTimeMillis() - touchBeganTime > gridBlinkInterval) {
        gridReference->visible = !gridReference->isVisibleInHierarchy();
        // Restarting the time makes the grid switch again after each further gridBlinkInterval
        // while the finger stays down.
        touchBeganTime = lm::getElapsedTimeMillis();
    }
}

void App::eventHandler(lm::Event& event)
{
    switch (event.type) {
    case lm::LM_TOUCH_BEGAN_EVERYWHERE_EVENT:
        touchIsTap = true;
        touchIsDown = true;
        touchStartPosition = event.globalPosition;
        touchBeganTime = lm::getElapsedTimeMillis();
        break;
    case lm::LM_TOUCH_MOVED_EVERYWHERE_EVENT:
        // Once the finger has strayed beyond tapDistance the touch stops being a tap, even if it
        // comes back; only the next touch sets the flag again.
        if (touchIsTap && event.globalPosition.getDist(touchStartPosition) > tapDistance) touchIsTap = false;
        break;
    case lm::LM_TOUCH_ENDED_EVERYWHERE_EVENT: touchIsDown = false; break;
    default: break;
    }
}

void App::messageHandler(const std::string& message, const lm::Dictionary&, lm::Object*)
{
    if (message == FILE_MOVER_FILES_COPIED_MESSAGE) {
        lm::ThreadCenter::addItem(workers().makeLoader(), this, OVL_DATA_LOADER_FINISHED_MESSAGE);
    } else if (message == OVL_DATA_LOADER_FINISHED_MESSAGE) {
        // Broadcast instead of calling showMainView directly: App hears it through its own
        // subscription, and so can other subscribers.
        lm::MessageCenter::broadcastMessage(startAppMessage, this);
    } else if (message == startAppMessage) {
        showMainView();
    } else if (message == removeIntroMessage) {
        // The fade's tween calls this from inside the loading scene's own
        // update: the scene is deleted at the root's next update, after the
        // walk it is part of has ended.
        introFinished_ = true;
    }
}

}  // namespace OVL
