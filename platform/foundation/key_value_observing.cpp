/*
 * Tells handlers when the value at the end of a dotted key path changes. A KeyPathObservation
 * walks the path from its root and leaves one KeyLink in the registry of each object it reaches;
 * willChange and didChange on those links form a bracket, and overlapping changes share one. When
 * a key in the middle changes, the links below it are rebuilt on the new objects. KeyValueObserver
 * holds observations by object and path. No mutex is held while objects, other registries or
 * handlers are called, since these may come back here.
 */
#include "platform/foundation/key_value_observing.h"

#include <algorithm>
#include <stdexcept>

#include "platform/foundation/key_value_registry.h"
#include "platform/foundation/object.h"
#include "platform/foundation/object_class.h"

namespace foundation {

namespace detail {

namespace {

// "a.b" gives two keys. An empty path gives one empty key, so the result always has an element.
std::vector<std::string> splitKeyPath(std::string_view path)
{
    std::vector<std::string> keys;
    std::size_t start = 0;
    for (;;) {
        auto dot = path.find('.', start);
        keys.emplace_back(path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos) return keys;
        start = dot + 1;
    }
}

}  // namespace

// The first link on a key that is computed from others also starts observing those sources, so
// that a change of a source is announced as a change of the key.
void ObserverRegistry::add(Object& owner, const std::string& key, std::shared_ptr<KeyLink> link)
{
    bool firstForKey;
    {
        std::lock_guard lock(mutex_);
        auto& list = links_[key];
        list.push_back(std::move(link));
        firstForKey = list.size() == 1 && !dependencies_.contains(key);
    }
    if (!firstForKey) return;
    const auto& sources = owner.classInfo().keyPathsAffecting(key);
    if (sources.empty()) return;
    // Collected without the lock: observing a source of the same owner can re-enter add() on this
    // registry.
    std::vector<Observation> observations;
    for (const auto& source : sources) {
        // Prior makes the handler run on both sides of the source's change. The key's own
        // will-change thus comes while its old value can still be read.
        observations.push_back(owner.observe(source, ObservingOptions::Prior, [key](const Change& change) {
            if (change.isPrior) change.object->willChangeValueForKey(key);
            else change.object->didChangeValueForKey(key);
        }));
    }
    std::lock_guard lock(mutex_);
    dependencies_[key] = std::move(observations);
}

void ObserverRegistry::remove(const std::string& key, const KeyLink* link)
{
    // Declared before the lock so that it is destroyed after it. Ending a source's observation can
    // re-enter remove() on this registry, which would wait for the mutex forever.
    std::vector<Observation> ended;  // ended after the lock is released
    std::lock_guard lock(mutex_);
    auto found = links_.find(key);
    if (found == links_.end()) return;
    auto& list = found->second;
    std::erase_if(list, [link](const auto& l) { return l.get() == link; });
    // The sources stay observed until the key's last link is gone.
    if (!list.empty()) return;
    links_.erase(found);
    if (auto deps = dependencies_.find(key); deps != dependencies_.end()) {
        ended = std::move(deps->second);
        dependencies_.erase(deps);
    }
}

// Returns a copy, so links can be added or removed while the caller goes through it; the shared
// pointers keep each link alive meanwhile.
std::vector<std::shared_ptr<KeyLink>> ObserverRegistry::linksFor(std::string_view key) const
{
    std::lock_guard lock(mutex_);
    return linksLocked(key);
}

// The caller must hold mutex_.
std::vector<std::shared_ptr<KeyLink>> ObserverRegistry::linksLocked(std::string_view key) const
{
    if (links_.empty()) return {};
    auto found = links_.find(key);
    return found == links_.end() ? std::vector<std::shared_ptr<KeyLink>>{} : found->second;
}

// Marks the key as changing and returns its links under one lock, so a link added later can still
// learn of the change from isChanging(). Nested changes are counted: after two begins the key is
// changing until the second endChange().
std::vector<std::shared_ptr<KeyLink>> ObserverRegistry::beginChange(std::string_view key)
{
    std::lock_guard lock(mutex_);
    KeyInChange* unused = nullptr;
    KeyInChange* same = nullptr;
    for (auto& change : changing_) {
        if (change.depth > 0 && change.key == key) same = &change;
        else if (change.depth == 0 && !unused) unused = &change;
    }
    if (same) {
        ++same->depth;
    } else if (unused) {
        // Entries back at depth 0 are reused, so the list grows only to the largest number of keys
        // changing at once.
        unused->key.assign(key);
        unused->depth = 1;
    } else {
        changing_.push_back({std::string(key), 1});
    }
    return linksLocked(key);
}

void ObserverRegistry::endChange(std::string_view key)
{
    std::lock_guard lock(mutex_);
    for (auto& change : changing_) {
        if (change.depth > 0 && change.key == key) {
            --change.depth;
            return;
        }
    }
}

bool ObserverRegistry::isChanging(std::string_view key) const
{
    std::lock_guard lock(mutex_);
    return std::any_of(changing_.begin(), changing_.end(),
                       [key](const KeyInChange& change) { return change.depth > 0 && change.key == key; });
}

// Attaches nothing yet: links need weak_from_this(), which works only once a shared pointer owns
// the object. The root is held weakly, so observing does not keep it alive.
KeyPathObservation::KeyPathObservation(std::weak_ptr<Object> root, std::string keyPath, ObservingOptions options,
                                       ObservationHandler handler)
    : root_(std::move(root)),
      keyPath_(std::move(keyPath)),
      keys_(splitKeyPath(keyPath_)),
      options_(options),
      handler_(std::move(handler))
{
}

void KeyPathObservation::start()
{
    // Attached before the initial value is read, so a change in between is not missed.
    attachFrom(0);
    if (has(options_, ObservingOptions::Initial)) {
        Change change;
        change.isInitial = true;
        if (has(options_, ObservingOptions::New)) change.newValue = currentValue();
        deliver(std::move(change));
    }
}

void KeyPathObservation::cancel()
{
    // Only the first call gets past this, however many threads cancel.
    if (!active_.exchange(false)) return;
    detachFrom(0);
}

void KeyPathObservation::detachFrom(std::size_t index)
{
    // The steps are taken out under the lock and unlinked after it, because remove() locks another
    // registry.
    std::vector<Step> removed;
    {
        std::lock_guard lock(mutex_);
        if (index >= steps_.size()) return;
        removed.assign(steps_.begin() + static_cast<std::ptrdiff_t>(index), steps_.end());
        steps_.resize(index);
    }
    {
        // A change begun on a step that is left never ends here.
        std::lock_guard lock(mutex_);
        std::erase_if(pending_, [&](const KeyLink* link) {
            return std::any_of(removed.begin(), removed.end(), [link](const Step& s) { return s.link.get() == link; });
        });
    }
    for (std::size_t i = 0; i < removed.size(); ++i) {
        // Lists copied from the registry earlier may still hold this link; the flag marks it as
        // left.
        removed[i].link->active = false;
        if (auto object = removed[i].object.lock()) object->registry().remove(keys_[index + i], removed[i].link.get());
    }
}

// Rebuilds the path from `index` on. For "a.b.c" and index 1 it reads a from the root, then links
// b on that object and c on the one b holds. A missing object ends the walk early, leaving fewer
// steps than keys.
void KeyPathObservation::attachFrom(std::size_t index)
{
    detachFrom(index);
    if (!active_) return;
    std::shared_ptr<Object> object;
    if (index == 0) {
        object = root_.lock();
    } else {
        std::shared_ptr<Object> previous;
        {
            std::lock_guard lock(mutex_);
            // Fewer steps mean the path already breaks further up, and there is nothing to attach
            // to.
            if (steps_.size() == index) previous = steps_.back().object.lock();
        }
        if (previous) object = previous->valueForKey(keys_[index - 1]).getObject<Object>();
    }
    std::vector<Step> added;
    std::vector<const KeyLink*> changing;  // steps joined while their key is changing
    for (std::size_t i = index; i < keys_.size() && object; ++i) {
        auto link = std::make_shared<KeyLink>(weak_from_this(), i);
        // Linked before the next object is read, so a replacement of that object in between is
        // noticed.
        object->registry().add(*object, keys_[i], link);
        if (object->registry().isChanging(keys_[i])) changing.push_back(link.get());
        added.push_back({object, std::move(link)});
        object = i + 1 < keys_.size() ? object->valueForKey(keys_[i]).getObject<Object>() : nullptr;
    }
    bool opensBracket = false;
    {
        std::lock_guard lock(mutex_);
        for (auto& step : added) steps_.push_back(std::move(step));
        // Joining stands in for the will-change these links missed; without it didChange() would
        // ignore their did-change.
        opensBracket = pending_.empty() && !changing.empty();
        pending_.insert(pending_.end(), changing.begin(), changing.end());
    }
    // The change has not happened yet, so the value now is the value before it.
    if (opensBracket && has(options_, ObservingOptions::Old)) {
        Value old = currentValue();
        std::lock_guard lock(mutex_);
        bracketOld_ = std::move(old);
    }
}

void KeyPathObservation::willChange(const KeyLink& link)
{
    if (!active_) return;
    bool outermost;
    {
        std::lock_guard lock(mutex_);
        outermost = pending_.empty();
        pending_.push_back(&link);
    }
    // Only the first change opens the bracket; those begun inside it are covered by its old value
    // and its single delivery.
    if (!outermost) return;
    const bool wantsOld = has(options_, ObservingOptions::Old);
    Value old = wantsOld ? currentValue() : Value();
    {
        std::lock_guard lock(mutex_);
        bracketOld_ = old;
    }
    if (has(options_, ObservingOptions::Prior)) {
        Change change;
        change.isPrior = true;
        change.oldValue = std::move(old);
        deliver(std::move(change));
    }
}

void KeyPathObservation::didChange(const KeyLink& link)
{
    if (!active_) return;
    {
        std::lock_guard lock(mutex_);
        auto begun = std::find(pending_.begin(), pending_.end(), &link);
        if (begun == pending_.end()) return;  // a did-change with no will-change
        // Changes begun after this one go with it. With A and then B pending, the end of A
        // delivers once, and B's own end later finds nothing and is ignored.
        pending_.erase(begun, pending_.end());
    }
    // The objects below a changed middle key are no longer on the path, so this must happen before
    // the new value is delivered, even inside an open bracket.
    if (link.index + 1 < keys_.size()) attachFrom(link.index + 1);
    Value old;
    {
        std::lock_guard lock(mutex_);
        if (!pending_.empty()) return;
        old = std::move(bracketOld_);
        bracketOld_ = Value();
    }
    Change change;
    change.oldValue = std::move(old);
    if (has(options_, ObservingOptions::New)) change.newValue = currentValue();
    deliver(std::move(change));
}

void KeyPathObservation::deliver(Change change)
{
    if (!active_) return;
    auto root = root_.lock();
    if (!root) return;
    // The handler may drop the last reference to this observation; without this it would be
    // destroyed while running. `root` likewise keeps the plain pointer in the change valid.
    auto keepAlive = shared_from_this();
    change.object = root.get();
    change.keyPath = keyPath_;
    if (handler_) handler_(change);
}

Value KeyPathObservation::currentValue() const
{
    auto root = root_.lock();
    return root ? root->valueForKeyPath(keyPath_) : Value();
}

}  // namespace detail

void KeyValueObserver::observe(const std::shared_ptr<Object>& object, std::string keyPath, ObservingOptions options,
                               ObservationHandler handler)
{
    if (!object) return;
    // Made before keyPath is moved away below.
    auto key = std::make_pair(object.get(), keyPath);
    // The earlier observation of the pair ends before the new one starts, so
    // an Initial delivery never reaches both.
    unobserve(object.get(), keyPath);
    auto observation = object->observe(std::move(keyPath), options, std::move(handler));
    observations_[std::move(key)] = std::move(observation);
}

// The object serves only as an address to look up and is not dereferenced, so it may already be
// gone.
void KeyValueObserver::unobserve(const Object* object, std::string_view keyPath)
{
    auto found = observations_.find(std::make_pair(object, std::string(keyPath)));
    if (found == observations_.end()) return;
    // Taken out of the map first, so that whatever ending it sets off finds the map already
    // without the entry.
    Observation ended = std::move(found->second);
    observations_.erase(found);
}

void KeyValueObserver::unobserve(const Object* object)
{
    // Ended together after the loop, where they cannot disturb the iterator.
    std::vector<Observation> ended;
    for (auto it = observations_.begin(); it != observations_.end();) {
        if (it->first.first == object) {
            ended.push_back(std::move(it->second));
            it = observations_.erase(it);
        } else {
            ++it;
        }
    }
}

void KeyValueObserver::unobserveAll()
{
    auto ended = std::move(observations_);
    observations_.clear();
}

bool KeyValueObserver::isObserving(const Object* object, std::string_view keyPath) const
{
    auto found = observations_.find(std::make_pair(object, std::string(keyPath)));
    // An entry can outlast its observation, so being in the map is not enough.
    return found != observations_.end() && found->second.isActive();
}

}  // namespace foundation
