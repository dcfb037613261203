/*
 * Holds a polygon's points and derives from them what is drawn and hit-tested. The point list is
 * the source: placeTexture computes texCoords from it and generateStroke computes strokePoints,
 * and neither result is refreshed when points change later, so both calls belong after the last
 * point is in place. draw then picks between the plain and the textured fill, and between GL lines
 * and the generated band. Writing stores the points but neither derived list, and reading rebuilds
 * the band. Code that adds a field has to consider copyShapeInto, addDrawState, write and read
 * together.
 */
#include "lmcode/source/shape2d.h"

#include <cmath>

#include <cstring>

#include "lmcode/source/base64.h"
#include "lmcode/source/draw.h"
#include "lmcode/source/geometry.h"
#include "lmcode/source/geometry_mask.h"
#include "lmcode/source/object_ref.h"
#include "lmcode/source/resource_store.h"
#include "lmcode/source/gl_state.h"
#include "lmcode/source/stroke.h"
#include "lmcode/source/xml.h"

namespace lm {

namespace {

// Whether p lies in one of the triangles the primitive makes of the points.
bool insideFill(const std::vector<Point>& pts, int primitive, const Point& p)
{
    const std::size_t n = pts.size();
    if (n < 3) {
        return false;
    }
    switch (primitive) {
    case GL_TRIANGLES:
        // Points left over after the last full triple form no triangle: with 7 points, 0-2 and 3-5
        // are tested and point 6 is ignored. Writing the bound as i + 2 < n also avoids an
        // unsigned subtraction.
        for (std::size_t i = 0; i + 2 < n; i += 3) {
            if (pointInTriangle(p, pts[i], pts[i + 1], pts[i + 2])) {
                return true;
            }
        }
        return false;
    case GL_TRIANGLE_STRIP:
        // Neighbouring triangles share two points, so 4 points give the triangles (0,1,2) and
        // (1,2,3).
        for (std::size_t i = 0; i + 2 < n; ++i) {
            if (pointInTriangle(p, pts[i], pts[i + 1], pts[i + 2])) {
                return true;
            }
        }
        return false;
    case GL_TRIANGLE_FAN:
        for (std::size_t i = 1; i + 1 < n; ++i) {
            if (pointInTriangle(p, pts[0], pts[i], pts[i + 1])) {
                return true;
            }
        }
        return pointInTriangle(p, pts[0], pts[1], pts[n - 1]);
    // Line and point primitives enclose no area, so a shape filled with one of them is never hit.
    default:
        return false;
    }
}

// The raw point list: three 32-bit floats per point, in the byte order of
// this (little-endian) machine.
std::string pointBytes(const std::vector<Point>& pts)
{
    // Twelve bytes per point: two points make 24 bytes, the second starting at offset 12.
    // pointsOfBytes relies on the same layout, so the two must change together.
    std::string bytes(pts.size() * 12, '\0');
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const float xyz[3] = {pts[i].x, pts[i].y, pts[i].z};
        std::memcpy(bytes.data() + i * 12, xyz, 12);
    }
    return bytes;
}

std::vector<Point> pointsOfBytes(const std::string& bytes)
{
    // The division drops an incomplete point at the end: 30 bytes give 2 points, and the last 6
    // bytes are ignored. An empty string gives no points.
    std::vector<Point> pts(bytes.size() / 12);
    for (std::size_t i = 0; i < pts.size(); ++i) {
        float xyz[3];
        // Copied rather than read through a float pointer, because the string's bytes need not be
        // aligned for floats.
        std::memcpy(xyz, bytes.data() + i * 12, 12);
        pts[i] = Point(xyz[0], xyz[1], xyz[2]);
    }
    return pts;
}

}  // namespace

Shape2D::Shape2D() = default;

Object* Shape2D::copy() const
{
    auto* shape = new Shape2D();
    copyShapeInto(*shape);
    return shape;
}

// Takes the target by reference and leaves its creation to copy(), so the same field list can fill
// another object that is a Shape2D. A field missing here keeps its default value in the copy.
void Shape2D::copyShapeInto(Shape2D& copy) const
{
    copy.fillDrawStyle = fillDrawStyle;
    copy.fillColor = fillColor;
    copy.strokeColor = strokeColor;
    copy.fillEnabled = fillEnabled;
    copy.strokeEnabled = strokeEnabled;
    copy.useSimpleStroke = useSimpleStroke;
    copy.closed = closed;
    copy.strokeWidth = strokeWidth;
    copy.cap = cap;
    copy.join = join;
    copy.points = points;
    copy.texCoords = texCoords;
    copy.strokePoints = strokePoints;
    // Only the pointer is copied, so both shapes then use the same texture. Before one of them
    // deletes it through removeTexture(true), the other must have stopped using it.
    copy.texture = texture;
    copy.fillColorTween.copyFrom(fillColorTween);
    copyInto(copy);
}

