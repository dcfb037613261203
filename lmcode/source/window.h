#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lmcode/source/event.h"
#include "lmcode/source/rect.h"

namespace lm {

class Object;

// One touch the window follows, from began to ended or cancelled.
struct interactionPoint {
    // Index of its slot in the window's list; stable while the touch lasts.
    int touchID = 0;
    // The platform touch, its identity between began, moved and ended.
    void* touchHandle = nullptr;
    bool ended = false;
};

// The framework window: turns the GL view controller's per-frame calls into
// the frame loop (time and frame rate, input events, messages, finished
// workers, the update walk, then the draw walk) over the tree that hangs from
// its root object, which the application's factory makes on the first frame.
// Main thread only.
class Window {
public:
    Window(const std::string& title, std::uint32_t id, float x, float y, float width, float height, float scale);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void update();
    void draw();
    // Whether a draw now could show anything other than the last draw did
    // (the tree's draw state, the window's frame and scale); true while a
    // part of the tree cannot tell, and before the first draw.
    bool needsDraw();
    // The root object, made on the first call after the GL state and the viewport.
    Object* getRootObject();

    void resized(int x, int y, int width, int height);
    void resize(int width, int height);

    float getWidth() const { return frame.width; }
    float getHeight() const { return frame.height; }
    float getScale() const { return scale; }
    float getFramerate() const { return framerate; }
    int getFrameCount() const { return frameCount; }
    const Rect& getFrame() const { return frame; }
    std::uint32_t getId() const { return id; }
    const std::string& getTitle() const { return title; }

    void* getWindowHandle() const { return windowHandle; }
    void setWindowHandle(void* handle) { windowHandle = handle; }

    int getNextDrawOrder();
    bool usesAlphaTest() const { return alphaTest; }

    // Touches in whole points from the top-left corner of the view.
    void touchBegin(int x, int y, void* touchHandle, int tapCount);
    void touchMove(int x, int y, void* touchHandle, int tapCount);
    void touchEnd(int x, int y, void* touchHandle, int tapCount);
    void touchCancel(int x, int y, void* touchHandle, int tapCount);
    void accelerometer(float x, float y, float z);

    // Called once per update, after the workers are handed back.
    void connectUpdate(std::function<void()> slot) { updateSignal.push_back(std::move(slot)); }

    const std::deque<Event>& getEventQueue() const { return eventQueue; }
    const std::vector<std::unique_ptr<interactionPoint>>& getInteractionPoints() const { return interactionPoints; }

    // Broadcast with no sender and an empty dictionary after every resize.
    static constexpr const char* kResizedMessage = "LM_WINDOW_RESIZED_MESSAGE";

private:
    // The draw state of the tree now; nothing when a part cannot tell.
    std::optional<std::uint64_t> drawState();

    std::optional<std::uint64_t> drawnState;
    interactionPoint* addInteractionPoint(void* touchHandle);
    interactionPoint* findInteractionPoint(void* touchHandle);
    void queueTouch(int type, int x, int y, const interactionPoint& point, int tapCount);

    Object* root = nullptr;
    std::uint32_t id;
    std::deque<Event> eventQueue;
    Rect frame;
    float scale;
    void* windowHandle = nullptr;
    std::string title;
    float lastFpsTime = 0;
    int framesThisSecond = 0;
    int frameCount = 0;
    float framerate = 0;
    bool alphaTest = true;
    std::vector<std::unique_ptr<interactionPoint>> interactionPoints;
    std::vector<std::function<void()>> updateSignal;
    bool creatingRoot = false;
};

// Over the current application window; 0 (scale 1) without one.
float getWindowWidth();
float getWindowHeight();
float getScale();
float getWindowFramerate();

}  // namespace lm
