#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "lmcode/source/draw_state.h"
#include "lmcode/source/alignment.h"
#include "lmcode/source/dictionary.h"
#include "lmcode/source/matrix_set.h"
#include "lmcode/source/object_ref.h"
#include "lmcode/source/point.h"
#include "lmcode/source/rect.h"
#include "lmcode/source/tween.h"
#include "lmcode/source/xml.h"

namespace lm {

class Event;
class ObjectModifier;

// Enter/leave and drag state of an object registered for input events.
struct EventMemory {
    // −1 outside, 1 inside, −2 entered in this event, 2 left in this event.
    int insideState = -1;
    // 1 while a mouse drag that began on the object lasts, −1 otherwise.
    int dragState = -1;
};

// The node of the scene graph and the base of every view, scene, widget and
// worker. A node has a transform (position, rotation about an axis, scale,
// then an offset), an alpha, a visibility flag, five tweens over those,
// ordered children that it owns, modifiers that wrap its drawing (not owned)
// and its event memory.
//
// Each frame the window walks the tree from its root twice: updateTree (the
// tweens, update(), then the children) and drawTree (transform, modifiers,
// draw(), then the children). Subclasses give behaviour through the virtual
// operations; the base draws and updates nothing.
//
// Deleting a node is safe at any time on the main thread, also from within
// its own update, tween completion, event or message handler: the walks hold
// references that notice the deletion and stop, and a deleted node leaves its
// parent's child list, the event center, the message center and any pending
// worker's notify slot.
class Object {
public:
    // matrixOrder values.
    enum MatrixOrder { TranslateRotateScale = 0, RotateScaleTranslate = 1 };

    Object();
    explicit Object(const std::string& objectName);
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // A new node of the same class with the same properties, tweens, copied
    // children, cloned modifiers (owned by whoever owns the copy) and
    // duplicated event registrations; no name, a new uid, no parent.
    virtual Object* copy() const;
    virtual void draw() {}
    // Debug outline of the bounds, drawn by the installed outline painter.
    virtual void drawBounds();
    virtual void update() {}
    virtual void eventHandler(Event& event);
    // Passes the message to the parent with a null sender, so it reaches the
    // first ancestor that handles it.
    virtual void messageHandler(const std::string& message, const Dictionary& dictionary, Object* sender);
    // Union of the children's frames: the first child's frame whatever its
    // visibility, grown by every visible child's; (0, 0, 0, 0) without children.
    virtual Rect getBounds() const;
    // Without children: the (window point, when global) inside the bounds.
    // With children: whether any child is hit; the node's own area is not tested.
    virtual bool pointInside(float x, float y, float z, bool global);
    // Stores the code and sets offset x and y so the bounds sit at that
    // corner, edge or centre of the origin. Not re-applied when the bounds change.
    virtual void setAlignment(int code);
    // Stops the five tweens where they are; with recurse, those of every descendant too.
    virtual void stopAllTweens(bool recurse);
    // Reads uid, name, position, scale, alpha, rotation, rotationAxis, offset,
    // visible, matrixOrder and alignment from the node's child elements, then
    // applies the alignment. A malformed point reads as (0, 0, 0).
    virtual void read(XMLNode node);
    // Sets "type" = "Object" and writes those child elements, in that order.
    virtual void write(XMLNode node) const;
    virtual void drawTree();
    // Adds what this node's own draw reads to the state (its transform,
    // alpha, children and modifiers; a subclass that draws adds its own
    // fields first); false when a part of it cannot tell (a modifier that
    // does not know), so the frame must draw.
    virtual bool addDrawState(DrawState& state) const;
    // The same for the whole subtree, as the draw walk sees it.
    bool addDrawStateTree(DrawState& state) const;
    virtual void updateTree();
    virtual int getSizeInBytes() const;
    // Steps positionTween, scaleTween, offsetTween, alphaTween, rotationTween.
    // A completion may destroy this node, so an override that steps more
    // tweens checks first:
    //     const ObjectRef self(this);
    //     Object::updateAllTweens();
    //     if (!self.expired()) fillColorTween.update();
    virtual void updateAllTweens();

