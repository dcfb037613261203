/*
 * Implements vector arithmetic, rotation, text conversion and tolerant comparison for Point.
 * Lengths and distances go through getLengthSquared, so z counts in them even for two-dimensional
 * use. toString and fromString share one text form, and the stream operator writes it.
 */
#include "lmcode/source/point.h"

#include <cmath>
#include <cstdio>
#include <ostream>
#include <sstream>

#include "lmcode/source/tolerance.h"

namespace lm {

void Point::set(float px, float py, float pz)
{
    x = px;
    y = py;
    z = pz;
}

float Point::getLength() const { return std::sqrt(getLengthSquared()); }

float Point::getLengthSquared() const { return x * x + y * y + z * z; }

float Point::getDist(const Point& other) const { return (other - *this).getLength(); }

Point Point::getNormalized() const
{
    float length = getLength();
    return {x / length, y / length, z / length};
}

void Point::normalize()
{
    float length = getLength();
    // Also catches tiny components such as 1e-30, whose squares underflow to 0 in float; dividing
    // them by that length would give infinity.
    if (length == 0.0f) return;
    if (x != 0.0f) x /= length;
    if (y != 0.0f) y /= length;
    if (z != 0.0f) z /= length;
}

Point Point::getCross(const Point& p) const
{
    return {y * p.z - z * p.y, z * p.x - x * p.z, x * p.y - y * p.x};
}

Point Point::getRotated(float degrees) const
{
    constexpr float pi = 3.1415927f;
    float theta = degrees / 180.0f * pi;
    float c = std::cos(theta);
    float s = std::sin(theta);
    // Turns in the xy plane: (1, 0) by 90 degrees gives about (0, 1).
    return {x * c - y * s, x * s + y * c, 0.0f};
}

Point& Point::operator+=(const Point& p)
{
    x += p.x;
    y += p.y;
    z += p.z;
    return *this;
}

Point& Point::operator-=(const Point& p)
{
    x -= p.x;
    y -= p.y;
    z -= p.z;
    return *this;
}

std::string Point::toString() const
{
    std::ostringstream out;
    // Default precision is six significant digits: 1234567 is written as 1.23457e+06, so reading
    // the text back may not restore the exact value.
    out << "Point(" << x << "," << y << "," << z << ")";
    return out.str();
}

bool Point::fromString(const std::string& text)
{
    float px = 0.0f, py = 0.0f, pz = 0.0f;
    // sscanf returns how many numbers it stored: "Point(3,4)" gives 2, because the second comma of
    // the format finds no match.
    int read = std::sscanf(text.c_str(), "Point(%f,%f,%f)", &px, &py, &pz);
    if (read >= 2) {
        set(px, py, read == 3 ? pz : 0.0f);
        return true;
    }
    set(0.0f, 0.0f, 0.0f);
    return false;
}

Point operator+(const Point& a, const Point& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Point operator-(const Point& a, const Point& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Point operator-(const Point& p) { return {-p.x, -p.y, -p.z}; }
Point operator*(const Point& p, float s) { return {p.x * s, p.y * s, p.z * s}; }
Point operator*(float s, const Point& p) { return p * s; }
Point operator/(const Point& p, float s) { return {p.x / s, p.y / s, p.z / s}; }
Point operator*(const Point& a, const Point& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

bool operator==(const Point& a, const Point& b)
{
    // The tolerance makes equality non-transitive: a can equal b and b equal c while a differs
    // from c.
    return nearlyEqual(a.x, b.x) && nearlyEqual(a.y, b.y) && nearlyEqual(a.z, b.z);
}

std::ostream& operator<<(std::ostream& out, const Point& p) { return out << p.toString(); }

}  // namespace lm
