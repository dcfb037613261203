#pragma once

#include <memory>

namespace foundation {

namespace detail {
// Something a token ends: an observation of a key path or of a notification.
class Cancellable {
public:
    virtual ~Cancellable() = default;
    virtual void cancel() = 0;
    virtual bool isActive() const = 0;
};
}  // namespace detail

// Ends an observation when destroyed or reset; after that its handler is
// never called again, even when that happens inside the handler. Keep it in
// the object that observes, so the observation ends with it.
class ObserverToken {
public:
    ObserverToken() = default;
    explicit ObserverToken(std::shared_ptr<detail::Cancellable> state) : state_(std::move(state)) {}
    ObserverToken(ObserverToken&&) noexcept = default;
    ObserverToken& operator=(ObserverToken&& other) noexcept
    {
        if (this != &other) {
            reset();
            state_ = std::move(other.state_);
        }
        return *this;
    }
    ObserverToken(const ObserverToken&) = delete;
    ObserverToken& operator=(const ObserverToken&) = delete;
    ~ObserverToken() { reset(); }

    void reset()
    {
        if (auto state = std::move(state_)) state->cancel();
    }
    bool isActive() const { return state_ && state_->isActive(); }

private:
    std::shared_ptr<detail::Cancellable> state_;
};

}  // namespace foundation
