#pragma once

#include "lmcode/source/point.h"

namespace lm {

// An axis-aligned rectangle in screen coordinates: (x, y) is the top-left
// corner, y grows downward. Rectangles have no equality test.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    Rect() = default;
    Rect(float rx, float ry, float w, float h) : x(rx), y(ry), width(w), height(h) {}
    Rect(const Point& position, const Point& size) : x(position.x), y(position.y), width(size.x), height(size.y) {}

    void set(float rx, float ry, float w, float h);
    void setPosition(float rx, float ry);

    Point getPosition() const { return {x, y, 0.0f}; }
    Point getTopLeft() const { return {x, y, 0.0f}; }
    Point getSize() const { return {width, height, 0.0f}; }
    Point getTopRight() const { return {x + width, y, 0.0f}; }
    Point getBottomLeft() const { return {x, y + height, 0.0f}; }
    Point getBottomRight() const { return {x + width, y + height, 0.0f}; }

    // Grows to the smallest rectangle holding both this one and the point.
    void include(float px, float py);
    void include(const Point& p) { include(p.x, p.y); }
    // Includes the other's top-left corner, then its bottom-right corner.
    void include(const Rect& other);

    // All four edges count as inside.
    bool contains(float px, float py) const;
    bool contains(const Point& p) const { return contains(p.x, p.y); }
};

}  // namespace lm
