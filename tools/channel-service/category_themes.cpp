/*
 * Turns patterns with a "{}" slot into finished titles and sentences, and holds the fixed wording
 * those patterns and their subjects come from. A caller picks a theme from the table, takes a
 * subject and a title frame or opening from that same theme, and passes the pair to the fill
 * function, which also repairs the first letter. The table is constant and built once, and the
 * fill function keeps no state, so the same choices give the same text on every run.
 */
#include "tools/channel-service/category_themes.h"

namespace channel_service {

// Works on a copy and leaves both arguments as they were. The slot "{}" is replaced once, by
// position, so braces inside the text are not expanded again. With "Secrets of {}" and "the Red
// Planet" the result is "Secrets of the Red Planet"; with "{} Uncovered" and "the Moons of
// Jupiter" the subject's own "the" comes first and is raised, giving "The Moons of Jupiter
// Uncovered".
std::string filledIn(const std::string& pattern, const std::string& text)
{
    // Finds the first slot only. A second "{}" in a pattern would stay in the text as it is, which
    // is why the title frames and openings below hold exactly one each.
    const auto at = pattern.find("{}");
    // A pattern without a slot comes back whole and the text is ignored. Otherwise the two
    // characters of the slot are cut out: in "Secrets of {}" the slot is at 11, so the parts are
    // the first 11 characters, the text, and the rest from 13. That is the length of the pattern,
    // where substr still gives an empty string; only a start beyond the end would throw.
    std::string filled = at == std::string::npos ? pattern : pattern.substr(0, at) + text + pattern.substr(at + 2);
    // Subjects start in lower case ("the Red Planet") unless they begin a title or sentence.
    if (!filled.empty() && filled[0] >= 'a' && filled[0] <= 'z') filled[0] = static_cast<char>(filled[0] - 'a' + 'A');
    // Only a first byte from a to z has been changed. A capital, a digit, a quotation mark or the
    // first byte of a multi-byte UTF-8 letter passes through as it was, and the locale plays no
    // part. An empty result stays empty, because the length is tested before the first byte is
    // read.
    return filled;
}

// Hands out a reference to one shared table, so calling it repeatedly copies nothing, and
// references to a theme or to one of its strings stay valid until the program's static objects are
// destroyed. Callers can't change the wording through it.
const std::vector<CategoryTheme>& categoryThemes()
{
    // Built on the first call; the language makes other threads wait until that is done. Each
    // entry is filled by position in the order of the struct's fields: name, tags, subjects, title
    // frames, episode topics, openings, closings, playlist titles. Everything after the name has
    // the same type, so two lists in the wrong order still compile and show up only as odd text.
    // Each theme here has 8 tags, 16 subjects, 6 frames, 20 topics, 4 openings, 4 closings and 2
    // playlist titles, so subjects and frames combine into 16 x 6 = 96 titles per category.
    static const std::vector<CategoryTheme> themes{
        {
            "Sky & Space",
            // "space" and "outer space" both exist so that whole-name tag matching matters.
            {"space", "outer space", "planets", "comets", "telescopes", "rockets", "stars", "moons"},
            {"Saturn's Rings", "the Moons of Jupiter", "the Red Planet", "the Northern Lights", "Comet Hunters",
             "the Space Station", "Black Holes", "the Milky Way", "the First Rocket Men", "the Dark Side of the Moon",
             "Solar Storms", "the Hubble Years", "Meteor Showers", "the Outer Planets", "Life Beyond Earth",
             "the Apollo Landings"},
            {"Secrets of {}", "{} Uncovered", "Inside {}", "The Story of {}", "Chasing {}", "Journey to {}"},
            {"First Light", "The Long Orbit", "Countdown", "A Window on the Stars", "The Night Shift", "Fuel and Fire",
             "Lost Signal", "The Quiet Side", "Ring Dust", "The Launch Window", "Eclipse", "A Storm on the Sun",
             "Falling Stars", "The Last Burn", "Splashdown", "The Big Mirror", "Ice Moons", "Voices from Orbit",
             "The Cold Frontier", "Return to Earth"},
            {"For generations, astronomers have turned their telescopes towards {}.",
             "Few sights in the night sky rival {}.",
             "What do we really know about {}?",
             "This is the story of {}, told by the scientists who study the sky."},
            {"Filmed at observatories on three continents, with footage from mission control.",
             "Astronauts and engineers explain what the pictures do not show.",
             "New images from the latest missions bring the distant sky close.",
             "A season of clear nights, long exposures and patient science."},
            {"Night Skies", "Frontiers of Space"},
        },
        {
            "Science & Nature",
            {"birds", "forests", "insects", "wolves", "rivers", "glaciers", "storms", "volcanoes"},
            {"the Grey Wolf", "the Great Forests", "Monarch Butterflies", "the Living Glacier", "the Secret Life of Bees",
             "the Eagle's Year", "Thunderstorms", "the Restless Volcano", "the River Otter", "Life in the Leaf Litter",
             "the Salmon Run", "the Last Wild Horses", "the Hummingbird", "the Ancient Oaks", "Desert Rain",
             "the Frozen North"},
            {"The World of {}", "A Year with {}", "Watching {}", "In the Footsteps of {}", "{} Up Close",
             "Saving {}"},
            {"The Thaw", "First Flight", "The Hunt", "A Long Winter", "The Nest", "Rising Water", "The Swarm",
             "Night Creatures", "The Great Migration", "After the Fire", "Hidden Burrows", "The Flood Plain",
             "Birdsong at Dawn", "The Pack", "Under the Canopy", "The Ice Cave", "Seed Time", "The Drought",
             "Young Ones", "The Return"},
            {"Across one year, cameras follow {} through every season.",
             "Nothing about {} is quite what it seems.",
             "Scientists have spent a decade studying {}, and their findings surprise them still.",
             "From the first frost to high summer, this is the world of {}."},
            {"Filmed with hidden cameras over two hundred days in the field.",
             "Biologists explain each discovery as it happens.",
             "Slow-motion and night cameras reveal behaviour never filmed before.",
             "A portrait of a wild place and the scientists who protect it."},
            {"Wild Places", "Life in the Wild"},
        },
        {
            "History",
            {"castles", "ancient cities", "shipwrecks", "railways", "bridges", "empires", "inventions", "battles"},
            {"the Roman Roads", "the Castle Builders", "the Silk Road", "the Lost City of Ur", "the Great Railways",
             "the Viking Traders", "the Printing Press", "the Iron Bridge", "the Spanish Armada", "the Pyramid Builders",
             "the Hanseatic League", "the Gold Rush", "the Mapmakers", "the Steam Age", "the First Cities",
             "the Forgotten Empires"},
            {"The Rise of {}", "The Untold Story of {}", "Rebuilding {}", "The World of {}", "Tracing {}",
             "The Fall of {}"},
            {"The First Stone", "A Kingdom Divided", "The Siege", "Trade Winds", "The Last Emperor", "Iron and Steam",
             "The Lost Chapter", "Gold and Ruin", "The Long March", "Fire in the City", "The Treaty", "Buried Records",
             "The Great Crossing", "The Royal Court", "A New Frontier", "The Uprising", "The Wreck", "Paper and Ink",
             "The Final Battle", "What Remains"},
            {"{} changed the world, and the evidence is still being uncovered.",
             "Historians have argued about {} for centuries.",
             "The story of {} is one of ambition, invention and loss.",
             "New finds are rewriting what we thought we knew about {}."},
            {"Archaeologists and historians walk through the places where it happened.",
             "Reconstructions bring long-vanished streets back to life.",
             "Letters, maps and diaries tell the story in the words of those who lived it.",
             "Filmed on location, from museum archives to excavation trenches."},
            {"Into the Past", "Lost Empires"},
        },
        {
            "Culture",
            {"music", "painting", "festivals", "markets", "street food", "baking", "dance", "crafts"},
            {"the Jazz Clubs", "the Street Painters", "the Night Markets", "the Village Bakers", "the Carnival",
             "the Glassblowers", "Flamenco", "the Street Food Kings", "the Puppet Theatre", "the Folk Singers",
             "the Potters' Wheel", "the Opera House", "the Tea Houses", "the Harvest Festival", "the Weavers",
             "the Brass Bands"},
            {"The Art of {}", "Backstage with {}", "A Season with {}", "The Heart of {}", "Songs of {}",
             "Discovering {}"},
            {"Opening Night", "The Family Recipe", "Rehearsal", "The Master's Hands", "A Festival Morning",
             "The Apprentice", "Colours of the Street", "Last Orders", "The Old Songs", "Market Day", "The Big Stage",
             "Fire and Clay", "The Competition", "Threads", "A Feast for the Town", "The Encore", "Night Music",
             "The Workshop", "Passing It On", "The Final Curtain"},
            {"The people behind {} keep alive a tradition that goes back hundreds of years.",
             "Behind {} lies a lifetime of practice.",
             "This is a celebration of {} and the people who make it happen.",
             "From backstreet workshops to packed halls, this is {}."},
            {"Artists, cooks and musicians speak in their own words.",
             "Filmed over a festival season in towns across the world.",
             "The camera stays close to the craft, from the first sketch to the final bow.",
             "A warm portrait of makers, performers and their audiences."},
            {"Festival Season", "Kitchen Stories"},
        },
        {
            "Tropical",
            {"islands", "reefs", "deep sea", "rainforests", "beaches", "mangroves", "sea turtles", "coral"},
            {"the Coral Triangle", "the Galapagos", "the Great Barrier Reef", "the Mangrove Coast", "the Amazon Canopy",
             "the Sea Turtles", "the Island Volcanoes", "the Blue Holes", "the Monsoon", "the Orchid Hunters",
             "the Pearl Divers", "the Manta Rays", "the Cloud Forest", "the Spice Islands", "the Deep Reef",
             "the Rainforest Rivers"},
            {"Paradise Found in {}", "Life on the Edge in {}", "Beneath {}", "The Wonders of {}", "Exploring {}",
             "Protecting {}"},
            {"Low Tide", "The Spawning", "Monsoon Season", "Night Dive", "The Nesting Beach", "Into the Canopy",
             "Storm Surge", "The Cleaning Station", "Island Born", "The Deep Wall", "Blossom Time", "The Lagoon",
             "Hatchlings", "Under the Roots", "The Drop-Off", "Green Fire", "The Long Swim", "Rain Forest Dawn",
             "The Coral Garden", "Homecoming"},
            {"Warm waters and green islands hide the secrets of {}.",
             "Life around {} is rich, colourful and fragile.",
             "Divers and islanders reveal the hidden life of {}.",
             "Few places teem with life like {}."},
            {"Filmed by divers and canopy climbers over two monsoon seasons.",
             "Underwater cameras follow the reef from dusk to dawn.",
             "Island communities share how they live alongside the sea.",
             "A journey through colour, heat and astonishing life."},
            {"Ocean Week", "Island Life"},
        },
    };
    // The order of the themes is the order written above. Subjects keep a lower-case "the" because
    // most frames place them inside a title, and the closings have no slot, so they read the same
    // for whichever subject they follow.
    return themes;
}

}  // namespace channel_service
