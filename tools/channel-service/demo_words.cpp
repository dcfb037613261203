/*
 * Holds fixed word lists and turns titles into file name stems. Each list is a constant built on
 * the first call and handed out by reference, so callers share one copy and must not change it.
 * The order of the words counts as much as the words: a caller that picks by index gets other
 * names from the same seed once an entry is added, removed or moved.
 */
#include "tools/channel-service/demo_words.h"

#include <cctype>

namespace channel_service {

const std::vector<std::string>& DemoWords::categories()
{
    // A local static is built once even when several threads make the first call together, and the
    // reference stays valid while the program runs, so callers may keep it.
    static const std::vector<std::string> v{"Nature", "History", "Science", "Travel",
                                            "Food",   "Adventure", "Arts",  "Technology"};
    return v;
}

const std::vector<std::string>& DemoWords::tags()
{
    // "space" and "outer space" both exist so that whole-name tag matching matters.
    static const std::vector<std::string> v{
        "space",   "outer space", "deep sea",  "volcanoes", "ancient cities", "birds",   "rivers",   "islands",
        "mountains", "deserts",   "robots",    "inventions", "street food",   "baking",  "festivals", "castles",
        "shipwrecks", "glaciers", "insects",   "forests",   "storms",         "bridges", "railways", "markets",
        "music",   "painting",    "caves",     "reefs",     "wolves",         "comets"};
    return v;
}

const std::vector<std::string>& DemoWords::adjectives()
{
    static const std::vector<std::string> v{"Amber", "Copper", "Silent",  "Hidden",  "Northern", "Wild",
                                            "Restless", "Golden", "Lost", "Bright",  "Iron",     "Crimson",
                                            "Distant", "Salt",   "Hollow", "Velvet"};
    return v;
}

const std::vector<std::string>& DemoWords::places()
{
    static const std::vector<std::string> v{"Coast",   "Frontier", "Valley",     "Harbour",  "Kingdoms", "Skies",
                                            "Trails",  "Workshop", "Archives",   "Tides",    "Expedition",
                                            "Market",  "Lantern",  "Orchard",    "Canyon",   "Observatory"};
    return v;
}

const std::vector<std::string>& DemoWords::episodeNouns()
{
    static const std::vector<std::string> v{"Crossing", "Storm",  "Harvest", "Map",    "Signal", "Bridge",
                                            "Ascent",   "Return", "Secret",  "Voyage", "Archive", "Garden",
                                            "Forge",    "Current", "Echo",   "Summit"};
    return v;
}

const std::vector<std::string>& DemoWords::subjects()
{
    static const std::vector<std::string> v{
        "a team of cave surveyors", "two rival bakers", "a retired lighthouse keeper", "a family of falconers",
        "young engineers",          "a travelling string quartet", "island fishermen", "a glacier research crew",
        "street cooks",             "restorers of old clocks", "a night-shift astronomer", "river pilots"};
    return v;
}

const std::vector<std::string>& DemoWords::purposes()
{
    static const std::vector<std::string> v{
        "in search of a story nobody has told", "to rebuild what the winter broke", "before the season turns",
        "to map a place that keeps changing", "to win a prize that no one expects", "while the whole town watches",
        "against the clock and the weather", "to learn a craft that is almost forgotten"};
    return v;
}

const std::vector<std::string>& DemoWords::recommendedThemes()
{
    static const std::vector<std::string> v{"Ocean Week", "Into the Past", "Makers and Tinkerers", "Wild Places",
                                            "Night Skies", "Kitchen Stories", "Long Journeys", "Small Wonders"};
    return v;
}

const std::vector<std::string>& DemoWords::captionScenes()
{
    static const std::vector<std::string> v{"First light over the camp", "The crew checks the ropes",
                                            "A quiet moment between takes", "The view from the ridge",
                                            "Tools laid out for the day", "Rain on the workshop window",
                                            "The last boat comes in", "Lanterns along the pier"};
    return v;
}

std::string slugOf(const std::string& title)
{
    // Walks the title once and holds back each separator until another letter or digit follows.
    // "Makers and Tinkerers" gives makers-and-tinkerers; a title without letters or digits gives
    // an empty slug.
    std::string slug;
    bool dash = false;
    // The unsigned type matters: std::isalnum and std::tolower are undefined for the negative
    // values that bytes above 127 have where char is signed.
    for (unsigned char c : title) {
        if (std::isalnum(c)) {
            // A dash is written only between two words. Leading separators find the slug still
            // empty, and trailing ones are never followed by a character that would write them.
            if (dash && !slug.empty()) slug += '-';
            slug += static_cast<char>(std::tolower(c));
            dash = false;
        } else {
            // A run of separators sets the same flag again, so a comma and a space together become
            // one dash.
            dash = true;
        }
    }
    return slug;
}

}  // namespace channel_service
