/*
 * Builds the two fixed tables that describe how five nodes fly: one for the intro pictures leaving
 * and one for the card pictures arriving. Small helpers turn compact rows, timed in thirtieths of
 * a second, into parameter records in seconds. Movement, opacity and scale are separate timelines
 * that start together, so their durations have to be kept in step by hand when a row is edited.
 */
#include "phone/features/quick_picks_squadron_data.h"

namespace ovl {

namespace {

constexpr double kThirtieth = 1.0 / 30.0;
constexpr const char* kNames[5] = {"circle ship", "circle hippo", "circle skull", "circle soldier", "circle space"};

// Key frames as (value, duration in thirtieths of a second).
std::vector<OVLSquadronKeyFrame> frames(std::initializer_list<std::pair<float, int>> list)
{
    // Durations add up rather than being absolute times: {1, 0}, {1, 40}, {0, 7} holds 1 until 40
    // thirtieths and reaches 0 at 47.
    std::vector<OVLSquadronKeyFrame> out;
    for (const auto& [value, thirtieths] : list) out.push_back({value, thirtieths * kThirtieth, sprite::TimingMode::Linear});
    return out;
}

// The index must be 0 to 4, as it selects the name.
OVLSquadronAnimationParameters intro(int i, ui::Point start, ui::Point final, int delay, float scale)
{
    OVLSquadronAnimationParameters p;
    p.name = kNames[i];
    // Start and curve end coincide and the path lasts no time, so only the straight move remains.
    p.startPoint = p.curveEndPoint = start;
    p.finalPoint = final;
    // With a delay of 40 the node stays opaque for 1.33 s and fades in 0.23 s, while shrinking and
    // moving take 0.4 s; it is invisible before it stops.
    p.alphaKeyFrames = frames({{1, 0}, {1, delay}, {0, 7}});
    p.scaleKeyFrames = frames({{scale, 0}, {scale, delay}, {0, 12}});
    p.delay = delay * kThirtieth;
    p.pathDuration = 0;
    p.finalMoveDuration = 12 * kThirtieth;
    return p;
}

OVLSquadronAnimationParameters second(int i, ui::Point start, ui::Point curveEnd, ui::Point c1, ui::Point c2, ui::Point final,
                                      int delay, int path, int finalMove, std::vector<OVLSquadronKeyFrame> alpha,
                                      std::vector<OVLSquadronKeyFrame> scale)
{
    OVLSquadronAnimationParameters p;
    p.name = kNames[i];
    p.startPoint = start;
    p.curveEndPoint = curveEnd;
    p.controlPoint1 = c1;
    p.controlPoint2 = c2;
    p.finalPoint = final;
    p.delay = delay * kThirtieth;
    p.pathDuration = path * kThirtieth;
    p.finalMoveDuration = finalMove * kThirtieth;
    p.alphaKeyFrames = std::move(alpha);
    p.scaleKeyFrames = std::move(scale);
    return p;
}

}  // namespace

// Built on first use and shared by reference afterwards. The delays make the nodes leave in the
// order 0, 4, 3, 1, 2.
const std::array<OVLSquadronAnimationParameters, 5>& OVLSquadronAnimationData::initialSquadronParametersArray()
{
    static const std::array<OVLSquadronAnimationParameters, 5> table{
        intro(0, {-25, 14}, {-101, -17}, 40, 0.36550632f),
        intro(1, {-46, 132}, {-6, 81}, 46, 0.25632912f),
        intro(2, {70, 49}, {36, 84}, 48, 0.2136076f),
        intro(3, {30, 156}, {74, 129}, 44, 0.15031646f),
        intro(4, {14, 95}, {0, 57}, 42, 0.1392405f),
    };
    return table;
}

// In each row both key-frame lists last 39 thirtieths, or 1.3 s. Scale stays at zero for the row's
// delay and opacity for six thirtieths longer: row 0 has a delay of 9 and an opacity hold of 15.
// Only row 0 has a straight last leg (9 + 27 + 3 = 39); the others end their curve on the final
// point. All five land at height 106, the first fully opaque and the rest at 0.7.
const std::array<OVLSquadronAnimationParameters, 5>& OVLSquadronAnimationData::squadronParametersArray()
{
    static const std::array<OVLSquadronAnimationParameters, 5> table{
        second(0, {-124, 139}, {0, 66}, {-147, -44}, {-10, -68}, {0, 106}, 9, 27, 3,
               frames({{0, 0}, {0, 15}, {0.8f, 11}, {0.8f, 10}, {1, 3}}),
               frames({{0, 0}, {0, 9}, {0.23971519f, 17}, {0.3835443f, 10}, {0.47943038f, 3}})),
        second(1, {-73, -42}, {192, 106}, {-165, -277}, {151, -111}, {192, 106}, 3, 30, 0,
               frames({{0, 0}, {0, 9}, {0.8f, 11}, {0.7f, 13}, {0.7f, 6}}),
               frames({{0, 0}, {0, 3}, {0.23012657f, 17}, {0.40751582f, 13}, {0.40751582f, 6}})),
        second(2, {67, 107}, {384, 106}, {-70, -142}, {336, -44}, {384, 106}, 0, 30, 0,
               frames({{0, 0}, {0, 6}, {0.8f, 11}, {0.7f, 13}, {0.7f, 9}}),
               frames({{0, 0}, {0.21094936f, 17}, {0.40751582f, 13}, {0.40751582f, 9}})),
        second(3, {0, -30}, {578, 106}, {-204, 156}, {578, 108}, {578, 106}, 5, 30, 0,
               frames({{0, 0}, {0, 11}, {0.8f, 11}, {0.7f, 13}, {0.7f, 4}}),
               frames({{0, 0}, {0, 5}, {0.34518987f, 17}, {0.40751582f, 13}, {0.40751582f, 4}})),
        second(4, {-60, 32}, {770, 106}, {-346, 156}, {770, 106}, {770, 106}, 0, 30, 0,
               frames({{0, 0}, {0, 6}, {0.8f, 11}, {0.7f, 13}, {0.7f, 9}}),
               frames({{0, 0}, {0.21094936f, 17}, {0.40751582f, 13}, {0.40751582f, 9}})),
    };
    return table;
}

}  // namespace ovl
