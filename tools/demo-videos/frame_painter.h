#pragma once

#include <cairo.h>

#include "tools/demo-videos/demo_clips.h"

namespace demo_videos {

// Draws the frames of a demo clip with cairo: the sidebar and background
// every frame, the title card (a key-art scene, the title in its lower left
// corner) for the first second and a half, then moving
// shapes, and a running clock at the bottom throughout. Frame n of a clip is
// always the same picture.
class FramePainter {
public:
    explicit FramePainter(const DemoClip& clip);
    ~FramePainter();
    FramePainter(const FramePainter&) = delete;
    FramePainter& operator=(const FramePainter&) = delete;

    // Paints frame `index` and answers the surface (ARGB32, the clip's size).
    cairo_surface_t* paint(int index);

private:
    void paintTitle(double seconds);
    // The title card without the fade, drawn once.
    cairo_pattern_t* drawTitleCard();
    void paintShapes(double seconds);
    void paintClock(double seconds);
    void centredText(const std::string& text, double size, double y);

    const DemoClip& clip_;
    cairo_surface_t* surface_;
    cairo_t* cairo_;
    cairo_pattern_t* titleCard_ = nullptr;
};

}  // namespace demo_videos
