#include "platform/ui/font_library.h"

#include <fontconfig/fontconfig.h>
#include <harfbuzz/hb-ot.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "platform/foundation/json.h"
#include "platform/ui/font_caches_at_exit.h"
#include "platform/ui/line_metrics.h"
#include "platform/ui/resource_directory.h"

namespace ui {
namespace {

// Metrics are taken once per face at this size and scaled linearly, which
// holds because hinting is off.
constexpr double kMeasureSize = 1000.0;

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Line metrics are those text layout uses: the real ascent and descent of
// the face, so a label's height is a whole number of line heights.
void measure(FontFace& face, PangoContext* context)
{
    PangoFontDescription* description = face.descriptionAtSize(kMeasureSize);
    PangoFont* font = pango_context_load_font(context, description);
    pango_font_description_free(description);
    if (!font) return;
    const LineMetrics metrics = lineMetricsOf(font);
    face.ascenderPerPoint = metrics.ascent / kMeasureSize;
    face.descenderPerPoint = -metrics.descent / kMeasureSize;
    face.lineHeightPerPoint = (metrics.ascent + metrics.descent) / kMeasureSize;

    hb_position_t capHeight = 0;
    hb_font_t* hbFont = pango_font_get_hb_font(font);
    if (hbFont && hb_ot_metrics_get_position(hbFont, HB_OT_METRICS_TAG_CAP_HEIGHT, &capHeight)) {
        int xScale = 0;
        int yScale = 0;
        hb_font_get_scale(hbFont, &xScale, &yScale);
        // The hb font of a pango font is scaled to pango units of its size.
        face.capHeightPerPoint = yScale ? double(capHeight) / yScale : 0.0;
    }
    g_object_unref(font);
}

// Adds the files of the system's faces of these families to `config`, so
// text in scripts the package's faces lack (CJK, emoji) still draws. They
// are only fallbacks: a face the text asks for by name comes from the
// package, and pango turns to another face only for characters it lacks.
void addSystemFallbacks(FcConfig* config, const std::vector<std::string>& families)
{
    if (families.empty()) return;
    FcConfig* system = FcInitLoadConfigAndFonts();
    if (!system) return;
    FcObjectSet* fileOnly = FcObjectSetBuild(FC_FILE, nullptr);
    for (const auto& family : families) {
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        if (FcFontSet* found = FcFontList(system, pattern, fileOnly)) {
            for (int i = 0; i < found->nfont; ++i) {
                FcChar8* file = nullptr;
                if (FcPatternGetString(found->fonts[i], FC_FILE, 0, &file) == FcResultMatch) FcConfigAppFontAddFile(config, file);
            }
            FcFontSetDestroy(found);
        }
        FcPatternDestroy(pattern);
    }
    FcObjectSetDestroy(fileOnly);
    FcConfigDestroy(system);
}

// A rule that appends the fallback families, in their order, to every family
// asked for, so a character the asked face lacks comes from the first of them
// that has it (a colour emoji before DejaVu's black-and-white one).
std::string fallbackOrder(const std::vector<std::string>& families)
{
    std::string rule = "<?xml version=\"1.0\"?><fontconfig><match target=\"pattern\">";
    for (const auto& family : families) {
        std::string escaped;
        for (char c : family) {
            if (c == '<') escaped += "&lt;";
            else if (c == '&') escaped += "&amp;";
            else escaped += c;
        }
        rule += "<edit name=\"family\" mode=\"append_last\"><string>" + escaped + "</string></edit>";
    }
    return rule + "</match></fontconfig>";
}

// Faces without outlines (the colour emoji) come in fixed bitmap strikes; this rule scales a
// strike to the size asked for, as the system's configuration does, so an
// emoji is as large as the text around it.
constexpr const char* kScaleBitmapFaces = R"(<?xml version="1.0"?>
<fontconfig>
  <match target="font">
    <test name="outline" compare="eq"><bool>false</bool></test>
    <edit name="pixelsizefixupfactor" mode="assign">
      <divide><name target="pattern">pixelsize</name><name target="font">pixelsize</name></divide>
    </edit>
  </match>
  <match target="font">
    <test name="outline" compare="eq"><bool>false</bool></test>
    <test name="pixelsizefixupfactor" compare="not_eq"><double>1.0</double></test>
    <edit name="matrix" mode="assign">
      <times>
        <name>matrix</name>
        <matrix><name>pixelsizefixupfactor</name><double>0</double><double>0</double><name>pixelsizefixupfactor</name></matrix>
      </times>
    </edit>
    <edit name="size" mode="assign"><divide><name>size</name><name>pixelsizefixupfactor</name></divide></edit>
  </match>
</fontconfig>
)";

// Registered while the program starts, before the function-local statics
// that hold fonts are built (the shared font library, the run loop's blocks
// and the views they keep), so that the release at exit follows their
// destructors. A namespace-scope static of another file holding a font would
// have no such order: none does.
[[maybe_unused]] const bool fontCachesReleasedAtExit = (releaseFontCachesAtExit(), true);

std::unique_ptr<FontLibrary>& sharedLibrary()
{
    static std::unique_ptr<FontLibrary> library;
    return library;
}

}  // namespace

