#pragma once

#include "lmcode/source/shape2d.h"

namespace lm {

// An ellipse of a number of points centred on the local origin, starting at
// (width / 2, 0) and running clockwise on screen.
class OvalShape : public Shape2D {
public:
    OvalShape();
    OvalShape(float ovalWidth, float ovalHeight, int numPoints);

    Object* copy() const override;

    // Same point count: the points move in place; another count rebuilds them.
    // A shown outline is generated again (centred, mitred).
    void reshape(float ovalWidth, float ovalHeight, int numPoints);

    float width = 0;
    float height = 0;
};

}  // namespace lm
