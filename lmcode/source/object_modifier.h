#pragma once

namespace lm {

class Object;

// Brackets the drawing of an object and its whole subtree: the draw walk runs
// doSetUp after the object's transform and before it draws, and doSetDown
// after its children (cameras, geometry masks and frame buffers derive from
// it). An object does not own its modifiers; their creator keeps them alive.
class ObjectModifier {
public:
    virtual ~ObjectModifier() = default;

    // A new modifier of the same class; the caller owns it.
    virtual ObjectModifier* copy() const = 0;
    virtual void doSetUp(Object& object) = 0;
    virtual void doSetDown(Object& object) = 0;

    // The draw walk skips a disabled modifier.
    bool enabled = true;
};

// The camera type in force while drawing: 0 at start, 1 once a 2D camera has
// set its projection. Each object records it in its matrix set when drawn.
extern int currentCameraType;

}  // namespace lm
