#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ui {

class FontFace;

// A face of the application package at a point size. Faces are found by the
// names the application uses ("Gotham-Book"), which resources/fonts/fonts.json
// maps to font files of the package; a name the package does not map, or a
// file that cannot be loaded, gives no font at all (nullopt) rather than a
// substitute. Metrics are in points: the ascender above the baseline is
// positive, the descender below it negative, like the platform's.
class Font {
public:
    static std::optional<Font> named(std::string_view faceName, double pointSize);
    // The platform's plain and bold system faces.
    static Font systemFont(double pointSize);
    static Font boldSystemFont(double pointSize);

    const std::string& faceName() const;
    double pointSize() const { return pointSize_; }
    Font withSize(double pointSize) const { return Font(face_, pointSize); }

    double ascender() const;
    double descender() const;
    // Distance from one baseline to the next with no extra spacing.
    double lineHeight() const;
    double capHeight() const;

    const FontFace& face() const { return *face_; }

    // Two fonts are equal when they are the same face at the same size.
    bool operator==(const Font& other) const;

private:
    Font(std::shared_ptr<const FontFace> face, double pointSize) : face_(std::move(face)), pointSize_(pointSize) {}

    std::shared_ptr<const FontFace> face_;
    double pointSize_;
};

}  // namespace ui