FontFace::FontFace(std::string name, PangoFontDescription* description)
    : name_(std::move(name)), description_(description)
{
}

FontFace::~FontFace() { pango_font_description_free(description_); }

PangoFontDescription* FontFace::descriptionAtSize(double pointSize) const
{
    PangoFontDescription* copy = pango_font_description_copy(description_);
    pango_font_description_set_absolute_size(copy, pointSize * PANGO_SCALE);
    return copy;
}

FontLibrary::FontLibrary(const std::filesystem::path& fontDirectory) : directory_(fontDirectory)
{
    config_ = FcConfigCreate();
    const auto table = foundation::parseJson(readFile(directory_ / "fonts.json"));
    if (table && table.value->getDictionary()) {
        const auto& top = *table.value->getDictionary();
        if (auto faces = top.find("faces"); faces != top.end() && faces->second.getDictionary()) {
            for (const auto& [name, file] : *faces->second.getDictionary()) {
                if (!file.getString()) continue;
                files_.emplace(name, *file.getString());
                FcConfigAppFontAddFile(config_, reinterpret_cast<const FcChar8*>((directory_ / *file.getString()).c_str()));
            }
        }
        if (auto fallbacks = top.find("fallbacks"); fallbacks != top.end() && fallbacks->second.getArray()) {
            for (const auto& file : *fallbacks->second.getArray()) {
                if (!file.getString()) continue;
                FcConfigAppFontAddFile(config_, reinterpret_cast<const FcChar8*>((directory_ / *file.getString()).c_str()));
            }
        }
        if (auto system = top.find("systemFallbacks"); system != top.end() && system->second.getArray()) {
            std::vector<std::string> families;
            for (const auto& family : *system->second.getArray()) {
                if (family.getString()) families.push_back(*family.getString());
            }
            addSystemFallbacks(config_, families);
            FcConfigParseAndLoadFromMemory(config_, reinterpret_cast<const FcChar8*>(fallbackOrder(families).c_str()), FcTrue);
            FcConfigParseAndLoadFromMemory(config_, reinterpret_cast<const FcChar8*>(kScaleBitmapFaces), FcTrue);
        }
    }
    fontMap_ = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fontMap_), config_);
    context_ = pango_font_map_create_context(fontMap_);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(context_, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context_, FALSE);
}

FontLibrary::~FontLibrary()
{
    faces_.clear();
    g_object_unref(context_);
    pango_fc_font_map_shutdown(PANGO_FC_FONT_MAP(fontMap_));
    // The font map holds a reference to the configuration that neither its
    // shutdown nor its finalisation gives back: without this the
    // configuration and every pattern of its fonts outlive the library.
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fontMap_), nullptr);
    g_object_unref(fontMap_);
    FcConfigDestroy(config_);
}

std::shared_ptr<const FontFace> FontLibrary::face(std::string_view name)
{
    if (auto known = faces_.find(name); known != faces_.end()) return known->second;
    auto file = files_.find(name);
    if (file == files_.end()) return nullptr;
    auto loaded = load(file->first, directory_ / file->second);
    if (loaded) faces_.emplace(file->first, loaded);
    return loaded;
}

std::shared_ptr<const FontFace> FontLibrary::load(const std::string& name, const std::filesystem::path& file)
{
    int count = 0;
    FcPattern* pattern = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(file.c_str()), 0, nullptr, &count);
    if (!pattern) return nullptr;
    auto face = std::make_shared<FontFace>(name, pango_fc_font_description_from_pattern(pattern, FALSE));
    FcPatternDestroy(pattern);
    measure(*face, context_);
    if (face->lineHeightPerPoint <= 0) return nullptr;
    return face;
}

FontLibrary& FontLibrary::shared()
{
    auto& library = sharedLibrary();
    if (!library) library = std::make_unique<FontLibrary>(resourceDirectory() / "fonts");
    return *library;
}

void FontLibrary::resetShared() { sharedLibrary().reset(); }

}  // namespace ui
