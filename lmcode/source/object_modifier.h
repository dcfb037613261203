#pragma once

#include <memory>

#include "lmcode/source/draw_state.h"

namespace lm {

class Object;

// Brackets the drawing of an object and its whole subtree: the draw walk runs
// doSetUp after the object's transform and before it draws, and doSetDown
// after its children (cameras, geometry masks and frame buffers derive from
// it). An object does not own its modifiers; their creator keeps them alive.
//
// Set-down always follows a set-up, also when the object is destroyed during
// its own draw or a child's: the object is null then, and the state the
// modifier changed (a stencil test, a pushed projection, a bound frame
// buffer) must be restored all the same, or the rest of the frame draws
// wrongly. A modifier destroyed during the draw it was set up for is skipped.
class ObjectModifier {
public:
    ObjectModifier() = default;
    ObjectModifier(const ObjectModifier&) = delete;
    ObjectModifier& operator=(const ObjectModifier&) = delete;
    virtual ~ObjectModifier() = default;

    // A new modifier of the same class; the caller owns it.
    virtual ObjectModifier* copy() const = 0;
    virtual void doSetUp(Object& object) = 0;
    virtual void doSetDown(Object* object) = 0;
    // Adds what the modifier's set-up and set-down read to the state; false
    // (the default) when it cannot tell, so every frame draws.
    virtual bool addDrawState(DrawState& state) const;

    // Reads expired once this modifier is destroyed.
    std::weak_ptr<const void> lifetime() const { return life; }

    // The draw walk skips a disabled modifier.
    bool enabled = true;

private:
    std::shared_ptr<const void> life = std::make_shared<int>(0);
};

// The camera type in force while drawing: 0 at start, 1 once a 2D camera has
// set its projection. Each object records it in its matrix set when drawn.
extern int currentCameraType;

}  // namespace lm
