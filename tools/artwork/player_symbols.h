#pragma once

#include <cairo.h>

#include "tools/artwork/drawing.h"

namespace artwork {

// The player's symbols, drawn in the middle of a 44-point square, shared by
// the phone's player buttons and the tablet's control bar.
void stroke(cairo_t* cr, const Rgb& colour);
void drawPlay(cairo_t* cr, const Rgb& colour);
void drawPause(cairo_t* cr, const Rgb& colour);
void drawSkipBack(cairo_t* cr, const Rgb& colour);
void drawCaptions(cairo_t* cr, const Rgb& colour);
void drawSpeaker(cairo_t* cr, const Rgb& colour, bool muted);

}  // namespace artwork
