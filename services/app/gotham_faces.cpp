/*
 * Looks each face up by its exact name at the size asked for, and passes an empty result on
 * unchanged.
 */
#include "services/app/gotham_faces.h"

namespace ovl {

std::optional<ui::Font> ovlGothamBookWithSize(double size) { return ui::Font::named("Gotham-Book", size); }
std::optional<ui::Font> ovlGothamLightWithSize(double size) { return ui::Font::named("Gotham-Light", size); }
std::optional<ui::Font> ovlGothamMediumWithSize(double size) { return ui::Font::named("Gotham-Medium", size); }

}  // namespace ovl
