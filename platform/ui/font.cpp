/*
 * Looks up faces by name in the shared font library and scales their per-point metrics by the
 * point size. A missing name gives an empty result from Font::named, but the system fonts throw.
 */
#include "platform/ui/font.h"

#include <stdexcept>

#include "platform/ui/font_library.h"

namespace ui {
namespace {

// Turns the empty result into an exception, so the callers can return a Font by value without a
// check.
Font requiredFace(std::string_view name, double pointSize)
{
    auto font = Font::named(name, pointSize);
    if (!font) throw std::runtime_error("the application package has no font \"" + std::string(name) + "\"");
    return *font;
}

}  // namespace

std::optional<Font> Font::named(std::string_view faceName, double pointSize)
{
    auto face = FontLibrary::shared().face(faceName);
    if (!face) return std::nullopt;
    return Font(std::move(face), pointSize);
}

Font Font::systemFont(double pointSize) { return requiredFace("System", pointSize); }
Font Font::boldSystemFont(double pointSize) { return requiredFace("System-Bold", pointSize); }

const std::string& Font::faceName() const { return face_->name(); }
double Font::ascender() const { return face_->ascenderPerPoint * pointSize_; }
double Font::descender() const { return face_->descenderPerPoint * pointSize_; }
// A face with 1.2 per point at size 10 gives 12.
double Font::lineHeight() const { return face_->lineHeightPerPoint * pointSize_; }
double Font::capHeight() const { return face_->capHeightPerPoint * pointSize_; }

bool Font::operator==(const Font& other) const
{
    // Compares names rather than face pointers, and sizes exactly: 12 and 12.5 differ.
    return faceName() == other.faceName() && pointSize_ == other.pointSize_;
}

}  // namespace ui