// Feeds in the shape's own fields that draw() reads, so that a change to one of them shows in the
// state. The cap and join codes are absent because draw() doesn't read them. A new field that
// alters the picture has to be added here as well.
bool Shape2D::addDrawState(DrawState& state) const
{
    state.add(fillDrawStyle);
    state.add(fillColor);
    state.add(strokeColor);
    state.add(fillEnabled);
    state.add(strokeEnabled);
    state.add(useSimpleStroke);
    state.add(closed);
    state.add(points);
    state.add(texCoords);
    state.add(strokePoints);
    state.add(strokeWidth);
    state.add(texture);
    // The pointer stays the same while the texture behind it changes, for instance when its file
    // finishes loading, so the texture adds its own state too.
    if (texture != nullptr) {
        texture->addDrawState(state);
    }
    return Object::addDrawState(state);
}

void Shape2D::draw()
{
    OpenGLState& state = OpenGLState::get();
    // Multiplied into both colours' alpha for the visibility tests: a fill alpha of 0.5 under an
    // applied alpha of 0.5 is tested as 0.25.
    const float a = getAppliedAlpha();
    // A texture whose file is still being read shows nothing yet; nor does a
    // fill or stroke that is wholly transparent, which is not drawn.
    if (fillEnabled && !(texture != nullptr && texture->isLoading()) && !state.drawsNothingAt(fillColor.a * a)) {
        state.setColor(fillColor, a);
        // A texture that is neither loading nor valid doesn't hide the shape: the fill falls back
        // to the plain colour.
        if (texture != nullptr && texture->isValid()) {
            drawTexturedPoints(points, *texture, texCoords, GLenum(fillDrawStyle));
        } else {
            drawPoints(points, GLenum(fillDrawStyle));
        }
    }
    // Drawn after the fill, so that the outline lies on top of it.
    if (strokeEnabled && !state.drawsNothingAt(strokeColor.a * a)) {
        state.setColor(strokeColor, a);
        if (useSimpleStroke) {
            state.setLineWidth(float(strokeWidth));
            drawPoints(points, closed ? GL_LINE_LOOP : GL_LINE_STRIP);
        } else {
            // The band already has the stroke's width in its geometry, so no line width is set
            // here. It is laid out by strokeBand as one triangle strip.
            drawPoints(strokePoints, GL_TRIANGLE_STRIP);
        }
    }
}

Rect Shape2D::getBounds() const
{
    if (points.empty()) {
        return Rect();
    }
    // Starting from the first point keeps the origin out of the box: a shape with points from
    // (10,10) to (20,30) must not have bounds reaching back to (0,0).
    Rect bounds(points.front().x, points.front().y, 0, 0);
    for (const Point& p : points) {
        bounds.include(p);
    }
    return bounds;
}

// The cheap refusals come first, then the point is brought into local coordinates, then the
// ancestors' masks are asked, and last the fill triangles. fillEnabled and the stroke play no
// part: a shape showing only its outline is still hit in its interior, and the part of a band
// outside the points is not.
bool Shape2D::pointInside(float x, float y, float z, bool global)
{
    if (!visible || getMatrixSet().cameraType != 1) {
        return false;
    }
    const Point local = global ? globalToLocal(Point(x, y, z)) : Point(x, y, z);
    // A shape that was never drawn (or drawn with scale 0) maps no window
    // point: the triangle test must not see NaNs.
    if (!std::isfinite(local.x) || !std::isfinite(local.y)) {
        return false;
    }
    for (const Object* ancestor = getParent(); ancestor != nullptr; ancestor = ancestor->getParent()) {
        for (const ObjectModifier* modifier : ancestor->getModifiers()) {
            const auto* mask = dynamic_cast<const GeometryMask*>(modifier);
            // The local point is converted into the ancestor's coordinates before its mask is
            // asked. One refusing mask is enough to reject the point; modifiers of other kinds are
            // skipped by the cast.
            if (mask != nullptr && !mask->pointInside(ancestor->objectToLocal(*this, local))) {
                return false;
            }
        }
    }
    return insideFill(points, fillDrawStyle, local);
}

void Shape2D::write(XMLNode node) const
{
    node.addChild("fillDrawStyle").setInnerInt(fillDrawStyle);
    node.addChild("fillColor").setInnerString(fillColor.toString());
    node.addChild("strokeColor").setInnerString(strokeColor.toString());
    node.addChild("fillEnabled").setInnerInt(fillEnabled ? 1 : 0);
    node.addChild("strokeEnabled").setInnerInt(strokeEnabled ? 1 : 0);
    node.addChild("useSimpleStroke").setInnerInt(useSimpleStroke ? 1 : 0);
    node.addChild("closed").setInnerInt(closed ? 1 : 0);
    node.addChild("drawBounds").setInnerInt(showBounds);
    node.addChild("cap").setInnerInt(cap);
    node.addChild("join").setInnerInt(join);
    node.addChild("stroke_width").setInnerInt(strokeWidth);
    // The points travel as base64 text, since raw float bytes may include zeros and other
    // characters XML can't hold. One point, 12 bytes, becomes 16 characters.
    const std::string bytes = pointBytes(points);
    const std::string text = base64Encode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    node.addChild("points").getHandle().append_child(pugi::node_cdata).set_value(text.c_str());
    Object::write(node);
    // Set after Object::write, so this value stands whatever the base class wrote for the
    // attribute.
    node.setAttribute("type", "Shape2D");
}

