/*
 * Checks how a model is filled from a parsed JSON dictionary through its key map, and how it
 * reports required values it lacks. A small model with a property for each target type is built
 * from JSON text, and the tests read its members back to see the conversion. Later tests refill a
 * model, turn it back into a dictionary and read the issues that a failed check leaves in the
 * shared reporter.
 */
#include <gtest/gtest.h>

#include "tests/services/data/fake_catalogue.h"
#include "services/data/object_model.h"

using foundation::Value;
using ovl::OVLObjectModel;

namespace {

// A model with one property of every kind the mapping converts to.
class MappingProbe : public OVLObjectModel {
    FOUNDATION_OBJECT(MappingProbe)
public:
    const ovl::KeyMap& dictionaryKeyMap() const override
    {
        // Each pair gives the property name first and the key path in the dictionary second, so
        // bigCount is read from big and nested from c inside b inside a. The class declares no
        // property named missing and no test supplies nowhere, so building a probe also has to get
        // past an entry that leads to nothing.
        static const ovl::KeyMap map{{"flag", "flag"},   {"count", "count"}, {"text", "text"},
                                     {"number", "number"}, {"when", "when"},  {"list", "list"},
                                     {"nested", "a.b.c"}, {"missing", "nowhere"}, {"bigCount", "big"},
                                     {"ratio", "ratio"}, {"letter", "letter"}};
        return map;
    }
    const ovl::KeySet& requiredKeys() const override
    {
        static const ovl::KeySet keys{"text", "list", "count"};
        return keys;
    }

    bool flag = false;
    std::int32_t count = 0;
    std::optional<std::string> text;
    std::optional<double> number;
    std::optional<foundation::Date> when;
    std::optional<foundation::Array> list;
    std::optional<std::string> nested;
    std::int64_t bigCount = 0;
    double ratio = 0;
    unsigned char letter = 0;
};

const foundation::ClassInfo& MappingProbe::staticClassInfo()
{
    // Dictionary values reach members by these names, so a name here has to match the left side of
    // the key map. A new member needs an entry in both places before a dictionary can fill it.
    static const foundation::ClassInfo info =
        foundation::ClassBuilder<MappingProbe>("MappingProbe", OVLObjectModel::staticClassInfo())
            .property("flag", &MappingProbe::flag)
            .property("count", &MappingProbe::count)
            .property("text", &MappingProbe::text)
            .property("number", &MappingProbe::number)
            .property("when", &MappingProbe::when)
            .property("list", &MappingProbe::list)
            .property("nested", &MappingProbe::nested)
            .property("bigCount", &MappingProbe::bigCount)
            .property("ratio", &MappingProbe::ratio)
            .property("letter", &MappingProbe::letter)
            .build();
    return info;
}

std::shared_ptr<MappingProbe> probe(const char* text) { return OVLObjectModel::initWithDictionary<MappingProbe>(json(text)); }

}  // namespace

TEST(KeyMapping, FlagsFromTextAndNumbers)
{
    // The words true and false count in either case. Other text and numbers go through a single
    // byte: 256 has a low byte of 0 and gives false, while the text 0 gives its character code and
    // so true.
    const std::pair<const char*, bool> cases[] = {
        {R"({"flag": "TRUE"})", true},  {R"({"flag": "true"})", true}, {R"({"flag": "False"})", false},
        {R"({"flag": 1})", true},       {R"({"flag": true})", true},   {R"({"flag": "0"})", true},
        {R"({"flag": 256})", false},    {R"({"flag": 0})", false},
    };
    for (auto [dict, expected] : cases) EXPECT_EQ(probe(dict)->flag, expected) << dict;
    // The digit as text is not read as a number: its ASCII code 48 is stored, which is also why
    // the flag above is true for it. The number 300 keeps its low byte, 44.
    EXPECT_EQ(probe(R"({"letter": "0"})")->letter, 48);
    EXPECT_EQ(probe(R"({"letter": "false"})")->letter, 0);
    EXPECT_EQ(probe(R"({"letter": 300})")->letter, 300 & 0xFF);
}

