#pragma once

#include <memory>

namespace lm {

class Object;

// A reference to an lm::Object that reads null once the object is destroyed.
// Queued messages, tween notifications and the framework's walks hold these
// instead of plain pointers, so nothing reaches an object that went away.
// It may be made and read on any thread; only the main thread destroys
// objects.
class ObjectRef {
public:
    ObjectRef() = default;
    explicit ObjectRef(const Object* object);

    // The object, or null when it was destroyed (or none was given).
    Object* get() const {
        const auto life = life_.lock();
        return life ? *life : nullptr;
    }
    bool expired() const { return life_.expired(); }

private:
    std::weak_ptr<Object* const> life_;
};

}  // namespace lm