void Shape2D::read(XMLNode node)
{
    fillDrawStyle = node.getChild("fillDrawStyle").getInnerInt();
    fillColor.set(node.getChild("fillColor").getInnerString());
    strokeColor.set(node.getChild("strokeColor").getInnerString());
    fillEnabled = node.getChild("fillEnabled").getInnerInt() != 0;
    strokeEnabled = node.getChild("strokeEnabled").getInnerInt() != 0;
    useSimpleStroke = node.getChild("useSimpleStroke").getInnerInt() != 0;
    closed = node.getChild("closed").getInnerInt() != 0;
    showBounds = node.getChild("drawBounds").getInnerInt();
    cap = node.getChild("cap").getInnerInt();
    join = node.getChild("join").getInnerInt();
    const int width = node.getChild("stroke_width").getInnerInt();
    points = pointsOfBytes(base64Decode(node.getChild("points").getInnerString()));
    Object::read(node);
    // Has to follow the decoding of the points, because the band is computed from them.
    generateStroke(width, LM_STROKE_PLACE_CENTER, LM_STROKE_JOIN_MITER, 0);
}

void Shape2D::stopAllTweens(bool recurse)
{
    Object::stopAllTweens(recurse);
    fillColorTween.stop(false);
}

int Shape2D::getSizeInBytes() const
{
    // Counts capacity rather than size, since reserved but unused elements occupy memory too. The
    // texture is not included.
    return int(sizeof(Shape2D) + (points.capacity() + texCoords.capacity() + strokePoints.capacity()) * sizeof(Point));
}

void Shape2D::updateAllTweens()
{
    // A tween completion may delete this shape: its own colour tween runs
    // only while the shape still exists.
    if (!fillColorTween.isRunning()) {
        // Nothing of the shape is touched after this call, so this path needs no ObjectRef.
        Object::updateAllTweens();
        return;
    }
    const ObjectRef self(this);
    Object::updateAllTweens();
    if (!self.expired()) fillColorTween.update();
}

Shape2D* Shape2D::addPoint(const Point& point)
{
    points.push_back(point);
    setAlignment(getAlignment());
    return this;
}

Shape2D* Shape2D::addPoint(float x, float y)
{
    return addPoint(Point(x, y, 0));
}

// The list must not be this shape's own points: addPoint grows that vector, which may move its
// elements while the loop is still reading them.
Shape2D* Shape2D::addPoints(const std::vector<Point>& list)
{
    for (const Point& p : list) {
        addPoint(p);
    }
    return this;
}

// Replaces the point only: unlike addPoint it doesn't re-apply the alignment, and texCoords and
// strokePoints keep the values computed from the old point.
bool Shape2D::setPoint(int index, const Point& point)
{
    if (index < 0 || index >= int(points.size())) {
        return false;
    }
    points[std::size_t(index)] = point;
    return true;
}

Shape2D* Shape2D::placeTexture(Texture* newTexture, int fit, int textureAlignment)
{
    // Coordinates can only be fitted to a known size. Otherwise the old texCoords stay, and
    // placeTexture has to be called again once the size is known. The list gets one entry per
    // point, so points added later have none.
    if (newTexture != nullptr && newTexture->hasSize()) {
        texCoords.assign(points.size(), Point());
        textureFit(getBounds(), *newTexture, fit, textureAlignment, texCoords, points);
    }
    texture = newTexture;
    return this;
}

void Shape2D::removeTexture(bool deleteTexture)
{
    if (deleteTexture) {
        // A texture of the resource store is shared by every user of its
        // file and lives as long as the process: it is only let go.
        if (!isStoreResource(texture)) {
            delete texture;
        }
        texture = nullptr;
    }
}

// Width and style are recorded before the early return, so a width of 0 is remembered although no
// band is built. The closed flag and the points are read at this moment; changing either later
// calls for another generateStroke.
void Shape2D::generateStroke(int width, int placement, int strokeJoin, int strokeCap)
{
    useSimpleStroke = false;
    strokeWidth = width;
    cap = strokeCap;
    join = strokeJoin;
    strokeEnabled = width > 0;
    if (width < 1) {
        return;
    }
    strokePoints = strokeBand(points, closed, float(width), placement, strokeJoin);
}

}  // namespace lm
