/*
 * Supplies the fixed wording of the About screen, which the section models turn into rows. The
 * application's description is put together on request around the feature list, while the channel
 * and Lumora texts are plain constants. The feature list is also handed out separately, because
 * the styling code finds it inside the description by an exact text search.
 */
#include "phone/browse/about_content.h"

namespace ovl {

// The vector is built on the first call and lives until the program ends, so the returned
// reference stays valid. The bullet is part of the line's text, and the hanging indent applied
// later is meant to match its width.
const std::vector<std::string>& ovlAboutFeatureLines()
{
    static const std::vector<std::string> lines{
        "• Watch select full episodes ",
        "• Discover hundreds of video clips",
        "• Create your own channel lineup based on your interests.",
        "• Sit back and enjoy hours of video with smart auto-play mode.",
        "• View thoughtfully curated video playlists.",
        "• Stream HD video directly to your TV using AirPlay functionality.",
        "• Share your discoveries and favorite stories through Facebook, Twitter and email.",
    };
    return lines;
}

std::string ovlAboutAppFeatureList()
{
    std::string list;
    // The newline goes before a line, and not before the first, so seven lines get six newlines
    // and the list ends without one. A newline at the end would become part of the range that gets
    // the indent.
    for (const auto& line : ovlAboutFeatureLines()) list += (list.empty() ? "" : "\n") + line;
    return list;
}

// The list has to go in unchanged: ovlAboutAppAttributedBody looks for precisely the text
// ovlAboutAppFeatureList returns, and after any edit made to it here the search would fail and the
// bullets would lose their indent. The blank lines around the list lie outside it and can be
// changed freely.
std::string ovlAboutAppDescription()
{
    return "Welcome to Orvandelyte Channel, your pass to our whole collection of true stories from the far edges of the "
           "map.\n\n" +
           ovlAboutAppFeatureList() +
           "\n\n\n"
           "New videos arrive every week.\n\n"
           "Orvandelyte Channel is the home of expeditions, fine craftsmanship and the people who keep old knowledge "
           "alive.\n\n"
           "Look further.\n\n"
           "Want the channel on your television? Open Find and choose TV Provider to see who carries us near you.";
}

// A const at namespace scope is private to its file unless declared extern first, so the header's
// declarations are what let other files link to these texts.
const char* const kOVLAboutChannelHeaderText =
    "True stories of explorers, makers and keepers of old traditions, told by the people who lived "
    "them.";

const char* const kOVLAboutChannelBodyText =
    "Orvandelyte Channel began as a single weekly programme about the mountain valleys of the north "
    "and has grown into a home for documentary storytelling of every kind: expeditions across ice "
    "and desert, workshops where old crafts are still practised and the scientists who study the "
    "skies above them. The channel is a joint venture of the Orvandelyte Geographic Society, which "
    "has funded field research since 1911, and the Halvern Broadcasting Trust, an independent "
    "producer of factual television. Together, they commission new series every season, restore "
    "treasured films from the Society's archive and share all of it with curious viewers all over "
    "the world.";

// Heading and body need different wording, since the view controller tells the two rows apart by
// comparing their text.
const char* const kOVLAboutLumoraHeaderText =
    "Lumora is an independent design studio making calm, tactile software for screens of every size.";

// The blank line in the middle makes two paragraphs, yet the text remains a single row.
const char* const kOVLAboutLumoraBodyText =
    "Lumora designed and built the tablet edition of Orvandelyte Channel. Its small team of "
    "designers, engineers and animators works from a converted print shop by the harbour, where "
    "every project starts with paper sketches, cardboard prototypes and long conversations with the "
    "people who will use the result. For the channel they drew a lineup that arranges itself around "
    "each viewer's interests, a schedule that reads like a printed programme guide and transitions "
    "that let the pictures of each story fill the screen.\n\nBeyond television, Lumora creates "
    "museum guides, learning tools for schools and interactive exhibitions for science centres. The "
    "studio believes that good software should feel as considered as a well-made book: legible, "
    "patient with its reader and quietly delightful in all its details. It shares its typefaces, "
    "motion studies and research notes openly, and teaches a yearly workshop for students who design "
    "for screens.";

}  // namespace ovl
