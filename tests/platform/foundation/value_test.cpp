/*
 * The tests cover the Value type and the JSON and Base64 code that turns it, or raw bytes, into
 * text and back. A Value remembers whether it is an integer, a double or a boolean, and reading
 * and writing JSON must preserve that. Parse results carry either a value or an error text, so
 * tests assert success before dereferencing. The later tests push number ranges, nesting depth and
 * UTF-8 to their limits and check that the two JSON readers agree.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "platform/foundation/base64.h"
#include "platform/foundation/json.h"
#include "platform/foundation/json_fast_reader.h"
#include "platform/foundation/json_reader.h"
#include "platform/foundation/value.h"

using foundation::Array;
using foundation::Value;

TEST(Value, KindsStayApartAndCompareByContent)
{
    // C++ would call 1, 1.0 and true equal; as Values they are three different kinds.
    EXPECT_NE(Value(1), Value(1.0));
    EXPECT_NE(Value(1), Value(true));
    EXPECT_NE(Value(1.0), Value(true));
    EXPECT_EQ(Value("a"), Value(std::string("a")));
    // Order does not matter for dictionary entries, but it does for array elements.
    EXPECT_EQ(Value::dictionary({{"a", 1}, {"b", Value::array({1, "x"})}}),
              Value::dictionary({{"b", Value::array({1, "x"})}, {"a", 1}}));
    EXPECT_NE(Value::array({1, 2}), Value::array({2, 1}));
    EXPECT_TRUE(Value(nullptr).isNull());
}

TEST(Value, LenientAccessorsConvertNumbersOnly)
{
    // Conversion cuts toward zero, so -12.9 gives -12, not -13.
    EXPECT_EQ(Value(12.9).getInteger(), 12);
    EXPECT_EQ(Value(-12.9).getInteger(), -12);
    EXPECT_EQ(Value(true).getInteger(), 1);
    EXPECT_EQ(Value(3).getDouble(), 3.0);
    // Text is not parsed here, and a NaN or a double beyond 64 bits has no integer form; all three
    // give an empty optional.
    EXPECT_FALSE(Value("12").getInteger().has_value());
    EXPECT_FALSE(Value(std::nan("")).getInteger().has_value());
    EXPECT_FALSE(Value(1e300).getInteger().has_value());
    EXPECT_EQ(Value::dictionary({{"k", 2}})["k"], Value(2));
    // A missing key, a key on something that is no dictionary and an index past the end all give
    // null, so lookups can be chained without checks.
    EXPECT_TRUE(Value::dictionary({{"k", 2}})["missing"].isNull());
    EXPECT_TRUE(Value(5)["k"].isNull());
    EXPECT_TRUE(Value::array({1})[7].isNull());
}

TEST(Value, DescriptionIsReadable)
{
    EXPECT_EQ(Value::dictionary({{"a", 1}, {"b", 1.0}, {"c", true}, {"d", "x\"y"}, {"e", nullptr}}).description(),
              R"({"a": 1, "b": 1.0, "c": true, "d": "x\"y", "e": null})");
}

TEST(Json, RoundTripKeepsIntegerDoubleAndBoolApart)
{
    // 9007199254740993 is 2^53 + 1, which no double can hold, so it survives only if it is read
    // directly as an integer. 18446744073709551615 is above the signed 64-bit maximum and becomes
    // a double.
    auto parsed = foundation::parseJson(R"({"i": 1, "d": 1.0, "b": true, "big": 9007199254740993,
        "neg": -5, "frac": 0.1, "s": "é", "a": [null, 2.5e3], "huge": 18446744073709551615})");
    ASSERT_TRUE(parsed) << parsed.error;
    const Value& v = *parsed.value;
    EXPECT_TRUE(v["i"].isInteger());
    EXPECT_TRUE(v["d"].isDouble());
    EXPECT_TRUE(v["b"].isBool());
    EXPECT_EQ(v["big"], Value(static_cast<std::int64_t>(9007199254740993)));
    EXPECT_EQ(v["neg"], Value(-5));
    // 2.5e3 is the whole number 2500, but its fraction and exponent make it a double.
    EXPECT_TRUE(v["a"][1].isDouble());
    EXPECT_TRUE(v["huge"].isDouble());
    EXPECT_EQ(v["s"].asString(), "é");

    auto again = foundation::parseJson(foundation::writeJson(v));
    ASSERT_TRUE(again) << again.error;
    EXPECT_EQ(*again.value, v);
    auto pretty = foundation::parseJson(foundation::writeJson(v, true));
    ASSERT_TRUE(pretty);
    EXPECT_EQ(*pretty.value, v);
    // The ".0" has to be written, or 1.0 would be read back as an integer and break the round
    // trip.
    EXPECT_EQ(foundation::writeJson(Value::array({1, 1.0, true})), "[1,1.0,true]");
}

TEST(Json, ParseErrorsCarryADescription)
{
    for (const char* bad : {"", "{", "{\"a\":}", "[1,]", "{} extra", "nul", "{\"a\" 1}"}) {
        auto r = foundation::parseJson(bad);
        EXPECT_FALSE(r) << bad;
        EXPECT_FALSE(r.error.empty()) << bad;
    }
}

TEST(Json, ValidJsonObjectCheck)
{
    EXPECT_TRUE(foundation::isValidJsonObject(Value::dictionary({{"a", Value::array({1, "x", nullptr})}})));
    EXPECT_TRUE(foundation::isValidJsonObject(Value(Array{})));
    // Only an array or a dictionary may stand at the top, although the parser itself accepts a
    // lone scalar.
    EXPECT_FALSE(foundation::isValidJsonObject(Value(1)));
    EXPECT_FALSE(foundation::isValidJsonObject(Value("text")));
    // The check goes into the contents: NaN, dates and binary data have no JSON form.
    EXPECT_FALSE(foundation::isValidJsonObject(Value::array({std::nan("")})));
    EXPECT_FALSE(foundation::isValidJsonObject(Value::array({foundation::Date(5)})));
    EXPECT_FALSE(foundation::isValidJsonObject(Value::dictionary({{"d", foundation::Data{1, 2}}})));
}

TEST(Base64, Rfc4648Vectors)
{
    // The lengths cover each padding case: three bytes need no padding, two need one sign and one
    // needs two.
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (auto [plain, encoded] : vectors) {
        EXPECT_EQ(foundation::base64Encode(std::string_view(plain)), encoded);
        auto decoded = foundation::base64Decode(encoded);
        ASSERT_TRUE(decoded) << encoded;
        EXPECT_EQ(std::string(decoded->begin(), decoded->end()), plain);
    }
    EXPECT_FALSE(foundation::base64Decode("Zm9v!"));
    // A single character carries six bits, too few for one byte.
    EXPECT_FALSE(foundation::base64Decode("Z"));
    // Nothing but padding may follow the first equals sign within a group.
    EXPECT_FALSE(foundation::base64Decode("Zg=a"));
}

TEST(Json, StringsEscapesAndSurrogates)
{
    // In the raw string the escapes reach the parser unchanged. The pair d83d, de00 joins into the
    // single code point U+1F600, which is the four bytes expected below.
    auto parsed = foundation::parseJson(R"(["a\"b\\c\/d\n\t", "\u00e9\u20ac", "\ud83d\ude00", "caf\u00c3"])");
    ASSERT_TRUE(parsed) << parsed.error;
    const Value& v = *parsed.value;
    // A literal 0 is also a null pointer constant and could match a text key, hence the explicit
    // size_t.
    EXPECT_EQ(v[std::size_t{0}].asString(), "a\"b\\c/d\n\t");
    EXPECT_EQ(v[1].asString(), "é€");
    EXPECT_EQ(v[2].asString(), "\xF0\x9F\x98\x80");
    EXPECT_EQ(v[3].asString(), "caf\xC3\x83") << "an escape is a code point, never a raw byte";
    // When a key repeats, the last value wins.
    EXPECT_EQ(foundation::parseJson(R"({"k": 1, "k": 2})").value->operator[]("k"), Value(2));
    EXPECT_EQ(foundation::parseJson(" \n 7 \r\n").value, Value(7));
}

TEST(Json, StrictRejections)
{
    // The strings include surrogate halves without a partner, a real tab byte inside a string, and
    // number forms that C accepts but JSON does not, such as "01", "1." and ".5".
    const char* bad[] = {
        R"(["\ud83d"])",       R"(["\ude00x"])", R"(["\x"])",     "[\"tab\there\"]", "[01]",      "[1.]",
        "[.5]",                "[-]",            "[1e]",          "[+1]",            "[1e999]",   "{\"a\":1,}",
        "// comment\n{}",      "[nan]",          "[True]",        "\"unterminated",  "{\"a\" 1}", "[1 2]",
    };
    for (const char* text : bad) {
        auto r = foundation::parseJson(text);
        EXPECT_FALSE(r) << text;
        EXPECT_NE(r.error.find("line"), std::string::npos) << text;
    }
    // Nesting has a limit somewhere between the 400 levels accepted and the 600 refused; without
    // one, deep input could exhaust a recursive reader's stack.
    std::string deep(600, '[');
    deep += std::string(600, ']');
    EXPECT_FALSE(foundation::parseJson(deep));
    std::string fine(400, '[');
    fine += std::string(400, ']');
    EXPECT_TRUE(foundation::parseJson(fine));
}

TEST(Json, NumberKinds)
{
    // Elements 2 and 3 are the exact signed 64-bit limits and stay integers; element 4 is one
    // above and becomes a double.
    auto v = *foundation::parseJson("[0, -0, 9223372036854775807, -9223372036854775808, 9223372036854775808, 1e2, 2.5E-3]").value;
    EXPECT_EQ(v[std::size_t{0}], Value(0));
    EXPECT_EQ(v[2], Value(static_cast<long long>(9223372036854775807LL)));
    EXPECT_TRUE(v[3].isInteger());
    EXPECT_TRUE(v[4].isDouble());
    EXPECT_EQ(v[5], Value(100.0));
    EXPECT_EQ(v[6], Value(0.0025));
}

// Beyond 64 bits an integer is the nearest double; beyond a double's range a
// number is refused; closer to zero than the smallest double it is 0.
TEST(Json, NumbersAtTheEndsOfTheirRanges)
{
    // An empty optional means the text must be refused; otherwise the result must be exactly this
    // double, sign included.
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"[123456789012345678901234567890]", 1.2345678901234568e29},
        {"[-18446744073709551616]", -18446744073709551616.0},
        {"[1e400]", std::nullopt},
        {"[-1e400]", std::nullopt},
        {"[1e99999999999999999999]", std::nullopt},
        {"[1e-400]", 0.0},
        {"[-0.00001e-399]", -0.0},
        {"[1e-99999999999999999999]", 0.0},
        // The largest exponent that fits: with the digits' own order it once overflowed to a tiny number.
        {"[88888888e9223372036854775807]", std::nullopt},
        {"[0.00000088888888e-9223372036854775807]", 0.0},
        {"[4.9e-324]", 4.9e-324},
    };
    for (auto [text, expected] : cases) {
        auto parsed = foundation::parseJson(text);
        // This has to be an ASSERT, because the lines below dereference the value whenever one is
        // expected.
        ASSERT_EQ(parsed.value.has_value(), expected.has_value()) << text << " " << parsed.error;
        if (!expected) {
            EXPECT_NE(parsed.error.find("out of range"), std::string::npos) << text;
            continue;
        }
        const Value& number = (*parsed.value)[std::size_t{0}];
        ASSERT_TRUE(number.isDouble()) << text;
        EXPECT_EQ(number.asDouble(), *expected) << text;
        // -0.0 equals 0.0 under ==, so the sign of a zero result needs its own check.
        EXPECT_EQ(std::signbit(number.asDouble()), std::signbit(*expected)) << text;
    }
}

// Text that is not UTF-8 is refused where the fault is, so nothing invalid is
// ever written back out.
TEST(Json, InvalidUtf8IsRefusedWithItsPosition)
{
    // In order: a lead byte without its continuation, a byte that UTF-8 never uses, an encoded
    // surrogate, and an overlong form of the slash.
    for (const char* text : {"[\"caf\xC3\"]", "[\"\xFF\"]", "[\"ok\", \"\xED\xA0\x80\"]", "[\"\xC0\xAF\"]"}) {
        auto parsed = foundation::parseJson(text);
        EXPECT_FALSE(parsed) << text;
        EXPECT_NE(parsed.error.find("invalid UTF-8"), std::string::npos) << text << ": " << parsed.error;
        EXPECT_NE(parsed.error.find("column"), std::string::npos) << parsed.error;
    }
    auto fine = foundation::parseJson("[\"caf\xC3\xA9 \xF0\x9F\x93\xBA\"]");
    ASSERT_TRUE(fine) << fine.error;
    // Non-ASCII characters are written back as their own bytes, not as escapes.
    EXPECT_EQ(foundation::writeJson(*fine.value), "[\"caf\xC3\xA9 \xF0\x9F\x93\xBA\"]");
}

// parseJson reads with simdjson and asks the exact reader only for what
// simdjson refuses: both must read every document the same way.
TEST(Json, FastAndExactReadersAgree)
{
    const std::string nested = std::string(400, '[') + "7" + std::string(400, ']');
    for (std::string text : {std::string(R"({"k": 1, "k": {"a": [true, false, null]}, "t": "a\"b\\c\/\n\u00e9\ud83d\ude00"})"),
                             std::string("[0, -0, 9223372036854775807, -9223372036854775808, 9223372036854775808]"),
                             std::string("[18446744073709551615, 1.5e300, -2.5E-3, 0.1, 1e2]"),
                             std::string(" \n {} "), std::string("\"text\""), std::string("42"), nested}) {
        // Each reader is called directly, since going through parseJson would hide which one
        // produced the result.
        auto fast = foundation::detail::readJsonFast(text);
        auto exact = foundation::readJsonDocument(text);
        ASSERT_TRUE(fast) << text;
        ASSERT_TRUE(exact) << text << ": " << exact.error;
        EXPECT_EQ(*fast, *exact.value) << text;
        EXPECT_EQ(fast->description(), exact.value->description()) << text;
    }
    const std::string tooDeep = std::string(600, '[') + std::string(600, ']');
    // Not all of these are bad JSON: the 30-digit integer is valid and parseJson reads it as a
    // double, so here refusal by the fast reader merely hands it to the exact one.
    for (const std::string& refused : {tooDeep, std::string("[\"\\ud83d\"]"), std::string("[\"\xFF\"]"), std::string("[1e400]"),
                                       std::string("[1,]"), std::string("[123456789012345678901234567890]")})
        EXPECT_FALSE(foundation::detail::readJsonFast(refused)) << refused;
}
