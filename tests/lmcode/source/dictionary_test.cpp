/*
 * Pins down how a dictionary stores, converts, copies and prints its values. Values go in through
 * chainable set calls and come out through typed getters. Most getters answer a wrong type with a
 * default and a line on stderr, while getPtr throws, and a missing name throws as well. The text
 * form lists names in sorted order, so several tests compare it to check a dictionary's whole
 * content at once.
 */
#include <gtest/gtest.h>

#include <boost/variant/get.hpp>
#include <functional>
#include <sstream>
#include <stdexcept>

#include "lmcode/source/dictionary.h"

namespace {

using lm::Color;
using lm::Dictionary;
using lm::DictionaryItem;
using lm::Point;

// The printed form ends with a space after the closing bracket, which the expected strings have to
// include.
std::string text(const Dictionary& d)
{
    std::ostringstream out;
    out << d;
    return out.str();
}

TEST(DictionaryTest, TypedAccessReadsEachStoredType)
{
    int target = 5;
    Dictionary nested;
    nested.set("inner", 9);
    Dictionary d;
    d.set("i", 42).set("b", true).set("f", 2.5f).set("s", "hello").set("p", Point(1, 2, 3));
    // 3000000000 is above the 32-bit maximum of 2147483647, so it has to be stored as a 64-bit
    // item.
    d.set("c", Color::orange).set("ptr", &target).set("n", nested).set("d", 0.25).set("big", std::int64_t(3000000000));

    EXPECT_EQ(d.getInt("i"), 42);
    EXPECT_TRUE(d.getBool("b"));
    // A bool is kept as an int, so it reads back as 1 and shares type 0 with "i". In the same way
    // a double is kept as a float with type 1.
    EXPECT_EQ(d.getInt("b"), 1);
    EXPECT_FLOAT_EQ(d.getFloat("f"), 2.5f);
    EXPECT_FLOAT_EQ(d.getFloat("d"), 0.25f);
    EXPECT_EQ(d.getString("s"), "hello");
    EXPECT_EQ(d.getPoint("p"), Point(1, 2, 3));
    EXPECT_EQ(d.getColor("c"), Color::orange);
    EXPECT_EQ(d.getPtr("ptr"), &target);
    EXPECT_EQ(d.getDictionary("n").getInt("inner"), 9);
    EXPECT_EQ(d.getInt64("big"), 3000000000);
    // Reading widens: a plain int item can be read as 64-bit without a mismatch.
    EXPECT_EQ(d.getInt64("i"), 42);

    struct Case {
        const char* name;
        int type;
    } types[] = {{"i", 0}, {"b", 0}, {"f", 1}, {"d", 1}, {"s", 2}, {"p", 3}, {"c", 4}, {"ptr", 5}, {"n", 6}, {"big", 7}};
    for (const auto& t : types) EXPECT_EQ(d.getItem(t.name).getType(), t.type) << t.name;
    EXPECT_EQ(DictionaryItem().getType(), 0);
    EXPECT_EQ(DictionaryItem().getInt(), 0);
    EXPECT_EQ(DictionaryItem(false).getInt(), 0);
}

TEST(DictionaryTest, WrongTypePrintsTheMismatchAndGivesTheDefault)
{
    Dictionary d;
    d.set("flag", true).set("count", 3).set("ratio", 0.5f).set("name", "x").set("spot", Point(1, 1));

    // readsDefault performs the mismatched read and tells whether the default came back; line is
    // the text that must end the stderr output.
    struct Case {
        std::function<bool()> readsDefault;
        const char* line;
    } cases[] = {
        {[&] { return d.getFloat("flag") == 0.0f; }, "DictionaryItem: type is not a float 1 \n"},
        {[&] { return d.getString("count").empty(); }, "DictionaryItem: type is not a string\n"},
        {[&] { return d.getInt("ratio") == 0; }, "DictionaryItem: type is not an int\n"},
        {[&] { return !d.getBool("name"); }, "DictionaryItem: type is not a boolean\n"},
        {[&] { return d.getPoint("count") == Point(0, 0, 0); }, "DictionaryItem: type is not a lm::Point\n"},
        {[&] { return d.getColor("spot") == Color(0, 0, 0, 0); }, "DictionaryItem: type is not a lm::Color\n"},
    };
    for (const auto& c : cases) {
        // Capture has to start before the read, because the getter prints while it runs.
        testing::internal::CaptureStderr();
        EXPECT_TRUE(c.readsDefault()) << c.line;
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("bad_get"), std::string::npos) << err;
        // Stops the test before the subtraction below, which would wrap around for output shorter
        // than the expected line.
        ASSERT_GE(err.size(), std::string(c.line).size());
        EXPECT_EQ(err.substr(err.size() - std::string(c.line).size()), c.line);
    }
    // A pointer has no default: the mismatch reaches the caller as an exception.
    EXPECT_THROW(d.getPtr("count"), boost::bad_get);
    // The failed reads left the items as they were. The bool prints as 1, and the point shows the
    // z of 0 that it was not given.
    EXPECT_EQ(text(d), "('count':3,'flag':1,'name':'x','ratio':0.500000,'spot':Point(1,1,0)) ");
}

