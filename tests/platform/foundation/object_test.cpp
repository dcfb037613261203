/*
 * Covers access to properties by name: what a class table lists, how a value is converted on its
 * way into a field, and how key paths step from one object to the next. Reads and writes go
 * through the tables of the fixture classes, which are built once and shared, while the model
 * objects are made anew for each test or row.
 */
#include <gtest/gtest.h>

#include "tests/platform/foundation/object_fixtures.h"
#include "platform/foundation/object_class.h"

using foundation::PropertyKind;
using foundation::Value;
using fixtures::Model;
using fixtures::SubModel;

TEST(ObjectProperties, SubclassTableHoldsInheritedPropertiesWithTheirKinds)
{
    struct Case {
        const char* name;
        // The kind follows from the C++ type: a double is Floating but an optional double is
        // Number, an unsigned char counts as a Flag like a bool, an enum is an Integer, and arrays
        // and object pointers are both Object.
        PropertyKind kind;
        bool readOnly;
    };
    const auto& info = SubModel::staticClassInfo();
    EXPECT_TRUE(info.isSubclassOf(Model::staticClassInfo()));
    EXPECT_FALSE(Model::staticClassInfo().isSubclassOf(info));
    for (auto [name, kind, readOnly] : {
             Case{"title", PropertyKind::Text, false},       Case{"count", PropertyKind::Integer, false},
             Case{"small", PropertyKind::Integer, false},    Case{"big", PropertyKind::Integer, false},
             Case{"disabled", PropertyKind::Flag, false},    Case{"letter", PropertyKind::Flag, false},
             Case{"score", PropertyKind::Floating, false},   Case{"ratio", PropertyKind::Floating, false},
             Case{"rating", PropertyKind::Number, false},    Case{"airDate", PropertyKind::Date, false},
             Case{"tags", PropertyKind::Object, false},      Case{"feed", PropertyKind::Object, false},
             Case{"tier", PropertyKind::Integer, false},     Case{"identifier", PropertyKind::Text, true},
             Case{"displayTitle", PropertyKind::Text, true}, Case{"slug", PropertyKind::Text, false},
         }) {
        SCOPED_TRACE(name);
        const auto* p = info.property(name);
        // Stops here on a missing entry, since the next checks dereference the pointer.
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->kind, kind) << foundation::propertyKindName(p->kind);
        EXPECT_EQ(p->isReadOnly(), readOnly);
    }
    EXPECT_EQ(info.property("nothing"), nullptr);
    // A subclass adds to its own table only; the parent's stays as it was.
    EXPECT_EQ(Model::staticClassInfo().property("slug"), nullptr);
    EXPECT_EQ(info.properties().front().name, "title") << "inherited properties come first";
}

TEST(ObjectProperties, WritingByNameConvertsToThePropertyType)
{
    struct Case {
        const char* key;
        Value input;
        bool written;
        // After a refused write this is the value of an untouched model, which shows that a failed
        // conversion changes nothing.
        Value readBack;
    };
    auto feed = std::make_shared<fixtures::Feed>();
    // Numbers are narrowed, not range-checked: 12.9 becomes 12, 70000 wraps in 16 bits to 4464,
    // and 304 keeps its low byte, 48. A flag also takes only the low byte, so 256 reads as false,
    // where a plain C++ conversion to bool would give true. Text is never parsed into a number or
    // a date.
    for (const auto& [key, input, written, readBack] : {
             Case{"count", Value(12), true, Value(12)},
             Case{"count", Value(12.9), true, Value(12)},
             Case{"count", Value("12"), false, Value(0)},
             Case{"small", Value(70000), true, Value(70000 - 65536)},
             Case{"big", Value(true), true, Value(1)},
             Case{"disabled", Value(1), true, Value(true)},
             Case{"disabled", Value(256), true, Value(false)},
             Case{"letter", Value(48 + 256), true, Value(48)},
             Case{"score", Value(4), true, Value(4.0)},
             Case{"ratio", Value(0.5), true, Value(0.5)},
             Case{"rating", Value(3.5), true, Value(3.5)},
             Case{"rating", Value(), true, Value()},
             Case{"airDate", Value(foundation::Date(86400)), true, Value(foundation::Date(86400))},
             Case{"airDate", Value("2015-01-01"), false, Value()},
             Case{"tags", Value::array({"a", "b"}), true, Value::array({"a", "b"})},
             Case{"feed", Value(feed), true, Value(feed)},
             Case{"feed", Value(std::make_shared<Model>()), false, Value()},
             Case{"tier", Value(2), true, Value(2)},
             Case{"title", Value("Lost Towns"), true, Value("Lost Towns")},
             Case{"title", Value(42), false, Value("")},
             Case{"identifier", Value("id-7"), true, Value("id-7")},
             Case{"displayTitle", Value("x"), false, Value(" (0)")},
             Case{"nothing", Value(1), false, Value()},
         }) {
        SCOPED_TRACE(std::string(key) + " <- " + input.description());
        auto model = std::make_shared<Model>();
        // An empty value is accepted for rating because the field is optional. A Model is refused
        // for feed, as the class of the object is checked. Identifier can be written by key
        // through its field although it is read-only, whereas displayTitle has no storage and
        // keeps reading as the empty title plus a count of 0. An unknown key returns false and
        // reads as an empty value.
        EXPECT_EQ(model->setValueForKey(key, input), written);
        EXPECT_EQ(model->valueForKey(key), readBack) << model->valueForKey(key).description();
    }
}

TEST(ObjectProperties, WritingByNameRunsTheSubclassSetter)
{
    auto model = std::make_shared<SubModel>();
    ASSERT_TRUE(model->setValueForKey("title", "Harbour"));
    EXPECT_EQ(model->title(), "Harbour");
    // Only the override fills the slug, so storing the title directly in its field would leave
    // this empty.
    EXPECT_EQ(model->valueForKey("slug"), Value("slug-Harbour"));
}

TEST(ObjectProperties, KeyPathsFollowObjectsAndDictionaries)
{
    auto model = std::make_shared<Model>();
    model->feed_ = std::make_shared<fixtures::Feed>();
    model->feed_->setState(4);
    model->tags_ = {Value::dictionary({{"inner", Value::dictionary({{"name", "deep"}})}})};
    EXPECT_EQ(model->valueForKeyPath("feed.state"), Value(4));
    // The feed is found but has no such key, and in the next line title is text with nothing to
    // step into. Both give an empty value, not an error.
    EXPECT_EQ(model->valueForKeyPath("feed.missing"), Value());
    EXPECT_EQ(model->valueForKeyPath("title.length"), Value());
    model->setValueForKey("rating", Value(2.0));
    // A path without a dot acts like a plain key.
    EXPECT_EQ(model->valueForKeyPath("rating"), Value(2.0));
}
