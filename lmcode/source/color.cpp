/*
 * Colours are held as floats where 1 is full strength, and converted here to and from text, 0 to
 * 255 components and HSV. Text from toString has the rgba form that set reads back. In HSV the hue
 * is a fraction of the circle, not degrees.
 */
#include "lmcode/source/color.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>

#include "lmcode/source/tolerance.h"

namespace lm {

void Color::set(float cr, float cg, float cb, float ca)
{
    r = cr;
    g = cg;
    b = cb;
    a = ca;
}

void Color::set(const Color& other) { *this = other; }

void Color::set255(float cr, float cg, float cb, float ca) { set(cr / 255.0f, cg / 255.0f, cb / 255.0f, ca / 255.0f); }

// Tries each notation in turn; text matching none leaves transparent black and returns false.
bool Color::set(const std::string& text)
{
    const char* s = text.c_str();
    unsigned int hr = 0, hg = 0, hb = 0, ha = 0;
    // The count of parsed pairs tells the forms apart: "#FF8000" reads three and gets full alpha.
    int read = std::sscanf(s, "#%2x%2x%2x%2x", &hr, &hg, &hb, &ha);
    if (read == 4) {
        set255(float(hr), float(hg), float(hb), float(ha));
        return true;
    }
    if (read == 3) {
        set255(float(hr), float(hg), float(hb), 255.0f);
        return true;
    }
    int ir = 0, ig = 0, ib = 0;
    if (std::sscanf(s, "rgb(%d,%d,%d)", &ir, &ig, &ib) == 3) {
        set255(float(ir), float(ig), float(ib), 255.0f);
        return true;
    }
    float fr = 0.0f, fg = 0.0f, fb = 0.0f, fa = 0.0f;
    // Alpha runs to 255 here too, so "rgba(255,0,0,1)" is almost transparent.
    if (std::sscanf(s, "rgba(%f,%f,%f,%f)", &fr, &fg, &fb, &fa) == 4) {
        set255(fr, fg, fb, fa);
        return true;
    }
    set(0.0f, 0.0f, 0.0f, 0.0f);
    return false;
}

std::string Color::toString() const
{
    char text[200];
    std::snprintf(text, sizeof text, "rgba(%f,%f,%f,%f)", double(r * 255.0f), double(g * 255.0f),
                  double(b * 255.0f), double(a * 255.0f));
    return text;
}

Point Color::getHSV() const { return rgb2hsv(r, g, b); }

void Color::fromHSV(const Point& hsv) { *this = hsv2rgb(hsv.x, hsv.y, hsv.z); }

bool operator==(const Color& x, const Color& y)
{
    return nearlyEqual(x.r, y.r) && nearlyEqual(x.g, y.g) && nearlyEqual(x.b, y.b) && nearlyEqual(x.a, y.a);
}

std::ostream& operator<<(std::ostream& out, const Color& c) { return out << c.toString(); }

Point rgb2hsv(float r, float g, float b)
{
    float max = std::max({r, g, b});
    float min = std::min({r, g, b});
    // Black and grey return early, since the divisions by max and delta below would be by zero.
    if (max == 0.0f) return {0.0f, 0.0f, 0.0f};
    float delta = max - min;
    float saturation = delta / max;
    if (saturation == 0.0f) return {0.0f, 0.0f, max};
    float sector;
    if (r == max) {
        sector = (g - b) / delta;
    } else if (g == max) {
        sector = 2.0f + (b - r) / delta;
    } else {
        sector = 4.0f + (r - g) / delta;
    }
    float degrees = sector * 60.0f;
    // Reds with more blue than green come out negative: (1, 0, 0.5) gives -30, which becomes 330
    // and a hue of about 0.917.
    if (degrees < 0.0f) degrees += 360.0f;
    return {degrees / 360.0f, saturation, max};
}

Color hsv2rgb(float h, float s, float v)
{
    // Eased values overshoot: the hue goes round the circle, saturation and
    // value stop at their limits, and anything not finite counts as 0.
    const auto finite = [](float x) { return std::isfinite(x) ? x : 0.0f; };
    h = finite(h);
    // Keeps the fraction, so -0.25 becomes 0.75. A tiny negative hue can round up to exactly 1,
    // which the next check turns into 0.
    h -= std::floor(h);
    if (h >= 1.0f) {
        h = 0.0f;
    }
    s = std::clamp(finite(s), 0.0f, 1.0f);
    v = std::clamp(finite(v), 0.0f, 1.0f);
    // The circle has six sectors, with i the sector and f the position in it. Hue 0.5 at full
    // saturation and value gives i = 3, f = 0, p = 0 and q = 1, so the result is (0, 1, 1), cyan.
    double sector = double(h) * 360.0 / 60.0;
    double i = std::floor(sector);
    double f = sector - i;
    float p = float(v * (1.0 - s));
    float q = float(v * (1.0 - s * f));
    float t = float(v * (1.0 - s * (1.0 - f)));
    if (!(i >= 0.0 && i < 6.0)) return {0.0f, 0.0f, 0.0f, 0.0f};
    switch (int(i)) {
    case 0: return {v, t, p, 1.0f};
    case 1: return {q, v, p, 1.0f};
    case 2: return {p, v, t, 1.0f};
    case 3: return {p, q, v, 1.0f};
    case 4: return {t, p, v, 1.0f};
    case 5: return {v, p, q, 1.0f};
    default: return {0.0f, 0.0f, 0.0f, 0.0f};
    }
}

}  // namespace lm
