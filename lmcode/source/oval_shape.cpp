/*
 * Builds an ellipse outline by stepping an angle evenly round the full circle. Both constructors
 * and later size changes go through reshape, which keeps width, height, the points and a shown
 * stroke in step.
 */
#include "lmcode/source/oval_shape.h"

#include <cmath>

#include "lmcode/source/stroke.h"

namespace lm {

namespace {

Point ovalPoint(float w, float h, int n, int i)
{
    // With w 100, h 60, n 4 and i 1, theta is a quarter turn and the point is about (0, 30).
    const float theta = (6.2831855f / float(n)) * float(i);
    return Point(float(w / 2 * std::cos(double(theta))), float(h / 2 * std::sin(double(theta))), 0);
}

}  // namespace

OvalShape::OvalShape() : OvalShape(100, 100, 30) {}

OvalShape::OvalShape(float ovalWidth, float ovalHeight, int numPoints)
{
    reshape(ovalWidth, ovalHeight, numPoints);
}

Object* OvalShape::copy() const
{
    // Zero points, so the constructor adds none before copyShapeInto runs.
    auto* shape = new OvalShape(width, height, 0);
    copyShapeInto(*shape);
    return shape;
}

void OvalShape::reshape(float ovalWidth, float ovalHeight, int numPoints)
{
    width = ovalWidth;
    height = ovalHeight;
    if (numPoints == getNumPoints()) {
        for (int i = 0; i < numPoints; ++i) {
            setPoint(i, ovalPoint(width, height, numPoints, i));
        }
        setAlignment(getAlignment());
    } else {
        clearPoints();
        for (int i = 0; i < numPoints; ++i) {
            addPoint(ovalPoint(width, height, numPoints, i));
        }
    }
    if (strokeEnabled) {
        generateStroke(strokeWidth, LM_STROKE_PLACE_CENTER, LM_STROKE_JOIN_MITER, 0);
    }
}

}  // namespace lm
