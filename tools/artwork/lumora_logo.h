#pragma once

#include <cairo.h>

namespace artwork {

// The design studio's word mark, 160 by 60 points: a crescent around a dot,
// and "lumora" (the phone's About screen and the tablet's about pages).
void drawLumoraLogo(cairo_t* cr);

}  // namespace artwork
