#pragma once

#include <cstdint>
#include <string>

#include "lmcode/source/dictionary.h"
#include "lmcode/source/point.h"

namespace lm {

class Object;

// Event types. The window produces the touch types 11, 14, 15 and 18 and the
// accelerometer type; the event center derives the inside and outside types.
enum EventType : int {
    LM_MOUSE_DOWN_EVERYWHERE_EVENT = 0,
    LM_MOUSE_DOWN_INSIDE_EVENT = 1,
    LM_MOUSE_UP_EVERYWHERE_EVENT = 2,
    LM_MOUSE_MOVE_EVERYWHERE_EVENT = 3,
    LM_MOUSE_DRAG_EVERYWHERE_EVENT = 4,
    LM_MOUSE_DRAG_INSIDE_EVENT = 5,
    LM_MOUSE_ENTER_EVENT = 6,
    LM_MOUSE_LEAVE_EVENT = 7,
    LM_MOUSE_OVER_EVENT = 8,
    LM_KEY_DOWN_EVENT = 9,
    LM_KEY_UP_EVENT = 10,
    LM_TOUCH_BEGAN_EVERYWHERE_EVENT = 11,
    LM_TOUCH_BEGAN_INSIDE_EVENT = 12,
    LM_TOUCH_BEGAN_OUTSIDE_EVENT = 13,
    LM_TOUCH_MOVED_EVERYWHERE_EVENT = 14,
    LM_TOUCH_ENDED_EVERYWHERE_EVENT = 15,
    LM_TOUCH_ENDED_INSIDE_EVENT = 16,
    LM_TOUCH_ENDED_OUTSIDE_EVENT = 17,
    LM_TOUCH_CANCELLED_EVENT = 18,
    LM_ACCELEROMETER_EVENT = 19,
    LM_NUM_EVENT_TYPES = 22,
    LM_NO_EVENT_TYPE = 22,
};

bool isMouseEvent(int type);
bool isKeyEvent(int type);
bool isTouchEvent(int type);
bool isMotionEvent(int type);

// One input event, or one delivery of it: copied into the window's queue and
// into each delivery, where source, type, message and dictionary are those of
// the registration and the input fields are filled in.
class Event {
public:
    Event() = default;
    Event(int eventType, Object* eventSource, const std::string& eventMessage, const Dictionary& eventDictionary);

    Object* source = nullptr;
    int type = LM_NO_EVENT_TYPE;
    std::string message;
    Dictionary dictionary;
    // The global position mapped into the source's space (mouse and touch types).
    Point localPosition;
    // Window position in points, z = 0.
    Point globalPosition;
    // Accelerometer x, y, z.
    Point motion;
    int touchID = -1;
    // The platform touch object.
    void* touchHandle = reinterpret_cast<void*>(~static_cast<std::uintptr_t>(0));
    // Platform tap count of a queued touch; deliveries see 0.
    int tapCount = 0;
};

}  // namespace lm
