/*
 * Reads and writes properties by name through the class's property table, and tells observers
 * about changes. A write goes through the setter if there is one, otherwise to the storage between
 * a will and a did call. Both calls find their links in the object's own registry, which must see
 * them in pairs.
 */
#include "platform/foundation/object.h"

#include <stdexcept>

#include "platform/foundation/key_value_registry.h"
#include "platform/foundation/object_class.h"

namespace foundation {

Object::Object() : observers_(std::make_unique<detail::ObserverRegistry>()) {}

Object::~Object() = default;

const ClassInfo& Object::staticClassInfo()
{
    static const ClassInfo info("Object", nullptr, {}, {});
    return info;
}

const ClassInfo& Object::classInfo() const { return staticClassInfo(); }

Value Object::valueForKey(std::string_view key) const
{
    const Property* p = classInfo().property(key);
    return p && p->get ? p->get(*this) : Value();
}

bool Object::setValueForKey(std::string_view key, const Value& value)
{
    const Property* p = classInfo().property(key);
    if (!p) return false;
    // The setter does its own notifying, so bracketing it here as well would announce the change
    // twice.
    if (p->set) return p->set(*this, value);
    if (!p->setStorage) return false;
    const bool skip = !p->notifiesWhenUnchanged && p->get(*this) == value;
    if (skip) return p->setStorage(*this, value);
    // A value that setStorage rejects still gets both calls, so the registry's begin and end stay
    // balanced.
    willChangeValueForKey(key);
    bool written = p->setStorage(*this, value);
    didChangeValueForKey(key);
    return written;
}

Value Object::valueForKeyPath(std::string_view keyPath) const
{
    Value current = valueForKey(keyPath.substr(0, keyPath.find('.')));
    auto dot = keyPath.find('.');
    while (dot != std::string_view::npos) {
        auto start = dot + 1;
        dot = keyPath.find('.', start);
        // For "series.title" the first dot is at 6, so start is 7, no further dot is found and the
        // key is "title".
        auto key = keyPath.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        if (auto object = current.getObject<Object>()) current = object->valueForKey(key);
        else if (current.isDictionary()) current = Value(current[key]);
        else return Value();
    }
    return current;
}

Observation Object::observe(std::string keyPath, ObservingOptions options, ObservationHandler handler)
{
    // The weak pointer is expired until a shared_ptr owns the object, so a call from a constructor
    // throws.
    auto self = weak_from_this();
    if (self.expired()) throw std::logic_error("Object::observe needs an object owned by a shared_ptr");
    auto state = std::make_shared<detail::KeyPathObservation>(std::move(self), std::move(keyPath), options,
                                                              std::move(handler));
    state->start();
    return Observation(std::move(state));
}

void Object::willChangeValueForKey(std::string_view key)
{
    for (const auto& link : registry().beginChange(key))
        if (link->active)
            if (auto observation = link->observation.lock()) observation->willChange(*link);
}

void Object::didChangeValueForKey(std::string_view key)
{
    for (const auto& link : registry().linksFor(key))
        if (link->active)
            if (auto observation = link->observation.lock()) observation->didChange(*link);
    // Ends the change only after the observers have run, so it is still open while they are
    // called.
    registry().endChange(key);
}

bool Object::notifiesWhenUnchanged(std::string_view key) const
{
    const Property* p = classInfo().property(key);
    // A key missing from the table counts as notifying, so setProperty still announces it.
    return !p || p->notifiesWhenUnchanged;
}

}  // namespace foundation
