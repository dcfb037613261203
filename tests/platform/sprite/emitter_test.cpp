/*
 * Checks the path from a JSON text to living particles. EmitterDescription::fromJSON either gives
 * a description or gives nothing and writes a reason into the error string. A description then
 * makes an Emitter, which advanceSimulationTime runs forward without a scene or a clock. The
 * particle list is checked for its size, for ages within the lifetimes and for being repeatable.
 */
#include <gtest/gtest.h>

#include "platform/sprite/emitter.h"

namespace {

using sprite::EmitterDescription;

TEST(SpriteEmitter, ReadsItsDescription)
{
    std::string error;
    auto d = EmitterDescription::fromJSON(R"({"texture": "QuickPicks_Spark", "birthRate": 10, "lifetime": 4,
        "lifetimeRange": 2, "positionRange": [300, 500], "speed": 5, "emissionAngleRange": 360, "scale": 0.3,
        "alphaKeyframes": [[0, 0], [0.5, 1], [1, 0]], "color": [1, 0.9, 0.6], "blend": "add", "seed": 3})",
                                          &error);
    ASSERT_TRUE(d) << error;
    EXPECT_EQ(d->texture, "QuickPicks_Spark");
    EXPECT_DOUBLE_EQ(d->positionRange.height, 500);
    EXPECT_TRUE(d->additive);
    // 0.25 lies midway between the keyframes [0, 0] and [0.5, 1], and the opacity is interpolated
    // linearly to 0.5.
    EXPECT_DOUBLE_EQ(d->alphaAt(0.25), 0.5);
    EXPECT_DOUBLE_EQ(d->alphaAt(1), 0);
    EXPECT_DOUBLE_EQ(d->color.green, 0.9);
}

TEST(SpriteEmitter, RefusesBadDescriptionsWithAReason)
{
    // One bad text with a fragment of the message it must give. A fragment is enough, so the rest
    // of the wording may change freely. Where a field is at fault, the required ones beside it are
    // good, so that the message can be about that field alone.
    struct Case {
        const char* json;
        const char* reason;
    } cases[] = {
        {"not json", "not JSON"},
        {"[1, 2]", "not a JSON object"},
        {R"({"lifetime": 2})", "\"birthRate\" is missing"},
        {R"({"birthRate": -1, "lifetime": 2})", "\"birthRate\" must be"},
        {R"({"birthRate": 1, "lifetime": 0})", "\"lifetime\" must be"},
        {R"({"birthRate": 1e9, "lifetime": 2})", "at most 10000"},
        {R"({"birthRate": 1, "lifetime": 2, "speed": "fast"})", "\"speed\" must be"},
        {R"({"birthRate": 1, "lifetime": 2, "color": [1, 2, 0]})", "\"color\""},
        {R"({"birthRate": 1, "lifetime": 2, "positionRange": [10]})", "\"positionRange\""},
        {R"({"birthRate": 1, "lifetime": 2, "alphaKeyframes": [[0.5, 1], [0.2, 0]]})", "fractions rising"},
        {R"({"birthRate": 1, "lifetime": 2, "blend": "screen"})", "\"blend\""},
        {R"({"birthRate": 1, "lifetime": 2, "texture": 5})", "\"texture\""},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(EmitterDescription::fromJSON(c.json, &error)) << c.json;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.json << " said " << error;
    }
}

TEST(SpriteEmitter, AFieldFillsAheadAndStaysBounded)
{
    auto d = *EmitterDescription::fromJSON(R"({"birthRate": 20, "lifetime": 5, "lifetimeRange": 2, "speed": 10,
        "emissionAngleRange": 360, "positionRange": [100, 100]})");
    auto emitter = sprite::Emitter::make(d);
    // 500 s is far beyond the longest life of 6 s, so births and deaths have long been in balance.
    emitter->advanceSimulationTime(500);
    // 20 a second living about 5 s (4 to 6): around a hundred at a time,
    // never more than the rate times the longest life.
    EXPECT_GT(emitter->particles().size(), 80u);
    // 20 a second × 6 s = 120, with room for one more at the edge of a step.
    EXPECT_LE(emitter->particles().size(), 121u);
    for (const auto& p : emitter->particles()) EXPECT_LT(p.age, p.lifetime);

    // A second emitter from the same description must repeat the first one's random choices, down
    // to the position of a particle.
    auto same = sprite::Emitter::make(d);
    same->advanceSimulationTime(500);
    ASSERT_EQ(same->particles().size(), emitter->particles().size());
    EXPECT_DOUBLE_EQ(same->particles()[0].position.x, emitter->particles()[0].position.x);

    // 10 s at 10000 a second would be 100000 births, and a life of 60 s lets none of them die in
    // time. The list must stop at the cap instead.
    auto heavy = sprite::Emitter::make(*EmitterDescription::fromJSON(R"({"birthRate": 10000, "lifetime": 60})"));
    heavy->advanceSimulationTime(10);
    EXPECT_EQ(heavy->particles().size(), sprite::Emitter::kMaximumParticles);
}

}  // namespace
