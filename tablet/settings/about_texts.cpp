/*
 * Holds the wording of the about pages as pointers to string literals, so nothing is built at run
 * time and nothing has to be freed. Adjacent literals join into one string, and line breaks come
 * only from the "\n" marks in the text, not from where the source wraps. The header must be
 * included here: its extern declarations give these const pointers the external linkage that other
 * sources link against.
 */
#include "tablet/settings/about_texts.h"

namespace OVL::Settings {

// The run of spaces in the last line is part of the layout, so editing the words before it or its
// width moves the gap away from the link placed over it.
const char* const aboutAppText =
    "Explore the stories of Orvandelyte Channel your way: at home on the sofa, on the train, or wherever "
    "curiosity finds you.\n\n"
    "• Select full episodes of our series\n"
    "• Hundreds of video clips from the field and the workshop\n"
    "• Create Your Channel: a lineup built from the topics you love\n"
    "• Continuous auto-play from one video to the next\n"
    "• Playlists chosen by our producers\n"
    "• Stream to your television with AirPlay\n"
    "• Share with friends through Facebook, Twitter and mail\n\n"
    "New videos arrive every week.\n\n"
    "Orvandelyte Channel is the home of expeditions, fine craftsmanship and the people who keep old "
    "knowledge alive.\n\n"
    "Look further.\n\n"
    "Want more Orvandelyte Channel on your television?\n"
    "Visit the                              to see if we’re available in your area.";

const char* const aboutAppLicences =
    "Software Licenses\n\n"
    "Pictures are decoded with the FreeImage library (freeimage.sourceforge.net), used under the GNU "
    "General Public License version 2.0.\n\n"
    "Type is drawn with the FreeType library (www.freetype.org).\n\n"
    "Lumora reserves all rights in its additional software.";

// Closes with the same gapped sentence as the application text; a change to one gap usually
// belongs in both.
const char* const aboutChannelText =
    "Orvandelyte Channel tells true stories of explorers, makers and keepers of old traditions. It is a "
    "joint venture of the Orvandelyte Geographic Society, which has funded field research since 1911, and "
    "the Halvern Broadcasting Trust, an independent producer of factual television. Together they bring "
    "expedition series, workshop programmes and restored archive films to curious viewers.\n\n"
    "Look further.\n\n"
    "Visit the                              to see if we’re available in your area.";

const char* const aboutLumoraIntroduction =
    "Lumora is a design and technology firm that builds interactive stories for screens of every size.";

// Stops at "or at" without a full stop, which leaves the sentence open for an address.
const char* const aboutLumoraBody =
    "From museum installations that answer to a visitor's hand to applications used every day by "
    "television audiences, Lumora designs the whole experience: the motion, the type, the code and the "
    "hardware it runs on.\n\n"
    "The studio was founded by a typographer and a graphics programmer who met while building a touch "
    "table for a maritime museum. Today its team of designers, engineers and producers works from one "
    "long room above a former print shop.\n\n"
    "Lumora offers concept and interaction design, real-time graphics, native applications for phones "
    "and tablets, and the long care that keeps them running after launch.\n\n"
    "Come and see our work at the studio, or at";

const char* const lumoraWebURL = "https://lumora.example/";
// Leaves out the scheme and the final slash of the URL, so it is for display and cannot replace
// it.
const char* const lumoraWebLabel = "lumora.example";

}  // namespace OVL::Settings
