/*
 * Checks that equal texts are held as one shared copy, that copies nobody holds are let go, and
 * that models using such texts still answer them as ordinary values. Identity is tested by
 * comparing the addresses of the stored strings, since equal content alone would not prove
 * sharing.
 */
#include "services/data/shared_text.h"

#include <gtest/gtest.h>


#include "services/data/video_model.h"

namespace ovl {
namespace {

TEST(SharedText, TheSameTextIsOneCopy)
{
    const SharedText fair = SharedText::of("The Glassblowers' Winter Fair returns to the harbour");
    const SharedText again = SharedText::of(std::string("The Glassblowers' Winter Fair returns to the harbour"));
    const SharedText other = SharedText::of("Lantern makers of the old quarter");
    EXPECT_EQ(&*fair, &*again);
    EXPECT_NE(&*fair, &*other);
    EXPECT_EQ(fair, again);
    EXPECT_FALSE(fair == other);
    // A default-made one holds no text, equals another such one and gives way to a fallback, much
    // like an empty optional.
    EXPECT_FALSE(SharedText().has_value());
    EXPECT_EQ(SharedText(), SharedText());
    EXPECT_EQ(SharedText().value_or("none"), "none");
}

// Texts no model holds any longer go, and a held one stays the same copy.
TEST(SharedText, TheTableLetsGoOfTextsNoOneHolds)
{
    const SharedText kept = SharedText::of("Tide tables of the northern coast");
    constexpr std::size_t kMade = 20000;
    // The result is not kept, so each text loses its only holder at the end of its own statement.
    for (std::size_t i = 0; i < kMade; ++i) SharedText::of("A passing text number " + std::to_string(i));
    // The bound is loose on purpose of the check: the table may still contain some dead entries,
    // but not all that were made.
    EXPECT_LT(SharedText::tableSize(), kMade);
    EXPECT_EQ(&*SharedText::of("Tide tables of the northern coast"), &*kept);
}

// Models read from records share their repeated texts and still answer them
// as before, an absent one as no value.
TEST(SharedText, ModelsAnswerTheirSharedTexts)
{
    const auto record = [](int id) {
        return foundation::Value::dictionary({{"id", id},
                                              {"description", "Keepers of the lighthouse log the winter storms."},
                                              {"category", foundation::Value::dictionary({{"value", "Science & Nature"}})}});
    };
    auto first = OVLObjectModel::initWithDictionary<OVLVideoModel>(record(1));
    auto second = OVLObjectModel::initWithDictionary<OVLVideoModel>(record(2));
    EXPECT_EQ(first->descriptionText(), "Keepers of the lighthouse log the winter storms.");
    EXPECT_EQ(second->category(), "Science & Nature");
    EXPECT_EQ(first->valueForKey("category"), foundation::Value("Science & Nature"));
    // Without the two keys the properties must read as null, not as empty text.
    auto bare = OVLObjectModel::initWithDictionary<OVLVideoModel>(foundation::Value::dictionary({{"id", 3}}));
    EXPECT_TRUE(bare->valueForKey("descriptionText").isNull());
    EXPECT_TRUE(bare->valueForKey("category").isNull());
}

}  // namespace
}  // namespace ovl
