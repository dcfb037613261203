/*
 * Runs the frame loop and turns platform input into queued events. Touch and accelerometer calls
 * only append to the queue, and the next update() delivers it before messages, workers, update
 * slots and the object tree get their turn. draw() records a summary of the tree's state, which
 * needsDraw() later compares with a fresh one to tell whether another draw is worthwhile. The root
 * object is created lazily by whichever of update(), draw() or an outside call asks for it first.
 */
#include "lmcode/source/window.h"

#include "lmcode/source/draw_bounds.h"
#include "lmcode/source/draw_order.h"
#include "lmcode/source/elapsed_time.h"
#include "lmcode/source/event_center.h"
#include "lmcode/source/gl_state.h"
#include "lmcode/source/matrix_stacks.h"
#include "lmcode/source/message_center.h"
#include "lmcode/source/object.h"
#include "lmcode/source/platform.h"
#include "lmcode/source/thread_center.h"

namespace lm {

Window::Window(const std::string& windowTitle, std::uint32_t windowId, float x, float y, float width, float height,
               float screenScale)
    : id(windowId), frame(x, y, width, height), scale(screenScale), title(windowTitle)
{
    matrixStacks().setScreenScale(scale);
}

Object* Window::getRootObject()
{
    // The factory may itself ask for the root (through the application
    // window): it gets null then instead of a second root.
    if (root == nullptr && !creatingRoot) {
        creatingRoot = true;
        platformWindowHook(this);
        matrixStacks().setScreenScale(scale);
        OpenGLState& state = OpenGLState::get();
        state.setAlphaBlend();
        setBoundsOutlinePainter(&drawObjectBounds);
        state.setViewport(0, 0, frame.width, frame.height);
        // The GL setup comes first, so the factory can build objects that rely on it. If the
        // factory returns null, the next call goes through the whole setup again.
        root = createApplicationObject(id);
        creatingRoot = false;
    }
    return root;
}

void Window::update()
{
    const float now = getElapsedTime();
    ++frameCount;
    ++framesThisSecond;
    // The rate is the number of updates counted since the last reset, refreshed once at least a
    // second has passed, and stays 0 until then.
    if (now - lastFpsTime >= 1.0f) {
        framerate = float(framesThisSecond);
        lastFpsTime = now;
        framesThisSecond = 0;
    }
    if (windowHandle != nullptr && !eventQueue.empty()) {
        EventCenter::get().processEvents(eventQueue);
    }
    // Also empties the queue when there is no window handle, so undelivered input does not pile
    // up.
    eventQueue.clear();
    MessageCenter::update();
    ThreadCenter::update();
    // A slot must not call connectUpdate(), because growing the vector would invalidate this
    // iteration.
    for (const auto& slot : updateSignal) {
        slot();
    }
    if (Object* rootObject = getRootObject()) {
        rootObject->updateTree();
    }
}

std::optional<std::uint64_t> Window::drawState()
{
    DrawState state;
    state.add(frame);
    state.add(scale);
    // Without a root there is nothing to compare, so needsDraw() answers true.
    if (root == nullptr || !root->addDrawStateTree(state)) {
        return std::nullopt;
    }
    return state.value();
}

bool Window::needsDraw()
{
    const auto now = drawState();
    return !now || !drawnState || *now != *drawnState;
}

void Window::draw()
{
    if (OpenGLState::exists()) {
        // Code outside this class may have changed GL bindings since the last frame, so the cached
        // ones cannot be relied on.
        OpenGLState::get().forgetBoundState();
        OpenGLState::get().forgetStencil();
    }
    // Taken before the tree is drawn, so a change made during drawing differs from this record and
    // makes needsDraw() true.
    drawnState = drawState();
    resetDrawOrderCounter();
    EventCenter::get().resetDrawOrders();
    if (Object* rootObject = getRootObject()) {
        rootObject->drawTree();
    }
}

void Window::resized(int x, int y, int width, int height)
{
    matrixStacks().setScreenScale(scale);
    OpenGLState::get().setViewport(0, 0, float(width), float(height));
    // The frame is stored before the broadcast, so a receiver that asks for the width or height
    // gets the new size.
    frame = Rect(float(x), float(y), float(width), float(height));
    MessageCenter::broadcastMessage(kResizedMessage, nullptr, Dictionary());
}

void Window::resize(int width, int height)
{
    // Keeps the window's position, with any fraction cut off by the conversion to int.
    resized(int(frame.x), int(frame.y), width, height);
}

int Window::getNextDrawOrder()
{
    return lm::getNextDrawOrder();
}

interactionPoint* Window::addInteractionPoint(void* touchHandle)
{
    auto point = std::make_unique<interactionPoint>();
    point->touchHandle = touchHandle;
    for (std::size_t slot = 0; slot < interactionPoints.size(); ++slot) {
        // The lowest ended slot is reused, which keeps touch ids small: if touches 0, 1 and 2
        // exist and 1 has ended, the next touch gets id 1. The old point is destroyed here, so
        // pointers to it must not be kept beyond the end of its touch.
        if (interactionPoints[slot]->ended) {
            point->touchID = int(slot);
            interactionPoints[slot] = std::move(point);
            return interactionPoints[slot].get();
        }
    }
    point->touchID = int(interactionPoints.size());
    interactionPoints.push_back(std::move(point));
    return interactionPoints.back().get();
}

interactionPoint* Window::findInteractionPoint(void* touchHandle)
{
    for (const auto& point : interactionPoints) {
        // Ended points stay in the list until their slot is reused, so they are skipped in case
        // the platform hands out the same handle again.
        if (point->touchHandle == touchHandle && !point->ended) {
            return point.get();
        }
    }
    return nullptr;
}

void Window::queueTouch(int type, int x, int y, const interactionPoint& point, int tapCount)
{
    Event event;
    event.type = type;
    event.globalPosition = Point(float(x), float(y), 0);
    // The id and handle are copied into the event, so it stays valid even if the slot goes to a
    // new touch before update() delivers it.
    event.touchID = point.touchID;
    event.touchHandle = point.touchHandle;
    event.tapCount = tapCount;
    eventQueue.push_back(event);
}

void Window::touchBegin(int x, int y, void* touchHandle, int tapCount)
{
    const interactionPoint* point = addInteractionPoint(touchHandle);
    queueTouch(LM_TOUCH_BEGAN_EVERYWHERE_EVENT, x, y, *point, tapCount);
}

void Window::touchMove(int x, int y, void* touchHandle, int tapCount)
{
    // A move for a handle that never began, or has already ended, is ignored.
    if (const interactionPoint* point = findInteractionPoint(touchHandle)) {
        queueTouch(LM_TOUCH_MOVED_EVERYWHERE_EVENT, x, y, *point, tapCount);
    }
}

void Window::touchEnd(int x, int y, void* touchHandle, int tapCount)
{
    if (interactionPoint* point = findInteractionPoint(touchHandle)) {
        queueTouch(LM_TOUCH_ENDED_EVERYWHERE_EVENT, x, y, *point, tapCount);
        // From here on the handle is no longer found, so a later move, end or cancel for this
        // touch queues nothing.
        point->ended = true;
    }
}

void Window::touchCancel(int x, int y, void* touchHandle, int tapCount)
{
    if (interactionPoint* point = findInteractionPoint(touchHandle)) {
        point->ended = true;
        queueTouch(LM_TOUCH_CANCELLED_EVENT, x, y, *point, tapCount);
    }
}

void Window::accelerometer(float x, float y, float z)
{
    Event event;
    event.type = LM_ACCELEROMETER_EVENT;
    event.motion = Point(x, y, z);
    eventQueue.push_back(event);
}

float getWindowWidth()
{
    const Window* window = currentApplicationWindow();
    return window != nullptr ? window->getWidth() : 0.0f;
}

float getWindowHeight()
{
    const Window* window = currentApplicationWindow();
    return window != nullptr ? window->getHeight() : 0.0f;
}

float getScale()
{
    const Window* window = currentApplicationWindow();
    // The fallback is 1 rather than 0, so sizes multiplied or divided by the scale stay usable
    // without a window.
    return window != nullptr ? window->getScale() : 1.0f;
}

float getWindowFramerate()
{
    const Window* window = currentApplicationWindow();
    return window != nullptr ? window->getFramerate() : 0.0f;
}

}  // namespace lm
