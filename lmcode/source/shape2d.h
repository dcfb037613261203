#pragma once

#include <vector>

#include <GLES2/gl2.h>

#include "lmcode/source/alignment.h"
#include "lmcode/source/color.h"
#include "lmcode/source/object.h"
#include "lmcode/source/point.h"
#include "lmcode/source/texture.h"
#include "lmcode/source/tween.h"

namespace lm {

// A scene-graph node that draws a polygon: its points filled with one GL
// primitive in the fill colour (optionally textured, the texture tinted by
// the fill colour), then optionally outlined in the stroke colour, with GL
// lines through the points or with a generated band (strokePoints). The
// texture is not owned; removeTexture(true) deletes it, unless it belongs to
// the resource store, which keeps its textures for every other user.
class Shape2D : public Object {
public:
    Shape2D();
    ~Shape2D() override = default;

    Object* copy() const override;
    void draw() override;
    bool addDrawState(DrawState& state) const override;
    // The points' bounding box; children do not count.
    Rect getBounds() const override;
    // Inside the fill triangles of the points, and inside every geometry mask
    // of the ancestors; only for shapes drawn under a 2D camera.
    bool pointInside(float x, float y, float z, bool global) override;
    void stopAllTweens(bool recurse) override;
    // The shape's keys, then the object's, with the type "Shape2D"; reading
    // ends by generating the outline band of the stored width.
    void read(XMLNode node) override;
    void write(XMLNode node) const override;
    int getSizeInBytes() const override;
    void updateAllTweens() override;

    // Each re-applies the alignment, so the offset follows the new bounds.
    Shape2D* addPoint(const Point& point);
    Shape2D* addPoint(float x, float y);
    Shape2D* addPoints(const std::vector<Point>& list);
    void clearPoints() { points.clear(); }
    // False (nothing changes) for an index outside the points.
    bool setPoint(int index, const Point& point);
    int getNumPoints() const { return int(points.size()); }
    std::vector<Point>& getPoints() { return points; }

    // Maps the texture onto the points by fit and alignment (texture_fit
    // codes); the texture is attached whether or not it is valid.
    Shape2D* placeTexture(Texture* newTexture, int fit = LM_TEX_FIT_NONE, int textureAlignment = LM_ALIGN_CENTER_CENTER);
    bool hasTexture() const { return texture != nullptr; }
    void removeTexture(bool deleteTexture);

    int getStrokeWidth() const { return strokeWidth; }
    // Switches to the generated outline band of the width (stroke codes);
    // a width below 1 turns the outline off and keeps the old band.
    void generateStroke(int width, int placement, int strokeJoin, int strokeCap);

    int fillDrawStyle = GL_TRIANGLE_FAN;
    Color fillColor{1, 1, 1, 1};
    Color strokeColor{1, 1, 1, 1};
    bool fillEnabled = true;
    bool strokeEnabled = false;
    bool useSimpleStroke = true;
    bool closed = true;
    Tween<Color> fillColorTween{&fillColor};
    std::vector<Point> points;
    std::vector<Point> texCoords;
    std::vector<Point> strokePoints;
    Texture* texture = nullptr;
    int cap = 0;
    int join = 0;
    int strokeWidth = 1;

protected:
    // Copies the shape's part (and then the object's) into a new shape.
    void copyShapeInto(Shape2D& copy) const;
};

}  // namespace lm
