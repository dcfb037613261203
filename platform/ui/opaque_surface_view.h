#pragma once

#include <cairo.h>

#include <mutex>

namespace ui {

// What an image is drawn from: an ARGB32 surface whose every pixel is opaque
// is drawn through an RGB24 surface over the same pixels, so that pixman
// copies it where it would blend (drawing an opaque pixel over another
// gives that pixel; the results are the same to the bit). Found out once,
// at the first draw, by reading the alpha bytes.
class OpaqueSurfaceView {
public:
    OpaqueSurfaceView() = default;
    ~OpaqueSurfaceView();
    OpaqueSurfaceView(const OpaqueSurfaceView&) = delete;
    OpaqueSurfaceView& operator=(const OpaqueSurfaceView&) = delete;

    // `surface` itself, or its RGB24 view when it is ARGB32 and opaque.
    // Always called with the same surface, whose pixels do not change after
    // the first call (the decision and the view are kept).
    cairo_surface_t* drawnFrom(cairo_surface_t* surface) const;
    // Whether every pixel of `surface` is opaque (RGB24, or ARGB32 with
    // every alpha 255).
    bool isOpaque(cairo_surface_t* surface) const;

private:
    void decide(cairo_surface_t* surface) const;

    mutable std::once_flag decided_;
    mutable bool opaque_ = false;
    mutable cairo_surface_t* view_ = nullptr;
};

}  // namespace ui
