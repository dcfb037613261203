#pragma once

#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/foundation/key_value_observing.h"
#include "platform/foundation/value.h"

namespace foundation {

class ClassInfo;

namespace detail {
class ObserverRegistry;
class KeyPathObservation;
}  // namespace detail

// Declares the class-level property table of an Object subclass. Put it in
// the class body and define `staticClassInfo()` in the .cpp with a
// ClassBuilder (object_class.h).
#define FOUNDATION_OBJECT(ClassName)                                      \
public:                                                                   \
    static const ::foundation::ClassInfo& staticClassInfo();              \
    const ::foundation::ClassInfo& classInfo() const override { return staticClassInfo(); }

// Base of the phone side's reference-counted classes. Always owned by a
// std::shared_ptr (std::make_shared): observation and deferred work refer to
// it weakly. Properties are read and written by name through the class's
// property table; their changes are observed by key path (Object::observe).
//
// A setter notifies observers by writing through setProperty(), or by
// bracketing a change with willChangeValueForKey / didChangeValueForKey.
// Observers are called on the changing thread, inside the change.
class Object : public std::enable_shared_from_this<Object> {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    static const ClassInfo& staticClassInfo();
    virtual const ClassInfo& classInfo() const;

    // The property's value; null when the class has no such property.
    Value valueForKey(std::string_view key) const;
    // Writes through the setter, or the storage of a read-only property
    // (notifying observers). False, and nothing written, when the class has no
    // such property, the property is derived, or the value does not fit.
    bool setValueForKey(std::string_view key, const Value& value);
    // Keys separated by "."; object values lead to their properties,
    // dictionary values to their members. Null when the path ends nowhere.
    Value valueForKeyPath(std::string_view keyPath) const;

    // Starts observing a key path ("a.b.c") of this object. Objects on the way
    // are followed as they are replaced. Not from a constructor: the object
    // must already be owned by a shared_ptr.
    [[nodiscard]] Observation observe(std::string keyPath, ObservingOptions options, ObservationHandler handler);

    // Manual brackets around a change of `key`, for computed values and
    // setters that do not use setProperty. Every will has one did.
    void willChangeValueForKey(std::string_view key);
    void didChangeValueForKey(std::string_view key);

protected:
    // Assigns and notifies: the setter body of an observable property. When
    // the property does not notify for unchanged values and the value is
    // equal, it only assigns.
    template <class T, class U>
    void setProperty(std::string_view key, T& storage, U&& value)
    {
        if constexpr (std::equality_comparable<T>) {
            if (storage == value && !notifiesWhenUnchanged(key)) return;
        }
        willChangeValueForKey(key);
        storage = std::forward<U>(value);
        didChangeValueForKey(key);
    }

private:
    template <class>
    friend class ClassBuilder;
    friend class detail::KeyPathObservation;

    bool notifiesWhenUnchanged(std::string_view key) const;
    detail::ObserverRegistry& registry() const { return *observers_; }

    std::unique_ptr<detail::ObserverRegistry> observers_;
};

}  // namespace foundation
