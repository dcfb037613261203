/*
 * Checks the two text helpers behind the bubbles. shortTitle keeps up to 30 bytes, cut back to a
 * whole word, and adds three dots if anything was dropped; videoCountText picks the singular or
 * plural word for a count.
 */
#include <gtest/gtest.h>

#include <string>

#include "tablet/channel/item_texts.h"

namespace {

struct TitleCase {
    const char* what;
    std::string title;
    std::string shown;
};

TEST(ShortTitle, CutsAtAWordWithinThirtyBytes)
{
    // Lengths are in bytes, not letters. In the comma case byte 30 falls inside Estuaries, so that
    // word goes and then the comma after Lagoons.
    const TitleCase cases[] = {
        {"30 bytes stay whole", "Secrets of the Deep Coral Reef", "Secrets of the Deep Coral Reef"},
        {"31 bytes of two 15-byte words: cut after the first", "Mountainclimber Skyscraperwatch", "Mountainclimber..."},
        {"a trailing comma goes before the dots", "Rivers, Deltas, Lagoons, Estuaries", "Rivers, Deltas, Lagoons..."},
        {"a word that ends on byte 30 is kept", "Wolves of the Northern Ridge, Their Year", "Wolves of the Northern Ridge..."},
        {"a first word over 30 bytes keeps 30 bytes", "Supercalifragilisticexpialidocious Tales",
         "Supercalifragilisticexpialidoc..."},
        {"a two-byte letter across byte 30 is not split", "Aaaaaaaaaaaaaaaaaaaaaaaaaaaaa\xc3\xa9tudes",
         "Aaaaaaaaaaaaaaaaaaaaaaaaaaaaa..."},
        {"multi-byte words are counted in bytes", "Caf\xc3\xa9s de la C\xc3\xb4te d\xe2\x80\x99Ivoire du Nord",
         "Caf\xc3\xa9s de la C\xc3\xb4te d\xe2\x80\x99Ivoire..."},
    };
    for (const TitleCase& c : cases) {
        EXPECT_EQ(OVL::LiveLayer::shortTitle(c.title), c.shown) << c.what;
        // 30 bytes of title plus the three dots.
        EXPECT_LE(OVL::LiveLayer::shortTitle(c.title).size(), 33u) << c.what;
    }
}

TEST(VideoCountText, IsSingularForNoneAndOne)
{
    // Zero takes the singular word too; the plural starts at 2.
    EXPECT_EQ(OVL::LiveLayer::videoCountText(0), "0 VIDEO");
    EXPECT_EQ(OVL::LiveLayer::videoCountText(1), "1 VIDEO");
    EXPECT_EQ(OVL::LiveLayer::videoCountText(2), "2 VIDEOS");
}

}  // namespace
