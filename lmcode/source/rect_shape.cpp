/*
 * Builds the outline points of a rectangle, square-cornered or rounded, for the shape class it
 * derives from. The constructors and reshape share buildPoints, which picks the outline by the
 * radius. The constructors that take a picture first build points of its size and then place the
 * texture on them.
 */
#include "lmcode/source/rect_shape.h"

#include "lmcode/source/draw.h"
#include "lmcode/source/resource_store.h"
#include "lmcode/source/stroke.h"

namespace lm {

RectShape::RectShape() : RectShape(100, 100, 0) {}

RectShape::RectShape(float width, float height, float radius)
{
    cornerRadius = radius;
    buildPoints(width, height, radius);
}

RectShape::RectShape(Texture* newTexture, int fit, int textureAlignment)
{
    // A null texture leaves the shape without points, yet is still passed on to placeTexture.
    if (newTexture != nullptr) {
        buildPoints(float(newTexture->getWidth()), float(newTexture->getHeight()), 0);
    }
    placeTexture(newTexture, fit, textureAlignment);
}

RectShape::RectShape(const FilePath& imagePath, int keepImage, int fit, int textureAlignment)
{
    Texture* stored = getTexture(imagePath, keepImage);
    if (stored != nullptr && stored->hasSize()) {
        buildPoints(float(stored->getWidth()), float(stored->getHeight()), 0);
        placeTexture(stored, fit, textureAlignment);
    }
}

Object* RectShape::copy() const
{
    auto* shape = new RectShape();
    shape->cornerRadius = cornerRadius;
    copyShapeInto(*shape);
    return shape;
}

bool RectShape::pointInside(float x, float y, float z, bool global)
{
    return Shape2D::pointInside(x, y, z, global);
}

void RectShape::buildPoints(float width, float height, float radius)
{
    if (radius > 0) {
        addPoints(roundedRectPoints(width, height, radius));
    } else {
        addPoints({Point(0, 0), Point(width, 0), Point(width, height), Point(0, height)});
    }
}

void RectShape::reshape(float width, float height, float radius)
{
    // The order matters: setting the alignment to its own value applies it to the new points, and
    // the outline is generated last, from the finished shape.
    clearPoints();
    buildPoints(width, height, radius);
    setAlignment(getAlignment());
    if (strokeEnabled) {
        generateStroke(strokeWidth, LM_STROKE_PLACE_CENTER, LM_STROKE_JOIN_MITER, 0);
    }
}

}  // namespace lm
