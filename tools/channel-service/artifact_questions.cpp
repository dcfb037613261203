/*
 * Holds the fixed quiz texts from which the catalogue builds its artifacts. The builder goes round
 * the list by index, so the order decides which artifact asks what: with 12 artifacts and these
 * eight entries, the first four questions come up twice.
 */
#include "tools/channel-service/artifact_questions.h"

namespace channel_service {

// The reference stays valid until static objects are destroyed at exit, so callers can keep it
// without copying the list.
const std::vector<ArtifactQuestion>& artifactQuestions()
{
    // Each entry fills the struct's fields by position, so reordering its string fields would
    // still compile but mix up the texts. The builder takes two or three wrong answers from the
    // front without checking the size, so each entry needs at least three; the third appears only
    // when four options are offered. Wrong answers are objects of other entries, never the entry's
    // own, which would put the right answer in twice. For the compass with three options and the
    // right one at index 1, the choices are kettle, compass, basket.
    static const std::vector<ArtifactQuestion> questions{
        {"a brass compass",
         "What did a ship's navigator hang in a gimbal to keep it level at sea?",
         {"a copper kettle", "a woven basket", "a glass float"},
         "A brass compass. Brass does not pull the needle the way iron would, and the gimbal rings kept the card "
         "level however hard the deck pitched."},
        {"a painted oar",
         "Which tool did fishing families paint in their own colours?",
         {"a carved whistle", "a clay lantern", "a folded sea chart"},
         "A painted oar. The stripes worked like a family crest: from the harbour wall, people could tell whose "
         "boat was coming home long before they could see faces."},
        {"a clay lantern",
         "Which kiln-fired light burned olive oil on festival nights?",
         {"a brass compass", "a woven basket", "a copper kettle"},
         "A clay lantern. Its small spout held a wick of twisted linen; a single filling of oil lasted most of "
         "the night's procession."},
        {"a folded sea chart",
         "What did harbour pilots keep dry in an oilskin pouch?",
         {"a painted oar", "a glass float", "a carved whistle"},
         "A folded sea chart. Pilots added every new sandbar they found, so the most trusted charts were the "
         "most crowded with pencil marks."},
        {"a copper kettle",
         "Which pot did expedition cooks prize for heating fast on a small fire?",
         {"a clay lantern", "a folded sea chart", "a woven basket"},
         "A copper kettle. Copper carries heat better than almost any other metal, which saved fuel on long "
         "journeys where every stick had to be carried."},
        {"a woven basket",
         "What did market traders balance on their heads to carry a harvest?",
         {"a copper kettle", "a brass compass", "a painted oar"},
         "A woven basket. Tightly plaited palm or reed is springy rather than brittle, so a full load could be "
         "set down hard without splitting."},
        {"a carved whistle",
         "What did shepherds use to call their dogs across a valley?",
         {"a glass float", "a clay lantern", "a folded sea chart"},
         "A carved whistle. Each shepherd cut his own from bone or boxwood, and the dogs learned the pitch of "
         "their master's whistle alone."},
        {"a glass float",
         "What once held fishing nets up and still washes ashore in the north?",
         {"a woven basket", "a carved whistle", "a copper kettle"},
         "A glass float. Hand-blown balls of green glass kept nets on the surface; when a net broke loose, its "
         "floats could drift for years before washing ashore."},
    };
    return questions;
}

}  // namespace channel_service
