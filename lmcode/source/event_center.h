#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "lmcode/source/dictionary.h"
#include "lmcode/source/event.h"

namespace lm {

class Object;

// One object's registration for one event type: deliveries call the sink's
// eventHandler with a copy of `event` (source, type, message, dictionary)
// filled in with the input.
struct EventRegistration {
    Object* sink = nullptr;
    Event event;
    // Set when the source or sink was destroyed during processing; the
    // registration is skipped and freed when processing ends.
    bool removed = false;
};

// The process-wide registry of input registrations, one list per event type
// in registration order. Once per frame it turns the window's queued input
// into handler calls: everyone registered for the raw type, and for touches
// that began or ended the topmost registered object under the finger (inside;
// topmost by the draw order of the last frame) and every registered object
// not under it (outside).
//
// An object takes part only while it is eligible: visible, drawn in the last
// frame, and with an alpha above 0.01 counting every ancestor's alpha, so
// nothing under a faded-out parent is touched. Handlers may destroy objects
// and register new ones: registrations of destroyed objects are skipped,
// new ones are reached by the loop in progress (and take part in hit tests
// once drawn).
class EventCenter {
public:
    // Created on first use and never destroyed.
    static EventCenter& get();

    void addEvent(int type, Object* source, Object* sink, const std::string& message, const Dictionary& dictionary);
    void processEvents(const std::deque<Event>& queue);
    // Called by the draw pass before the tree is drawn.
    void resetDrawOrders();
    // Every registration whose source or sink is the object; called by its destructor.
    void removeAllEvents(const Object* object);
    // Duplicates the registrations that name `from` as source or sink, with `to` in its place.
    void copyEvents(const Object* from, Object* to);
    int getNumRegistrations(int type) const;

private:
    EventCenter() = default;

    using List = std::vector<std::unique_ptr<EventRegistration>>;

    bool isEligible(const Object* object) const;
    void notify(EventRegistration& registration, const Event& input);
    void notifyAll(const Event& input);
    EventRegistration* findTopmost(int type, const Point& point);
    // visit(registration, point inside its source) for each live registration
    // of the type whose source is eligible, in order, also those added meanwhile.
    template <typename Visit>
    void forEachEligible(int type, const Point& point, Visit visit);
    void processTouch(const Event& input);
    void processMouse(const Event& input);
    void sortHitTestedLists();
    void purgeRemoved();

    List lists_[LM_NUM_EVENT_TYPES];
    bool processing_ = false;
};

}  // namespace lm
