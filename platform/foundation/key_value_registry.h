#pragma once

#include <atomic>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/key_value_observing.h"

namespace foundation {
class Object;
}

namespace foundation::detail {

class KeyPathObservation;

// One registration of a key path observation on one key of one object: the
// index-th step of the path.
struct KeyLink {
    KeyLink(std::weak_ptr<KeyPathObservation> o, std::size_t i) : observation(std::move(o)), index(i) {}
    std::weak_ptr<KeyPathObservation> observation;
    std::size_t index;
    std::atomic<bool> active{true};
};

// The observers registered on one object, by key. A key with dependencies
// (ClassInfo::keyPathsAffecting) observes its source paths on the object
// itself while anyone observes it, and turns their changes into changes of
// the key.
class ObserverRegistry {
public:
    void add(Object& owner, const std::string& key, std::shared_ptr<KeyLink> link);
    void remove(const std::string& key, const KeyLink* link);
    std::vector<std::shared_ptr<KeyLink>> linksFor(std::string_view key) const;
    // Brackets of changes in progress, so that an observer registered inside
    // one still learns the value from before the change. beginChange answers
    // the key's links as linksFor does.
    std::vector<std::shared_ptr<KeyLink>> beginChange(std::string_view key);
    void endChange(std::string_view key);
    bool isChanging(std::string_view key) const;

private:
    std::vector<std::shared_ptr<KeyLink>> linksLocked(std::string_view key) const;

    mutable std::mutex mutex_;
    std::map<std::string, std::vector<std::shared_ptr<KeyLink>>, std::less<>> links_;
    std::map<std::string, std::vector<Observation>, std::less<>> dependencies_;
    // Keys being changed and how deep. Only a few change at a time, so a
    // flat list whose ended entries are reused: a change allocates nothing
    // once its object has changed a key of that length before.
    struct KeyInChange {
        std::string key;
        int depth = 0;
    };
    std::vector<KeyInChange> changing_;
};

// A key path observation: the chain of registrations along the path, moved
// to the new objects whenever a step's value is replaced, also inside a
// change of another step. A did-change ends its own will-change and every one
// begun inside it, so an unbalanced extra will-change never silences the
// observation for good.
class KeyPathObservation final : public Cancellable, public std::enable_shared_from_this<KeyPathObservation> {
public:
    KeyPathObservation(std::weak_ptr<Object> root, std::string keyPath, ObservingOptions options,
                       ObservationHandler handler);

    void start();
    void cancel() override;
    bool isActive() const override { return active_.load(); }

    void willChange(const KeyLink& link);
    void didChange(const KeyLink& link);

private:
    struct Step {
        std::weak_ptr<Object> object;
        std::shared_ptr<KeyLink> link;
    };

    void attachFrom(std::size_t index);
    void detachFrom(std::size_t index);
    void deliver(Change change);
    Value currentValue() const;

    std::weak_ptr<Object> root_;
    const std::string keyPath_;
    std::vector<std::string> keys_;
    const ObservingOptions options_;
    const ObservationHandler handler_;
    std::atomic<bool> active_{true};

    std::mutex mutex_;
    std::vector<Step> steps_;
    // The will-changes not yet matched by a did-change, oldest first: nested
    // changes, of any step, make one delivery when the outermost one ends.
    std::vector<const KeyLink*> pending_;
    Value bracketOld_;  // the value before the outermost pending change
};

}  // namespace foundation::detail