    // Children. A node is in at most one child list.
    // Moves a child that has a parent (with a warning line) and appends it on
    // top. Answers the child, with its own type.
    template <typename Child>
    Child* addChild(Child* child) {
        appendChild(child);
        return child;
    }
    // Moves it silently; index from 0 to getNumChildren().
    template <typename Child>
    Child* addChildAt(Child* child, int index) {
        insertChild(child, index);
        return child;
    }
    bool removeChild(Object* child, bool destroy);
    void removeAllChildren(bool destroy);
    int getNumChildren() const { return static_cast<int>(children.size()); }
    Object* getChild(int index) const;
    int getChildIndex(const Object* child) const;
    Object* getChildByName(const std::string& childName) const;
    void moveChildToFront(Object* child);
    void moveChildToBack(Object* child);
    Object* getParent() const { return parent; }

    void addModifier(ObjectModifier* modifier);
    bool removeModifier(ObjectModifier* modifier, bool destroy);
    const std::vector<ObjectModifier*>& getModifiers() const { return modifiers; }

    // Registers this node for an event type; a null sink means the node itself.
    void addEvent(int type, Object* sink = nullptr, const std::string& message = "",
                  const Dictionary& dictionary = Dictionary());

    float getWidth() const { return getBounds().width; }
    float getHeight() const { return getBounds().height; }
    float getScaledWidth() const { return getWidth() * scale.x; }
    float getScaledHeight() const { return getHeight() * scale.y; }
    // The bounds as seen in the parent's space: position + R(corner + offset)·scale
    // for the four corners, R turning about z by rotation; ignores
    // rotationAxis and matrixOrder.
    Rect getFrame() const;
    // Multiplies the current modelview by the node's transform (position,
    // rotation and scale in its matrix order, then the offset); geometry
    // masks place their shape with it.
    void applyTransform();
    // Through the matrices of the last draw.
    Point globalToLocal(const Point& point) const { return matrixSet.unproject(point); }
    Point localToGlobal(const Point& point) const { return matrixSet.project(point); }
    // The other node's local point, in this node's local space.
    Point objectToLocal(const Object& other, const Point& point) const;
    bool isVisibleInHierarchy() const;
    // alpha times every ancestor's alpha, as they are now.
    float getHierarchyAlpha() const;
    int getTotalSizeInBytes() const;

    int getAlignment() const { return alignment; }
    int getDrawOrder() const { return drawOrder; }
    float getAppliedAlpha() const { return appliedAlpha; }
    const MatrixSet& getMatrixSet() const { return matrixSet; }
    std::uint32_t getUid() const { return uid; }
    EventMemory* getEventMemory() const { return eventMemory.get(); }

    std::string name;
    float alpha = 1.0f;
    Point scale{1.0f, 1.0f, 1.0f};
    Point position;
    float rotation = 0.0f;
    Point rotationAxis{0.0f, 0.0f, 1.0f};
    Point offset;
    bool visible = true;
    int showBounds = 0;
    int matrixOrder = TranslateRotateScale;
    Tween<Point> positionTween{&position};
    Tween<Point> scaleTween{&scale};
    Tween<Point> offsetTween{&offset};
    Tween<float> alphaTween{&alpha};
    Tween<float> rotationTween{&rotation};

protected:
    // Copies the base node's part into a freshly made node of the subclass:
    // properties, tweens, children, modifiers and event registrations.
    void copyInto(Object& copy) const;

    std::unique_ptr<EventMemory> eventMemory;
    int drawOrder = -1;
    float appliedAlpha = 1.0f;
    MatrixSet matrixSet;
    std::vector<Object*> children;
    Object* parent = nullptr;
    std::vector<ObjectModifier*> modifiers;
    std::uint32_t uid;
    int alignment = 0;

private:
    friend class EventCenter;
    friend class ObjectRef;

    void appendChild(Object* child);
    void insertChild(Object* child, int index);
    // Leaves the child list without deleting it.
    void detachChild(Object* child);
    std::vector<ObjectRef> childRefs() const;
    // Runs walk on each child present at the start that is still attached;
    // false (and stops) once `self`, this node, was destroyed.
    bool walkChildren(const ObjectRef& self, void (Object::*walk)());

    // Read by ObjectRef; reset first thing in the destructor.
    std::shared_ptr<Object* const> life_;
};

// Draws the debug outline of an object's bounds (installed by the GL drawing
// code; without one, showBounds draws nothing).
using BoundsOutlinePainter = void (*)(const Object& object);
void setBoundsOutlinePainter(BoundsOutlinePainter painter);

}  // namespace lm