TEST(KeyMapping, IntegersFromTextAndNumbers)
{
    EXPECT_EQ(probe(R"({"count": "12"})")->count, 12);
    // The whole text has to be a number; leading digits alone do not count. The fraction of 12.9
    // is dropped, not rounded.
    EXPECT_EQ(probe(R"({"count": "12abc"})")->count, 0);
    EXPECT_EQ(probe(R"({"count": 12.9})")->count, 12);
    EXPECT_EQ(probe(R"({"count": -3})")->count, -3);
    EXPECT_EQ(probe(R"({"count": null})")->count, 0);
    EXPECT_EQ(probe(R"({"count": [1]})")->count, 0);
    // This is 2 to the 53rd plus 1, the first whole number a double cannot hold. A conversion by
    // way of double would end in 992 and fail here.
    EXPECT_EQ(probe(R"({"big": 9007199254740993})")->bigCount, 9007199254740993LL);
    EXPECT_DOUBLE_EQ(probe(R"({"ratio": "4.5"})")->ratio, 4.5);
}

TEST(KeyMapping, TextNumbersDatesAndObjects)
{
    EXPECT_EQ(probe(R"({"text": 42})")->text, "42");
    EXPECT_EQ(probe(R"({"text": 4.5})")->text, "4.5");
    // An array put into a text property becomes its JSON text, with a space after the comma.
    EXPECT_EQ(probe(R"({"text": [1, "a"]})")->text, R"([1, "a"])");
    EXPECT_FALSE(probe(R"({"text": null})")->text);
    EXPECT_EQ(probe(R"({"number": "7"})")->number, 7.0);
    // An optional number stays empty for text it cannot read, whereas the plain integer count
    // falls to 0.
    EXPECT_FALSE(probe(R"({"number": "seven"})")->number);
    EXPECT_EQ(probe(R"({"when": "2016-03-01T20:00:00Z"})")->when, foundation::Date(1456862400));
    EXPECT_FALSE(probe(R"({"when": "yesterday"})")->when);
    EXPECT_EQ(probe(R"({"list": [1, 2]})")->list, (foundation::Array{1, 2}));
    EXPECT_EQ(probe(R"({"a": {"b": {"c": "deep"}}})")->nested, "deep");
    // The path a.b.c meets the number 5 at b, where it cannot go deeper, so the property gets no
    // value.
    EXPECT_FALSE(probe(R"({"a": {"b": 5}})")->nested);
}

TEST(KeyMapping, RefreshKeepsMembersTheNewDictionaryLacks)
{
    auto model = probe(R"({"text": "first", "count": 5})");
    // The second dictionary has no text key, and an absent key leaves the member alone: only count
    // moves, from 5 to 6.
    model->populateUsingDefaultKeymapWithDictionary(json(R"({"count": 6})"));
    EXPECT_EQ(model->text, "first");
    EXPECT_EQ(model->count, 6);
}

TEST(KeyMapping, ClassWithoutKeyMapIgnoresItsDictionary)
{
    auto model = OVLObjectModel::initWithDictionary<OVLObjectModel>(json(R"({"anything": 1})"));
    // The base class maps no keys, so the entry is dropped without an error and nothing comes back
    // out.
    EXPECT_EQ(model->dictionaryRepresentation(), Value(foundation::Dictionary()));
}

TEST(KeyMapping, DictionaryRepresentationGivesNullForEmptyValues)
{
    auto model = probe(R"({"count": 3})");
    auto rep = model->dictionaryRepresentation();
    EXPECT_EQ(rep["count"], Value(3));
    // An empty optional still has its key, holding null, so a reader can tell an empty property
    // from an unknown one. A plain scalar such as flag gives its default instead.
    EXPECT_TRUE(rep.contains("text"));
    EXPECT_TRUE(rep["text"].isNull());
    EXPECT_EQ(rep["flag"], Value(false));
}

TEST(IntegrityChecks, EmptyObjectFilesOneIssuePerMissingRequiredObjectProperty)
{
    FakeCatalogue catalogue;
    auto model = probe("{}");
    EXPECT_FALSE(model->passesRequiredAttributeIntegrityCheck());
    auto issues = ovl::OVLDataIntegrityReporter::sharedReporter().dataModelAttributeIssuesByPriority();
    ASSERT_EQ(issues.size(), 2u);  // text and list; the scalar count always has a value
    // The issue for list comes before the one for text, although requiredKeys names text first, so
    // callers cannot count on the order of that set.
    EXPECT_EQ(issues[0]->summary(), "Object missing required value for key [list]");
    EXPECT_EQ(issues[1]->summary(), "Object missing required value for key [text]");
    EXPECT_EQ(issues[0]->objectClassname(), "MappingProbe");
    EXPECT_EQ(issues[0]->priority(), 3u);
    // Empty text and an empty array count as present; the check asks whether there is a value, not
    // whether it has content.
    EXPECT_TRUE(probe(R"({"text": "", "list": []})")->passesRequiredAttributeIntegrityCheck());
}