TEST(DictionaryTest, IntReadsA64BitItemThatFits)
{
    Dictionary d;
    // "low" is the smallest 32-bit int, so it still fits; "big" does not.
    d.set("small", std::int64_t(42)).set("low", std::int64_t(-2147483648LL)).set("big", std::int64_t(3000000000));
    testing::internal::CaptureStderr();
    EXPECT_EQ(d.getInt("small"), 42);
    EXPECT_EQ(d.getInt("low"), -2147483648LL);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    testing::internal::CaptureStderr();
    // A value out of range gives 0 instead of a truncated number, and the message names the value.
    EXPECT_EQ(d.getInt("big"), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("3000000000"), std::string::npos);
}

TEST(DictionaryTest, MissingNameThrowsAndHasDoesNotChangeAnything)
{
    Dictionary d;
    d.set("present", 1);
    EXPECT_FALSE(d.has("absent"));
    // Looking up an absent name must not insert it; the size is checked again after the throwing
    // getters.
    EXPECT_EQ(d.size(), 1u);
    EXPECT_THROW(d.getInt("absent"), std::out_of_range);
    EXPECT_THROW(d.getString("absent"), std::out_of_range);
    EXPECT_THROW(d.getPtr("absent"), std::out_of_range);
    EXPECT_THROW(d.getDictionary("absent"), std::out_of_range);
    EXPECT_EQ(d.size(), 1u);
}

TEST(DictionaryTest, SetReplacesAndAppendOverwritesSharedNames)
{
    Dictionary d;
    // The second set replaces the type along with the value, from int to string.
    d.set("x", 1).set("x", "second");
    EXPECT_EQ(d.size(), 1u);
    EXPECT_EQ(d.getString("x"), "second");

    Dictionary other;
    other.set("x", 7).set("y", 8);
    // On a shared name the appended dictionary wins, so x turns from "second" to 7 while z is
    // kept.
    d.set("z", 9).append(other);
    EXPECT_EQ(text(d), "('x':7,'y':8,'z':9) ");
    d.append(Dictionary());
    EXPECT_EQ(text(d), "('x':7,'y':8,'z':9) ");
}

TEST(DictionaryTest, CopiesAreDeepForNestedDictionariesAndShallowForPointers)
{
    int shared = 1;
    Dictionary inner;
    inner.set("v", 1);
    Dictionary original;
    original.set("inner", inner).set("ptr", &shared);

    Dictionary copy = original;
    // The nested dictionary is edited as a separate object and has to be set back; only then does
    // the copy hold v = 2, while the original keeps 1.
    Dictionary changed = copy.getDictionary("inner");
    changed.set("v", 2).set("w", 3);
    copy.set("inner", changed);

    EXPECT_EQ(original.getDictionary("inner").getInt("v"), 1);
    EXPECT_FALSE(original.getDictionary("inner").has("w"));
    EXPECT_EQ(copy.getDictionary("inner").getInt("v"), 2);
    // The address itself is copied, so both dictionaries point at the same int.
    EXPECT_EQ(copy.getPtr("ptr"), original.getPtr("ptr"));
}

TEST(DictionaryTest, TextForm)
{
    EXPECT_EQ(text(Dictionary()), "() ");
    Dictionary d;
    d.set("a", 3).set("b", "hi");
    EXPECT_EQ(text(d), "('a':3,'b':'hi') ");

    Dictionary outer;
    // Upper case sorts before lower case, so Z comes first. Colours print on a 0 to 255 scale, and
    // the nested text brings its own trailing space, hence the gap between the last two brackets.
    outer.set("c", Color::red).set("n", d).set("Z", 1.0f);
    EXPECT_EQ(text(outer), "('Z':1.000000,'c':rgba(255.000000,0.000000,0.000000,255.000000),'n':('a':3,'b':'hi') ) ");

    Dictionary pointer;
    // The address is made up and never read through; it prints in hexadecimal after an ampersand.
    pointer.set("p", reinterpret_cast<void*>(std::uintptr_t(0xbeef)));
    EXPECT_EQ(text(pointer), "('p':&beef) ");
}

}  // namespace
