// Leaks of our own code planted where an allocation passes through a library
// whose leaks the address build once suppressed as a whole module:
// `planted_leaks <case>` first uses the libraries the way the application
// does, then leaks an object of ours that the library made, and the sanitizer
// must report that object with the suppressions in place. `planted_leaks
// none` does the first part only and must end without a report even with no
// suppressions at all: the font caches are given back at exit.
#include <expat.h>
#include <fontconfig/fontconfig.h>
#include <openssl/evp.h>
#include <pango/pangocairo.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <thread>

#include "platform/foundation/md5.h"
#include "platform/ui/font_library.h"
#include "platform/ui/plain_text_line.h"
#include "platform/ui/resource_directory.h"

namespace {

// Loaded as the application loads them: the toolkit's font library (the
// package's fonts and the system's fallbacks through fontconfig, whose
// configuration expat reads) measuring a face and drawing a caption, pango's
// default font map over fontconfig's default configuration drawing another
// (the player's captions), and a digest through libcrypto on a worker thread
// that ends.
void useLibrariesLikeTheApplication()
{
    ui::FontLibrary fonts(ui::resourceDirectory() / "fonts");
    (void)fonts.face("System");
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 40);
    cairo_t* cr = cairo_create(surface);
    ui::PlainTextLine("51.5072\u00b0 N, 0.1276\u00b0 W", "DejaVu Sans", 11).draw(cr, {8, 32});
    PangoLayout* caption = pango_cairo_create_layout(cr);
    pango_layout_set_text(caption, "The tide turns at dawn.", -1);
    pango_cairo_show_layout(cr, caption);
    g_object_unref(caption);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    std::thread([] { (void)foundation::md5Hex("planted"); }).join();
}

// Each planted object is made and forgotten on a thread that has ended, so
// that no pointer to it stays in a register or on a stack LeakSanitizer scans.
void plantedExpatLeak()
{
    XML_Parser parser = XML_ParserCreate(nullptr);
    XML_Parse(parser, "<planted/>", 10, XML_TRUE);
}

void plantedCryptoLeak()
{
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    EVP_DigestInit_ex(context, EVP_sha256(), nullptr);
    EVP_DigestUpdate(context, "planted", 7);
}

void plantedFontconfigLeak()
{
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("Planted Sans"));
}

void noPlantedLeak() {}

}  // namespace

int main(int argc, char** argv)
{
    const std::map<std::string, void (*)()> cases{
        {"leak-expat", plantedExpatLeak},
        {"leak-crypto", plantedCryptoLeak},
        {"leak-fontconfig", plantedFontconfigLeak},
        {"none", noPlantedLeak},
    };
    const auto found = argc == 2 ? cases.find(argv[1]) : cases.end();
    if (found == cases.end()) {
        std::fprintf(stderr, "usage: planted_leaks leak-expat|leak-crypto|leak-fontconfig|none\n");
        return 2;
    }
    useLibrariesLikeTheApplication();
    std::thread(found->second).join();
    return 0;
}
