#pragma once

#include <memory>

namespace foundation {

// A member that tells deferred work whether its owner still exists. Work
// started on another thread takes weak() with it and, back on the owner's
// thread, goes on only while the weak reference locks. Copies and moves of
// the owner get tokens of their own: the work of one object never takes a
// copy of it for itself.
class LifetimeToken {
public:
    LifetimeToken() = default;
    LifetimeToken(const LifetimeToken&) {}
    LifetimeToken& operator=(const LifetimeToken&) { return *this; }

    std::weak_ptr<const void> weak() const { return token_; }

private:
    std::shared_ptr<const void> token_ = std::make_shared<char>();
};

}  // namespace foundation
