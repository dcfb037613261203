#pragma once

#include <iosfwd>
#include <string>

namespace lm {

// A three-component point or vector. Two-dimensional code leaves z at 0.
// Equality allows 1e-6 per component, so values that went through float
// arithmetic still compare equal.
struct Point {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Point() = default;
    constexpr Point(float px, float py, float pz = 0.0f) : x(px), y(py), z(pz) {}

    void set(float px, float py, float pz = 0.0f);

    float getLength() const;
    float getLengthSquared() const;
    float getDist(const Point& other) const;
    // Divides by the length without a test: the zero point gives NaNs.
    Point getNormalized() const;
    // In place; a point of length 0 stays as it is.
    void normalize();
    Point getCross(const Point& p) const;
    // Rotation about the z axis; a positive angle turns clockwise on screen
    // (y grows downward). The result always has z = 0.
    Point getRotated(float degrees) const;

    Point& operator+=(const Point& p);
    Point& operator-=(const Point& p);

    // "Point(x,y,z)" in default stream formatting, e.g. Point(1.5,2,0).
    std::string toString() const;
    // Reads "Point(x,y,z)" or "Point(x,y)" (z = 0). Anything with fewer
    // numbers leaves the point at (0, 0, 0) and answers false.
    bool fromString(const std::string& text);
};

Point operator+(const Point& a, const Point& b);
Point operator-(const Point& a, const Point& b);
Point operator-(const Point& p);
Point operator*(const Point& p, float s);
Point operator*(float s, const Point& p);
Point operator/(const Point& p, float s);
// Component-wise product.
Point operator*(const Point& a, const Point& b);
bool operator==(const Point& a, const Point& b);

std::ostream& operator<<(std::ostream& out, const Point& p);

}  // namespace lm
