/*
 * Sorts type numbers into four adjoining ranges that together cover 0 to 21, so each valid type
 * answers true to exactly one test.
 */
#include "lmcode/source/event.h"

namespace lm {

bool isMouseEvent(int type) { return type >= 0 && type <= 8; }
bool isKeyEvent(int type) { return type == 9 || type == 10; }
bool isTouchEvent(int type) { return type >= 11 && type <= 18; }
bool isMotionEvent(int type) { return type >= 19 && type <= 21; }

Event::Event(int eventType, Object* eventSource, const std::string& eventMessage, const Dictionary& eventDictionary)
    : source(eventSource), type(eventType), message(eventMessage), dictionary(eventDictionary) {}

}  // namespace lm
