/*
 * Feeds good and bad text to parseJson and readFeedDictionary. A bad text has to come back as
 * false, with a null root from the first and an untouched dictionary from the second.
 */
#include <gtest/gtest.h>

#include <string>

#include "tablet/data/feed_dictionary.h"
#include "tablet/data/json_text.h"

namespace {

// The depth counts the arrays open at once: nested(2) is [[]].
std::string nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(TabletJsonText, ReadsCommentedJsonAndRefusesWhatIsNoJson)
{
    struct Case {
        std::string text;
        bool parses;
    } cases[] = {
        {"{\"promotion\": [] /* none yet */}", true},
        {"", false},
        {"{\"promotion\": [", false},
        {"not json", false},
        {nested(100), true},
        // Deeper than jsoncpp's nesting limit: it throws, which must not end the process.
        {nested(5000), false},
        {"{\"dictionary\": {\"feedList\": {\"feed\": [" + nested(5000) + "]}}}", false},
    };
    for (const Case& c : cases) {
        // The 7 makes the null check below meaningful: a refused text must clear the root, not
        // leave it as it was.
        Json::Value root(7);
        EXPECT_EQ(OVL::Data::parseJson(c.text, root), c.parses) << c.text.substr(0, 40);
        if (!c.parses) {
            EXPECT_TRUE(root.isNull()) << c.text.substr(0, 40);
        }
    }
}

TEST(TabletJsonText, AFeedDictionaryNestedTooDeeplyIsRefusedAndChangesNothing)
{
    OVL::Data::FeedDictionary dictionary;
    // Set before the call, so that a reader which reset the dictionary before failing would be
    // noticed.
    dictionary.forceAppUpdate = true;
    EXPECT_FALSE(OVL::Data::readFeedDictionary("{\"dictionary\": {\"feedList\": {\"feed\": [" + nested(5000) + "]}}}",
                                               dictionary));
    EXPECT_TRUE(dictionary.forceAppUpdate);
    EXPECT_FALSE(dictionary.feedMap);
}

}  // namespace
