/*
 * Delivers queued input to registered sinks, using one list of registrations per event type.
 * processEvents() sorts the hit-tested lists by draw order, then passes each input to the touch,
 * mouse or plain path, and all of them end in notify(). Handlers may add or remove registrations
 * while this runs: additions go to the end of a list, and removals are just marked until the queue
 * is done. Drag and hover state sits in the source's EventMemory, shared by all registrations with
 * that source.
 */
#include "lmcode/source/event_center.h"

#include <algorithm>
#include <iostream>

#include "lmcode/source/object.h"

namespace lm {

namespace {

// The hierarchy alpha has to exceed this for a source to receive events.
constexpr float kMinimumEventAlpha = 0.01f;
// The types whose delivery goes to the topmost source alone; findTopmost() depends on these lists
// being sorted.
constexpr int kHitTestedTypes[] = {LM_MOUSE_DOWN_INSIDE_EVENT, LM_MOUSE_OVER_EVENT, LM_TOUCH_BEGAN_INSIDE_EVENT,
                                   LM_TOUCH_ENDED_INSIDE_EVENT};

// An object can take part as sender, receiver or both, and removal and copying must catch each
// case.
bool names(const EventRegistration& registration, const Object* object) {
    return registration.sink == object || registration.event.source == object;
}

}  // namespace

// The instance is never deleted, so objects destroyed at program exit can still reach it.
EventCenter& EventCenter::get() {
    static EventCenter* const center = new EventCenter();
    return *center;
}

void EventCenter::addEvent(int type, Object* source, Object* sink, const std::string& message,
                           const Dictionary& dictionary) {
    if (type < 0 || type >= LM_NUM_EVENT_TYPES) {
        std::cout << "EventCenter: cannot register for event type " << type << std::endl;
        return;
    }
    // The mouse code dereferences the source's memory without a null test and relies on it being
    // created here.
    if (source->eventMemory == nullptr) {
        source->eventMemory = std::make_unique<EventMemory>();
    }
    // Each registration has its own allocation, so references to it stay valid when a handler's
    // addEvent() makes the list grow.
    auto registration = std::make_unique<EventRegistration>();
    registration->sink = sink;
    registration->event = Event(type, source, message, dictionary);
    lists_[type].push_back(std::move(registration));
}

int EventCenter::getNumRegistrations(int type) const {
    if (type < 0 || type >= LM_NUM_EVENT_TYPES) {
        return 0;
    }
    return static_cast<int>(std::count_if(lists_[type].begin(), lists_[type].end(),
                                          [](const auto& registration) { return !registration->removed; }));
}

// A draw order of -1 marks an object not drawn since resetDrawOrders(); what is not on screen gets
// no input.
bool EventCenter::isEligible(const Object* object) const {
    return object->visible && object->getDrawOrder() != -1 && object->getHierarchyAlpha() > kMinimumEventAlpha;
}

// Eligibility is tested again at delivery because an earlier handler for the same input may have
// hidden or removed the source.
void EventCenter::notify(EventRegistration& registration, const Event& input) {
    if (registration.removed || !isEligible(registration.event.source)) {
        return;
    }
    // The copy keeps the registered type, so an input of type 11 arrives as type 12 at an inside
    // registration. It also means the handler never works on the stored registration.
    Event delivery = registration.event;
    delivery.globalPosition = input.globalPosition;
    delivery.motion = input.motion;
    delivery.touchID = input.touchID;
    delivery.touchHandle = input.touchHandle;
    if (isMouseEvent(input.type) || isTouchEvent(input.type)) {
        delivery.localPosition =
            delivery.source->globalToLocal(Point(input.globalPosition.x, input.globalPosition.y, 0.0f));
        delivery.localPosition.z = 0.0f;
    }
    registration.sink->eventHandler(delivery);
    // Registrations stay allocated until processing ends, so this is safe
    // even when the handler destroyed the source or the sink.
    if (!registration.removed) {
        // Whatever the delivery's dictionary holds after the handler is kept for the next
        // delivery.
        registration.event.dictionary = delivery.dictionary;
    }
}

void EventCenter::notifyAll(const Event& input) {
    List& list = lists_[input.type];
    // By index, reading the size again after each delivery: registrations
    // added by a handler are reached in this loop.
    for (std::size_t i = 0; i < list.size(); ++i) {
        notify(*list[i], input);
    }
}

// Walks backwards through a list sorted by ascending draw order, so the first hit is the one on
// top; at equal order the later registration wins. Gives null when nothing is hit.
EventRegistration* EventCenter::findTopmost(int type, const Point& point) {
    const List& list = lists_[type];
    for (auto entry = list.rbegin(); entry != list.rend(); ++entry) {
        EventRegistration& registration = **entry;
        if (!registration.removed && isEligible(registration.event.source) &&
            registration.event.source->pointInside(point.x, point.y, 0.0f, true)) {
            return &registration;
        }
    }
    return nullptr;
}

// Hands each eligible registration to visit along with whether the point is inside its source. The
// test is made when its turn comes, so movement caused by earlier handlers counts, and the index
// loop also reaches registrations added meanwhile.
template <typename Visit>
void EventCenter::forEachEligible(int type, const Point& point, Visit visit) {
    List& list = lists_[type];
    for (std::size_t i = 0; i < list.size(); ++i) {
        EventRegistration& registration = *list[i];
        Object* source = registration.event.source;
        if (!registration.removed && isEligible(source)) {
            visit(registration, source->pointInside(point.x, point.y, 0.0f, true));
        }
    }
}

void EventCenter::processTouch(const Event& input) {
    notifyAll(input);
    int insideType = -1;
    int outsideType = -1;
    if (input.type == LM_TOUCH_BEGAN_EVERYWHERE_EVENT) {
        insideType = LM_TOUCH_BEGAN_INSIDE_EVENT;
        outsideType = LM_TOUCH_BEGAN_OUTSIDE_EVENT;
    } else if (input.type == LM_TOUCH_ENDED_EVERYWHERE_EVENT) {
        insideType = LM_TOUCH_ENDED_INSIDE_EVENT;
        outsideType = LM_TOUCH_ENDED_OUTSIDE_EVENT;
    } else {
        // Moved and cancelled touches have no inside or outside form.
        return;
    }
    if (EventRegistration* hit = findTopmost(insideType, input.globalPosition)) {
        notify(*hit, input);
    }
    // Every eligible source that the point misses is told, whereas an inside event has one
    // receiver at most.
    forEachEligible(outsideType, input.globalPosition, [&](EventRegistration& registration, bool inside) {
        if (!inside) {
            notify(registration, input);
        }
    });
}

void EventCenter::processMouse(const Event& input) {
    notifyAll(input);
    const Point& point = input.globalPosition;
    switch (input.type) {
    case LM_MOUSE_DOWN_EVERYWHERE_EVENT: {
        if (EventRegistration* hit = findTopmost(LM_MOUSE_DOWN_INSIDE_EVENT, point)) {
            notify(*hit, input);
        }
        // Arms dragging on one source only, the first hit in registration order, as this list is
        // not sorted by depth.
        for (const auto& registration : lists_[LM_MOUSE_DRAG_INSIDE_EVENT]) {
            Object* source = registration->event.source;
            if (!registration->removed && isEligible(source) && source->pointInside(point.x, point.y, 0.0f, true)) {
                source->getEventMemory()->dragState = 1;
                break;
            }
        }
        break;
    }
    // Disarms every source without testing eligibility, so one that was hidden during a drag does
    // not stay armed.
    case LM_MOUSE_UP_EVERYWHERE_EVENT:
        for (const auto& registration : lists_[LM_MOUSE_DRAG_INSIDE_EVENT]) {
            if (!registration->removed) {
                registration->event.source->getEventMemory()->dragState = -1;
            }
        }
        break;
    // Hover uses insideState: negative is outside, positive is inside, and -2 and 2 mark a change
    // seen by the enter pass in this same move. A source entering goes from -1 to -2 and ends at
    // 1; one leaving goes from 1 to 2 and ends at -1.
    case LM_MOUSE_MOVE_EVERYWHERE_EVENT: {
        if (EventRegistration* hit = findTopmost(LM_MOUSE_OVER_EVENT, point)) {
            notify(*hit, input);
        }
        forEachEligible(LM_MOUSE_ENTER_EVENT, point, [&](EventRegistration& registration, bool inside) {
            EventMemory& memory = *registration.event.source->getEventMemory();
            if (inside && memory.insideState < 0) {
                notify(registration, input);
                if (!registration.removed) {
                    // Still negative, so further enter registrations of the same source are
                    // delivered too. The removed test comes first because the handler may have
                    // destroyed the source along with this memory.
                    memory.insideState = -2;
                }
            } else if (!inside && memory.insideState >= 1) {
                memory.insideState = 2;
            }
        });
        forEachEligible(LM_MOUSE_LEAVE_EVENT, point, [&](EventRegistration& registration, bool inside) {
            EventMemory& memory = *registration.event.source->getEventMemory();
            if (inside && memory.insideState <= -1) {
                // Records the entry for sources with a leave registration, including those that
                // have no enter registration to do it.
                memory.insideState = 1;
            } else if (!inside && memory.insideState >= 1) {
                // Both 1 and the enter pass's 2 count as having been inside, so the earlier pass
                // does not suppress the leave event.
                notify(registration, input);
                if (!registration.removed) {
                    memory.insideState = -1;
                }
            }
        });
        // Settles the interim values that the leave pass did not, as for sources with enter
        // registrations alone.
        for (const auto& registration : lists_[LM_MOUSE_ENTER_EVENT]) {
            if (registration->removed) {
                continue;
            }
            EventMemory& memory = *registration->event.source->getEventMemory();
            if (memory.insideState == 2) {
                memory.insideState = -1;
            } else if (memory.insideState == -2) {
                memory.insideState = 1;
            }
        }
        break;
    }
    case LM_MOUSE_DRAG_EVERYWHERE_EVENT: {
        List& drag = lists_[LM_MOUSE_DRAG_INSIDE_EVENT];
        for (std::size_t i = 0; i < drag.size(); ++i) {
            EventRegistration& registration = *drag[i];
            // The pointer's position is not tested, so a drag goes on when the pointer outruns the
            // object.
            if (!registration.removed && registration.event.source->getEventMemory()->dragState != -1) {
                notify(registration, input);
            }
        }
        break;
    }
    default:
        break;
    }
}

void EventCenter::sortHitTestedLists() {
    for (int type : kHitTestedTypes) {
        // The stable sort keeps registration order among sources of equal draw order.
        std::stable_sort(lists_[type].begin(), lists_[type].end(), [](const auto& a, const auto& b) {
            return a->event.source->getDrawOrder() < b->event.source->getDrawOrder();
        });
    }
}

// The queue must not change during the call, since a handler pushing to it would invalidate the
// loop's iterators.
void EventCenter::processEvents(const std::deque<Event>& queue) {
    // Sorting reads the source of every registration, so removed ones, whose source may no longer
    // exist, have to go first.
    purgeRemoved();
    sortHitTestedLists();
    processing_ = true;
    for (const Event& input : queue) {
        if (isMouseEvent(input.type)) {
            processMouse(input);
        } else if (isTouchEvent(input.type)) {
            processTouch(input);
        } else if (isKeyEvent(input.type) || isMotionEvent(input.type)) {
            notifyAll(input);
        } else {
            std::cout << "Unknown event type! (" << input.type << ")" << std::endl;
        }
    }
    processing_ = false;
    purgeRemoved();
}

// Marks every registered source as not drawn; one that the next draw pass skips stays at -1 and is
// no longer eligible.
void EventCenter::resetDrawOrders() {
    for (const List& list : lists_) {
        for (const auto& registration : list) {
            if (!registration->removed) {
                registration->event.source->drawOrder = -1;
            }
        }
    }
}

// Registrations hold plain pointers, so this must run before the object is destroyed.
void EventCenter::removeAllEvents(const Object* object) {
    for (List& list : lists_) {
        for (auto& registration : list) {
            if (names(*registration, object)) {
                registration->removed = true;
            }
        }
    }
    // During processing, loops and references further up the call stack still use the lists, so
    // erasing waits for the end of processEvents().
    if (!processing_) {
        purgeRemoved();
    }
}

void EventCenter::purgeRemoved() {
    for (List& list : lists_) {
        std::erase_if(list, [](const auto& registration) { return registration->removed; });
    }
}

// Repeats each registration that names from, with to in its place. If from is the source and
// another object the sink, the copy has to as source and the same sink.
void EventCenter::copyEvents(const Object* from, Object* to) {
    for (List& list : lists_) {
        // The size is taken once, so the loop stops before the copies that addEvent() appends to
        // this same list.
        const std::size_t originals = list.size();
        for (std::size_t i = 0; i < originals; ++i) {
            const EventRegistration& original = *list[i];
            if (original.removed || !names(original, from)) {
                continue;
            }
            Object* source = original.event.source == from ? to : original.event.source;
            Object* sink = original.sink == from ? to : original.sink;
            addEvent(original.event.type, source, sink, original.event.message, original.event.dictionary);
        }
    }
}

}  // namespace lm
