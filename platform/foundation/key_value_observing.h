#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/foundation/object_token.h"
#include "platform/foundation/value.h"

namespace foundation {

class Object;

// What an observation asks to receive.
enum class ObservingOptions : unsigned {
    None = 0,
    New = 1,      // the value after the change
    Old = 2,      // the value before the change
    Initial = 4,  // one call at registration with the current value (as new)
    Prior = 8,    // one extra call before each change (with the old value when asked)
};
constexpr ObservingOptions operator|(ObservingOptions a, ObservingOptions b)
{
    return static_cast<ObservingOptions>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool has(ObservingOptions set, ObservingOptions option)
{
    return (static_cast<unsigned>(set) & static_cast<unsigned>(option)) != 0;
}

// One delivery. Values not asked for, and values of a key path that ends
// nowhere (a missing object on the way), are null.
struct Change {
    Object* object = nullptr;  // the observed object (the start of the key path)
    std::string_view keyPath;
    Value oldValue;
    Value newValue;
    bool isPrior = false;    // sent before the change
    bool isInitial = false;  // sent at registration
};

using ObservationHandler = std::function<void(const Change&)>;

// An observation of one key path of one object, made by Object::observe.
using Observation = ObserverToken;

// An observer that owns many observations and ends them all when it is
// destroyed: make it a member of whatever observes. Handlers may observe and
// unobserve through it while they run.
class KeyValueObserver {
public:
    KeyValueObserver() = default;
    KeyValueObserver(const KeyValueObserver&) = delete;
    KeyValueObserver& operator=(const KeyValueObserver&) = delete;
    ~KeyValueObserver() = default;

    // One observation per object and key path: observing the same pair again
    // replaces the earlier one.
    void observe(const std::shared_ptr<Object>& object, std::string keyPath, ObservingOptions options,
                 ObservationHandler handler);
    void unobserve(const Object* object, std::string_view keyPath);
    void unobserve(const Object* object);
    void unobserveAll();
    bool isObserving(const Object* object, std::string_view keyPath) const;

private:
    std::map<std::pair<const Object*, std::string>, Observation, std::less<>> observations_;
};

}  // namespace foundation
