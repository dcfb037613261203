/*
 * Implements the scene tree: ownership of children, transforms and bounds, and the update and draw
 * walks that go from a parent down to its children. Callbacks may delete nodes in the middle of a
 * walk, so the walks watch the current node through an ObjectRef and use a shared count of
 * destroyed objects to tell when child pointers need checking again. Drawing works on the shared
 * matrix stacks and stores each node's matrices and applied alpha, which coordinate conversions
 * and the children's alpha read later. A node's parent pointer and its place in the parent's list
 * change together.
 */
#include "lmcode/source/object.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <iterator>
#include <unordered_set>

#include "lmcode/source/draw_order.h"
#include "lmcode/source/event_center.h"
#include "lmcode/source/matrix_stacks.h"
#include "lmcode/source/message_center.h"
#include "lmcode/source/object_modifier.h"
#include "lmcode/source/thread_center.h"

namespace lm {

namespace {

std::atomic<std::uint32_t> nextUid{0};
// Objects destroyed so far; the walks read it to know when plain pointers
// to children may have gone stale.
std::atomic<std::uint64_t> objectsDestroyed{0};
BoundsOutlinePainter boundsOutlinePainter = nullptr;

constexpr float kDegreesToRadians = 3.1415927f / 180.0f;

}  // namespace

ObjectRef::ObjectRef(const Object* object) {
    if (object != nullptr) {
        life_ = object->life_;
    }
}

void setBoundsOutlinePainter(BoundsOutlinePainter painter) { boundsOutlinePainter = painter; }

Object::Object() : uid(nextUid++), life_(std::make_shared<Object* const>(this)) {}

Object::Object(const std::string& objectName) : Object() { name = objectName; }

Object::~Object() {
    // Comes first so that references to this node already read as expired while the rest of the
    // destructor runs.
    life_.reset();
    objectsDestroyed.fetch_add(1, std::memory_order_relaxed);
    EventCenter::get().removeAllEvents(this);
    MessageCenter::removeAllSubscriptions(this);
    ThreadCenter::forgetNotify(this);
    // Only a node deleted directly still has a parent here; removeChild and removeAllChildren
    // clear the pointer before they delete.
    if (parent != nullptr) {
        parent->detachChild(this);
    }
    removeAllChildren(true);
}

// Makes a plain Object, so a subclass has to override this to keep its own type in a copied tree.
Object* Object::copy() const {
    auto* duplicate = new Object();
    copyInto(*duplicate);
    return duplicate;
}

void Object::copyInto(Object& duplicate) const {
    duplicate.alpha = alpha;
    duplicate.scale = scale;
    duplicate.position = position;
    duplicate.rotation = rotation;
    duplicate.rotationAxis = rotationAxis;
    duplicate.offset = offset;
    duplicate.visible = visible;
    duplicate.showBounds = showBounds;
    duplicate.matrixOrder = matrixOrder;
    // The code and the offset are copied as they stand, without calling setAlignment, so an offset
    // changed after aligning survives the copy.
    duplicate.alignment = alignment;
    duplicate.positionTween.copyFrom(positionTween);
    duplicate.scaleTween.copyFrom(scaleTween);
    duplicate.offsetTween.copyFrom(offsetTween);
    duplicate.alphaTween.copyFrom(alphaTween);
    duplicate.rotationTween.copyFrom(rotationTween);
    // The virtual copy keeps each child's own class and copies its subtree in turn.
    for (const Object* child : children) {
        duplicate.addChild(child->copy());
    }
    for (const ObjectModifier* modifier : modifiers) {
        duplicate.addModifier(modifier->copy());
    }
    EventCenter::get().copyEvents(this, &duplicate);
}

void Object::drawBounds() {
    if (boundsOutlinePainter != nullptr) {
        boundsOutlinePainter(*this);
    }
}

void Object::eventHandler(Event&) {}

// Climbs one parent at a time until an override handles the message; at a root without one it ends
// unhandled.
void Object::messageHandler(const std::string& message, const Dictionary& dictionary, Object*) {
    if (parent != nullptr) {
        parent->messageHandler(message, dictionary, nullptr);
    }
}

Rect Object::getBounds() const {
    if (children.empty()) {
        return Rect();
    }
    // The union starts from a real frame because a zero rectangle would pull the parent's origin
    // into it.
    Rect bounds = children.front()->getFrame();
    for (const Object* child : children) {
        if (child->visible) {
            bounds.include(child->getFrame());
        }
    }
    return bounds;
}

// Maps the four corners and returns the upright rectangle around them. For bounds (0, 0, 10, 20)
// at position (100, 50), turned by 90 degrees with scale 1 and no offset, corner (10, 20) lands at
// about (80, 60) and the frame is about (80, 50, 20, 10).
Rect Object::getFrame() const {
    const Rect bounds = getBounds();
    const Point corners[] = {bounds.getTopLeft(), bounds.getTopRight(), bounds.getBottomRight(),
                             bounds.getBottomLeft()};
    const float radians = rotation * kDegreesToRadians;
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    Rect frame;
    // The first corner replaces the zero rectangle instead of growing it, so the parent's origin
    // is not included by accident.
    bool first = true;
    for (const Point& corner : corners) {
        const float x = (corner.x + offset.x) * scale.x;
        const float y = (corner.y + offset.y) * scale.y;
        const Point mapped(position.x + x * cosine - y * sine, position.y + x * sine + y * cosine, 0.0f);
        if (first) {
            frame = Rect(mapped.x, mapped.y, 0.0f, 0.0f);
            first = false;
        } else {
            frame.include(mapped);
        }
    }
    return frame;
}

bool Object::pointInside(float x, float y, float z, bool global) {
    if (!visible) {
        return false;
    }
    if (!children.empty()) {
        // A child's override may remove or destroy its siblings while it is being tested, so the
        // loop runs over references taken beforehand and not over the list itself.
        for (const ObjectRef& ref : childRefs()) {
            Object* child = ref.get();
            if (child != nullptr && child->pointInside(x, y, z, global)) {
                return true;
            }
        }
        return false;
    }
    const Point local = global ? globalToLocal(Point(x, y, z)) : Point(x, y, z);
    return getBounds().contains(local);
}

void Object::setAlignment(int code) {
    alignment = code;
    // Any code outside 1 to 9 is stored but leaves the offset alone.
    if (code <= 0 || code > 9) {
        return;
    }
    const Rect bounds = getBounds();
    const float factors[] = {0.0f, -0.5f, -1.0f};
    // Codes run in rows of three: the remainder picks left, centre or right, and the quotient
    // picks the row. Code 5 gives -0.5 for both, so bounds (10, 20, 100, 40) get the offset (-60,
    // -40), which brings their centre (60, 40) to the origin.
    const float fx = factors[(code - 1) % 3];
    const float fy = factors[(code - 1) / 3];
    offset.x = fx * bounds.width - bounds.x;
    offset.y = fy * bounds.height - bounds.y;
}

void Object::stopAllTweens(bool recurse) {
    positionTween.stop(false);
    scaleTween.stop(false);
    offsetTween.stop(false);
    alphaTween.stop(false);
    rotationTween.stop(false);
    if (recurse) {
        for (Object* child : children) {
            child->stopAllTweens(true);
        }
    }
}

void Object::read(XMLNode node) {
    const auto readPoint = [&node](const char* key, Point& point) {
        point.fromString(node.getChild(key).getInnerString());
    };
    uid = static_cast<std::uint32_t>(node.getChild("uid").getInnerInt());
    name = node.getChild("name").getInnerString();
    readPoint("position", position);
    readPoint("scale", scale);
    alpha = node.getChild("alpha").getInnerFloat();
    rotation = node.getChild("rotation").getInnerFloat();
    readPoint("rotationAxis", rotationAxis);
    readPoint("offset", offset);
    visible = node.getChild("visible").getInnerInt() != 0;
    matrixOrder = node.getChild("matrixOrder").getInnerInt();
    // Must follow the offset: for codes 1 to 9 it replaces the x and y just read with values from
    // the current bounds.
    setAlignment(node.getChild("alignment").getInnerInt());
}

void Object::write(XMLNode node) const {
    node.setAttribute("type", "Object");
    // A uid above 2147483647 becomes a negative number here, and the cast in read turns it back
    // into the same uid.
    node.addChild("uid").setInnerInt(static_cast<int>(uid));
    node.addChild("name").setInnerString(name);
    node.addChild("position").setInnerString(position.toString());
    node.addChild("scale").setInnerString(scale.toString());
    node.addChild("alpha").setInnerFloat(alpha);
    node.addChild("rotation").setInnerFloat(rotation);
    node.addChild("rotationAxis").setInnerString(rotationAxis.toString());
    node.addChild("offset").setInnerString(offset.toString());
    node.addChild("visible").setInnerInt(visible ? 1 : 0);
    node.addChild("matrixOrder").setInnerInt(matrixOrder);
    node.addChild("alignment").setInnerInt(alignment);
}

void Object::updateAllTweens() {
    TweenBase* const tweens[] = {&positionTween, &scaleTween, &offsetTween, &alphaTween, &rotationTween};
    // Most nodes run no tween; only a running one can end and call back.
    if (std::none_of(std::begin(tweens), std::end(tweens), [](const TweenBase* t) { return t->isRunning(); })) {
        return;
    }
    // The tweens are members of this node, so once a completion has destroyed it the next one must
    // not be touched.
    const ObjectRef self(this);
    for (TweenBase* tween : tweens) {
        tween->update();
        if (self.expired()) {
            return;
        }
    }
}

std::vector<ObjectRef> Object::childRefs() const {
    std::vector<ObjectRef> refs;
    refs.reserve(children.size());
    for (const Object* child : children) {
        refs.emplace_back(child);
    }
    return refs;
}

// Walks a copy of the child list, so children added meanwhile wait for the next walk. If the first
// of three children deletes the second, the destroyed count moves, the set is rebuilt with the
// first and third, and the second is skipped.
bool Object::walkChildren(const ObjectRef& self, void (Object::*walk)()) {
    // The children present at the start, as plain pointers while no object
    // is destroyed (the walk of every frame); once one is, only those still
    // in the list are known to be alive.
    const std::vector<Object*> present = children;
    std::uint64_t destroyedBefore = objectsDestroyed.load(std::memory_order_relaxed);
    std::unordered_set<Object*> attached;
    bool checkAttached = false;
    for (Object* child : present) {
        if (const std::uint64_t destroyed = objectsDestroyed.load(std::memory_order_relaxed);
            destroyed != destroyedBefore) {
            // Reading children is valid here because the previous round ended with the check that
            // this node still exists.
            attached = std::unordered_set<Object*>(children.begin(), children.end());
            destroyedBefore = destroyed;
            checkAttached = true;
        }
        // Membership is tested before child->parent is read, since a destroyed child's memory must
        // not be read. The parent test leaves out a child that is alive but was detached or moved.
        if ((!checkAttached || attached.count(child) > 0) && child->parent == this) {
            (child->*walk)();
        }
        if (self.expired()) {
            return false;
        }
    }
    return true;
}

// An invisible node stops the walk for its whole subtree, so neither its tweens nor its
// descendants are stepped. Each stage may destroy the node, hence the check before the next one.
void Object::updateTree() {
    if (!visible) {
        return;
    }
    const ObjectRef self(this);
    updateAllTweens();
    if (self.expired()) {
        return;
    }
    update();
    if (self.expired()) {
        return;
    }
    walkChildren(self, &Object::updateTree);
}

// The calls multiply on the right, so a vertex meets them in reverse, the offset first. With scale
// 2, position x 10 and no rotation or offset, a vertex at x 1 lands at 1 × 2 + 10 = 12 in the
// first order and at (1 + 10) × 2 = 22 in the second. Any other matrixOrder applies only the
// offset.
void Object::applyTransform() {
    MatrixStacks& stacks = matrixStacks();
    if (matrixOrder == TranslateRotateScale) {
        stacks.translate(position.x, position.y, position.z);
        stacks.rotate(rotation, rotationAxis.x, rotationAxis.y, rotationAxis.z);
        stacks.scale(scale.x, scale.y, scale.z);
    } else if (matrixOrder == RotateScaleTranslate) {
        stacks.rotate(rotation, rotationAxis.x, rotationAxis.y, rotationAxis.z);
        stacks.scale(scale.x, scale.y, scale.z);
        stacks.translate(position.x, position.y, position.z);
    }
    stacks.translate(offset.x, offset.y, offset.z);
}

bool Object::addDrawState(DrawState& state) const {
    state.add(alpha);
    state.add(scale);
    state.add(position);
    state.add(rotation);
    state.add(rotationAxis);
    state.add(offset);
    state.add(showBounds);
    state.add(matrixOrder);
    state.add(modifiers.size());
    for (const ObjectModifier* modifier : modifiers) {
        // The address goes in as well, so that replacing one modifier with another counts as a
        // change. A disabled one adds nothing more, since drawTree does not set it up.
        state.add(modifier);
        state.add(modifier->enabled);
        if (modifier->enabled && !modifier->addDrawState(state)) {
            return false;
        }
    }
    return true;
}

bool Object::addDrawStateTree(DrawState& state) const {
    state.add(this);
    state.add(visible);
    // drawTree skips a hidden subtree too, so changes inside it need not show in the state.
    if (!visible) {
        return true;
    }
    if (!addDrawState(state)) {
        return false;
    }
    state.add(children.size());
    for (const Object* child : children) {
        if (!child->addDrawStateTree(state)) {
            return false;
        }
    }
    return true;
}

void Object::drawTree() {
    if (!visible) {
        return;
    }
    const ObjectRef self(this);
    MatrixStacks& stacks = matrixStacks();
    drawOrder = getNextDrawOrder();
    // The parent has already stored its own value in this walk, so one multiplication covers all
    // ancestors: alpha 0.5 under a parent at 0.5 gives 0.25.
    appliedAlpha = parent != nullptr ? alpha * parent->appliedAlpha : alpha;
    // The outer push preserves the parent's matrix. The second one, after the transform, gives
    // modifiers and draw() a copy to change, so the children still start from this node's plain
    // transform.
    stacks.pushModelview();
    applyTransform();
    stacks.pushModelview();
    matrixSet.cameraType = currentCameraType;
    // Has to follow applyTransform, because globalToLocal and localToGlobal work through these
    // matrices until the next draw.
    matrixSet.capture();
    // The modifiers of this draw, set down after the children in the same
    // order, whatever happened meanwhile: also when this node was destroyed
    // (its own draw, a child's) or the modifier was removed, since what a
    // set-up changed (stencil test, projection, frame buffer) must not leak
    // into the rest of the frame. One added meanwhile waits for the next draw;
    // one destroyed meanwhile is skipped.
    struct SetUpModifier {
        ObjectModifier* modifier;
        std::weak_ptr<const void> lifetime;
    };
    std::vector<SetUpModifier> setUp;
    // Runs over a copy, as a set-up may change the modifier list.
    for (ObjectModifier* modifier : std::vector<ObjectModifier*>(modifiers)) {
        if (modifier->enabled) {
            // The lifetime is taken while the modifier is known to exist; afterwards it tells
            // whether the pointer may still be used.
            setUp.push_back({modifier, modifier->lifetime()});
            modifier->doSetUp(*this);
        }
    }
    draw();
    if (!self.expired() && showBounds != 0) {
        drawBounds();
    }
    // Runs even when the node is gone, since the stacks are shared and a missed pop would shift
    // the matrices of everything drawn later.
    stacks.popModelview();
    if (!self.expired() && walkChildren(self, &Object::drawTree)) {
        stacks.translate(offset.x, offset.y, offset.z);
    }
    // Null once the node has been destroyed, so a modifier's doSetDown has to accept a null
    // object.
    Object* const drawn = self.get();
    for (const SetUpModifier& entry : setUp) {
        if (!entry.lifetime.expired()) {
            entry.modifier->doSetDown(drawn);
        }
    }
    stacks.popModelview();
}

// Counts the object itself, not the memory that its name and lists hold elsewhere. A subclass must
// override it to report its own size.
int Object::getSizeInBytes() const { return static_cast<int>(sizeof(Object)); }

int Object::getTotalSizeInBytes() const {
    int total = getSizeInBytes();
    for (const Object* child : children) {
        total += child->getTotalSizeInBytes();
    }
    return total;
}

void Object::appendChild(Object* child) {
    // Detaching first keeps the node in a single list. A child that already belongs to this node
    // moves to the end, where it is drawn last.
    if (child->parent != nullptr) {
        std::cout << "lmCode::Child " << child->name << "added in two place, removing from old..." << std::endl;
        child->parent->detachChild(child);
    }
    child->parent = this;
    children.push_back(child);
}

void Object::insertChild(Object* child, int index) {
    if (child->parent != nullptr) {
        child->parent->detachChild(child);
    }
    child->parent = this;
    // Clamped after the detach, because moving a child within the same parent shortens the list:
    // with three children, index 3 becomes 2.
    const int clamped = std::clamp(index, 0, getNumChildren());
    children.insert(children.begin() + clamped, child);
}

void Object::detachChild(Object* child) {
    const auto found = std::find(children.begin(), children.end(), child);
    if (found != children.end()) {
        children.erase(found);
        child->parent = nullptr;
    }
}

bool Object::removeChild(Object* child, bool destroy) {
    const auto found = std::find(children.begin(), children.end(), child);
    if (found == children.end()) {
        return false;
    }
    children.erase(found);
    // Cleared before the delete so that the child's destructor does not search this list again.
    child->parent = nullptr;
    if (destroy) {
        delete child;
    }
    return true;
}

void Object::removeAllChildren(bool destroy) {
    std::vector<Object*> removed;
    // The list is emptied and every parent pointer cleared before the first delete, so the
    // destructors of the children do not call back into detachChild and code they run sees no
    // children here.
    removed.swap(children);
    for (Object* child : removed) {
        child->parent = nullptr;
    }
    if (destroy) {
        for (Object* child : removed) {
            delete child;
        }
    }
}

Object* Object::getChild(int index) const {
    if (index < 0 || index >= getNumChildren()) {
        return nullptr;
    }
    return children[static_cast<std::size_t>(index)];
}

int Object::getChildIndex(const Object* child) const {
    const auto found = std::find(children.begin(), children.end(), child);
    return found == children.end() ? -1 : static_cast<int>(found - children.begin());
}

// Looks at direct children only and returns the first match when names repeat.
Object* Object::getChildByName(const std::string& childName) const {
    for (Object* child : children) {
        if (child->name == childName) {
            return child;
        }
    }
    return nullptr;
}

// Front means the end of the list, because later children are drawn over earlier ones.
void Object::moveChildToFront(Object* child) {
    const auto found = std::find(children.begin(), children.end(), child);
    if (found != children.end()) {
        children.erase(found);
        children.push_back(child);
    }
}

void Object::moveChildToBack(Object* child) {
    const auto found = std::find(children.begin(), children.end(), child);
    if (found != children.end()) {
        children.erase(found);
        children.insert(children.begin(), child);
    }
}

// The same modifier may be added twice and is then set up twice per draw.
void Object::addModifier(ObjectModifier* modifier) { modifiers.push_back(modifier); }

bool Object::removeModifier(ObjectModifier* modifier, bool destroy) {
    const auto found = std::find(modifiers.begin(), modifiers.end(), modifier);
    if (found == modifiers.end()) {
        return false;
    }
    modifiers.erase(found);
    if (destroy) {
        delete modifier;
    }
    return true;
}

void Object::addEvent(int type, Object* sink, const std::string& message, const Dictionary& dictionary) {
    EventCenter::get().addEvent(type, this, sink != nullptr ? sink : this, message, dictionary);
}

// Goes through window space with the matrices each node stored at its last draw, so both must have
// been drawn for the result to mean anything.
Point Object::objectToLocal(const Object& other, const Point& point) const {
    return globalToLocal(other.localToGlobal(point));
}

bool Object::isVisibleInHierarchy() const {
    for (const Object* node = this; node != nullptr; node = node->parent) {
        if (!node->visible) {
            return false;
        }
    }
    return true;
}

// Multiplies up the parent chain instead of reading appliedAlpha, which keeps the value of the
// last draw.
float Object::getHierarchyAlpha() const {
    float product = 1.0f;
    for (const Object* node = this; node != nullptr; node = node->parent) {
        product *= node->alpha;
    }
    return product;
}

}  // namespace lm
