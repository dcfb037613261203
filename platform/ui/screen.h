#pragma once

#include <string>

#include "platform/ui/geometry.h"

namespace ui {

enum class UserInterfaceIdiom { Unspecified = -1, Phone = 0, Pad = 1, TV = 2 };

// The device: its idiom (from `--idiom`, phone by default), its model (the
// machine's hardware name), its system's version (the kernel release) and
// how it is held, in the platform's numbers: 0 unknown, 1 portrait, 2
// portrait upside down, 3 landscape left, 4 landscape right, 5 face up, 6
// face down (a desk computer stands in landscape left).
struct Device {
    static UserInterfaceIdiom idiom();
    static void setIdiom(UserInterfaceIdiom idiom);
    static std::string model();
    static std::string systemVersion();
    static int orientation();
    static void setOrientation(int orientation);
};

// The main screen: bounds in points (portrait 320 × 568 on a phone,
// landscape 1024 × 768 on a tablet) and two pixels per point.
class Screen {
public:
    static Screen& main();
    Rect bounds() const { return bounds_; }
    double scale() const { return scale_; }
    // Chosen by the host from the idiom, or by tests.
    void setBounds(const Rect& bounds) { bounds_ = bounds; }
    void setScale(double scale) { scale_ = scale; }
    static Rect defaultBounds(UserInterfaceIdiom idiom);

private:
    Rect bounds_ = defaultBounds(UserInterfaceIdiom::Phone);
    double scale_ = 2;
};

}  // namespace ui
