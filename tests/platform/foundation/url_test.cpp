/*
 * URLs are parsed, built and taken apart again, and the percent coding and number text they sit
 * beside are checked on their own. Parsing yields an empty result for text that is not a URL, so
 * tests assert success before reading parts. Paths stay encoded inside a Url and are decoded by
 * the accessors that say so.
 */
#include <gtest/gtest.h>

#include "platform/foundation/number_format.h"
#include "platform/foundation/percent_encoding.h"
#include "platform/foundation/url.h"

using foundation::Url;

TEST(Url, ParsesParts)
{
    auto url = Url::parse("HTTP://Feeds.Example.org:8080/a/b%20c/file.json?x=1&y=%C3%A9&flag#top");
    ASSERT_TRUE(url);
    // Scheme and host come back in lower case, while the path keeps its case and its escapes.
    EXPECT_EQ(url->scheme(), "http");
    EXPECT_EQ(url->host(), "feeds.example.org");
    EXPECT_EQ(url->port(), 8080);
    EXPECT_EQ(url->path(), "/a/b%20c/file.json");
    EXPECT_EQ(url->decodedPath(), "/a/b c/file.json");
    EXPECT_EQ(url->lastPathComponent(), "file.json");
    EXPECT_EQ(url->pathExtension(), "json");
    EXPECT_EQ(url->fragment(), "top");
    auto items = url->queryItems();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[1].value, "é");
    // "flag" has no equals sign, so its value is absent rather than empty.
    EXPECT_FALSE(items[2].value);
    EXPECT_EQ(url->queryValue("x"), "1");
    auto deep = Url::parse("vodudozevivovorara://select?contentType=videoID&contentID=5");
    ASSERT_TRUE(deep);
    EXPECT_EQ(deep->host(), "select");
    EXPECT_EQ(deep->queryValue("contentID"), "5");
}

TEST(Url, TextThatIsNotAUrl)
{
    // A port is digits only, without a sign, and 65536 is one above the largest that fits.
    for (const char* text : {"", "no scheme", "://x", "1http://x", "http://x:port/", "http://x y/", "plain",
                             "http://x:-1/", "http://x:+80/", "http://x:65536/"})
        EXPECT_FALSE(Url::parse(text)) << text;
}

TEST(Url, FileUrlsBuildingAndAppending)
{
    auto file = Url::fileURLWithPath("/tmp/my feeds/a.json");
    EXPECT_TRUE(file.isFileURL());
    EXPECT_EQ(file.absoluteString(), "file:///tmp/my%20feeds/a.json");
    EXPECT_EQ(file.filePath(), "/tmp/my feeds/a.json");
    EXPECT_EQ(file.deletingLastPathComponent().appendingPathComponent("b.json").filePath(), "/tmp/my feeds/b.json");
    auto built = Url::build("http", "127.0.0.1", 8080, "/airings", {{"showId", "12"}, {"q", "a&b=c"}});
    // An ampersand or equals sign inside a value must be escaped, or "a&b=c" would read back as
    // two items, q=a and b=c.
    EXPECT_EQ(built.absoluteString(), "http://127.0.0.1:8080/airings?showId=12&q=a%26b%3Dc");
    EXPECT_EQ(built.queryValue("q"), "a&b=c");
    EXPECT_EQ(*Url::parse("http://a/b"), *Url::parse("http://a/b"));
    EXPECT_FALSE(*Url::parse("http://a/b") == *Url::parse("http://a/c"));
}

TEST(PercentCoding, NonAsciiRoundTrip)
{
    EXPECT_EQ(foundation::percentEncode("café & co", foundation::AllowedCharacters::Unreserved), "caf%C3%A9%20%26%20co");
    EXPECT_EQ(foundation::percentDecode("caf%C3%A9%20%26%20co"), "café & co");
    // A plus sign stays a plus; it is not turned into a space as in form encoding.
    EXPECT_EQ(foundation::percentDecode("a+b"), "a+b");
    EXPECT_FALSE(foundation::percentDecode("%E9"));  // not UTF-8
    // A percent sign needs two hex digits after it; one too few or a wrong letter fails the whole
    // decode.
    EXPECT_FALSE(foundation::percentDecode("%4"));
    EXPECT_FALSE(foundation::percentDecode("%zz"));
}

TEST(NumberFormat, WholeStringDecimalParse)
{
    EXPECT_EQ(foundation::parseDecimalNumber("12"), foundation::Value(12));
    EXPECT_EQ(foundation::parseDecimalNumber("-4.5"), foundation::Value(-4.5));
    EXPECT_EQ(foundation::parseDecimalNumber("+3"), foundation::Value(3));
    // The entire string must be the number, so even a surrounding space or a trailing letter is
    // refused.
    for (const char* bad : {"12abc", "", " 12", "12 ", "abc", "+", "++1", "1,5", "inf", "nan"})
        EXPECT_FALSE(foundation::parseDecimalNumber(bad)) << bad;
}

TEST(NumberFormat, PlainDecimalText)
{
    EXPECT_EQ(foundation::decimalText(foundation::Value(42)), "42");
    EXPECT_EQ(foundation::decimalText(foundation::Value(4.5)), "4.5");
    // A whole double prints without ".0", unlike in JSON output.
    EXPECT_EQ(foundation::decimalText(42.0), "42");
    EXPECT_EQ(foundation::decimalText(0.1), "0.1");
    EXPECT_EQ(foundation::decimalText(-3.25), "-3.25");
    EXPECT_EQ(foundation::stringWithFormat("%s_%1.0fx%1.0f", "a", 380.0, 214.0), "a_380x214");
}
