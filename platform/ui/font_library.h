#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <fontconfig/fontconfig.h>
#include <pango/pango.h>

namespace ui {

// One face of the package: the pango description that selects it from the
// package's own font map, and its line metrics per point of size.
class FontFace {
public:
    FontFace(std::string name, PangoFontDescription* description);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::string& name() const { return name_; }
    // A new description of this face at the size (in points, which are the
    // drawing surface's user units); the caller frees it.
    PangoFontDescription* descriptionAtSize(double pointSize) const;

    double ascenderPerPoint = 0;
    double descenderPerPoint = 0;
    double lineHeightPerPoint = 0;
    double capHeightPerPoint = 0;

private:
    std::string name_;
    PangoFontDescription* description_;
};

// The fonts of resources/fonts: a fontconfig configuration that holds the
// package's files and, as fallbacks for scripts they lack, the system faces of
// the families fonts.json names under "systemFallbacks"; the pango font map
// over it and the table of face names from fonts.json (a name always gives a
// package face). Lives on the main thread.
class FontLibrary {
public:
    explicit FontLibrary(const std::filesystem::path& fontDirectory);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The face of that name, or null when fonts.json does not name it or its
    // file cannot be loaded.
    std::shared_ptr<const FontFace> face(std::string_view name);
    // A context for laying out text with the package's fonts: no hinting and
    // no rounding, so measurements are the same at every drawing scale.
    PangoContext* context() const { return context_; }
    PangoFontMap* fontMap() const { return fontMap_; }

    // The library over resourceDirectory()/fonts, made on first use.
    static FontLibrary& shared();
    // Forgets the shared library (after the resource directory changed).
    static void resetShared();

private:
    std::shared_ptr<const FontFace> load(const std::string& name, const std::filesystem::path& file);

    std::filesystem::path directory_;
    std::map<std::string, std::string, std::less<>> files_;
    std::map<std::string, std::shared_ptr<const FontFace>, std::less<>> faces_;
    FcConfig* config_ = nullptr;
    PangoFontMap* fontMap_ = nullptr;
    PangoContext* context_ = nullptr;
};

}  // namespace ui
