/*
 * Pins down how links become a content type and a content ID. One parser takes the app's own URLs,
 * which carry these in the query, another takes website sharing URLs, which carry them in the
 * path. The conversion test joins the two: a sharing URL is parsed and written out again as a
 * select URL. Failures are told apart by error code and domain, and the texts shown with them are
 * compared word for word.
 */
#include "services/data/deep_link_url.h"

#include <gtest/gtest.h>

namespace ovl {
namespace {

// Text that does not parse becomes an empty optional, which the parsers accept as input and report
// as an error.
std::optional<foundation::Url> url(const std::string& text) { return foundation::Url::parse(text); }

TEST(DeepLinkURLTest, ParsesTheSelectURLAndReportsEachFault)
{
    // The passing rows fix the query rules. An empty contentID counts as 0, the last of repeated
    // keys wins (1, then 9, gives 9), and a pair splits at its first equals sign, so source=a=b
    // gives "a=b". Percent escapes are decoded in keys as well as values. Among the failing rows,
    // a missing source or an escape that is not valid UTF-8 gives 100 and leaves the outputs
    // empty. A contentID that is not all digits, such as 4a2 or -4, gives 101 with the other
    // outputs filled.
    struct Case {
        const char* text;
        bool ok;
        std::int64_t code;  // when failing
        const char* host;
        const char* contentType;
        std::optional<std::int64_t> contentID;
        const char* source;
    } cases[] = {
        {"vodudozevivovorara://select?contentType=showID&contentID=42&source=Push%20Notification", true, 0, "select",
         "showID", 42, "Push Notification"},
        {"vodudozevivovorara://favorite?contentType=videoID&contentID=7&source=WatchKit", true, 0, "favorite",
         "videoID", 7, "WatchKit"},
        {"vodudozevivovorara://select?contentType=videoID&contentID=&source=Test", true, 0, "select", "videoID", 0,
         "Test"},
        {"vodudozevivovorara://select?contentType=videoID&contentID=1&contentID=9&source=a=b", true, 0, "select",
         "videoID", 9, "a=b"},
        {"vodudozevivovorara://select?content%54ype=seriesID&contentID=5&source=Menu%3DTop", true, 0, "select",
         "seriesID", 5, "Menu=Top"},
        {"vodudozevivovorara://select?contentType=showID&contentID=3&source=%E0%A4", false, 100, "", "", std::nullopt,
         ""},
        {"vodudozevivovorara://select?contentType=showID&contentID=42", false, 100, "", "", std::nullopt, ""},
        {"vodudozevivovorara://select?contentType=showID&contentID=4a2&source=Test", false, 101, "select", "showID",
         std::nullopt, "Test"},
        {"vodudozevivovorara://select?contentType=showID&contentID=-4&source=Test", false, 101, "select", "showID",
         std::nullopt, "Test"},
    };
    for (const auto& c : cases) {
        // Fresh outputs for each row: a value left over from the row before would spoil the checks
        // that a failing parse leaves them empty.
        std::string host, contentType, source;
        std::optional<std::int64_t> contentID;
        foundation::Error error;
        EXPECT_EQ(ovl_parseDeepLinkURL(url(c.text), &host, &contentType, &contentID, &source, &error), c.ok) << c.text;
        EXPECT_EQ(host, c.host) << c.text;
        EXPECT_EQ(contentType, c.contentType) << c.text;
        EXPECT_EQ(contentID, c.contentID) << c.text;
        EXPECT_EQ(source, c.source) << c.text;
        // The code in a passing row is only a filler, as the error is looked at only after a
        // failure.
        if (!c.ok) {
            EXPECT_EQ(error.code(), c.code) << c.text;
            EXPECT_EQ(error.domain(), "com.orvandelyte.channel.DeepLinkParser");
        }
    }
    foundation::Error error;
    // The four outputs may be null when a caller wants only the verdict and the error. The message
    // quotes both the rejected ID and the whole URL.
    EXPECT_FALSE(ovl_parseDeepLinkURL(url("vodudozevivovorara://select?contentType=showID&contentID=4a2&source=T"),
                                      nullptr, nullptr, nullptr, nullptr, &error));
    EXPECT_EQ(error.localizedDescription(),
              "Invalid ContentID [4a2] in URL vodudozevivovorara://select?contentType=showID&contentID=4a2&source=T");
    // The same error object is used again, so this also shows that a new failure replaces the old
    // one.
    EXPECT_FALSE(ovl_parseDeepLinkURL(std::nullopt, nullptr, nullptr, nullptr, nullptr, &error));
    EXPECT_EQ(error.localizedDescription(), "Invalid input URL");
}

TEST(DeepLinkURLTest, ParsesSharingPaths)
{
    // The first path component names the type and the last holds the ID. Under shows the depth
    // decides: three components, as in /shows/some-name/123, mean a series, and four, with an
    // episode name, mean a show. An unknown type gives 101, an ID that is no number 102, and a
    // path with too few components, as /videos/1, gives 100.
    struct Case {
        const char* path;
        std::int64_t code;  // 0: parses
        const char* contentType;
        std::int64_t contentID;
    } cases[] = {
        {"/shows/some-name/123", 0, "seriesID", 123},
        {"/shows/some-name/episode-name/456", 0, "showID", 456},
        {"/videos/some-name/789", 0, "videoID", 789},
        {"/series/some-name/5", 0, "seriesID", 5},
        {"/galleries/x/1", 101, "", 0},
        {"/videos/some-name/abc", 102, "", 0},
        {"/videos/1", 100, "", 0},
    };
    for (const auto& c : cases) {
        const std::string text = std::string("https://www.orvandelyte.example") + c.path;
        std::string contentType;
        std::optional<std::int64_t> contentID;
        foundation::Error error;
        const bool parsed = ovl_parseSharingURL(url(text), nullptr, &contentType, &contentID, &error);
        EXPECT_EQ(parsed, c.code == 0) << c.path;
        // The outputs are compared only after success, so the table's type and ID in failing rows
        // carry no meaning.
        if (parsed) {
            EXPECT_EQ(contentType, c.contentType) << c.path;
            EXPECT_EQ(contentID, c.contentID) << c.path;
        } else {
            EXPECT_EQ(error.code(), c.code) << c.path;
            EXPECT_EQ(error.domain(), "com.orvandelyte.channel.SharingURLParser");
        }
    }
    foundation::Error error;
    // The result is ignored here because the table above covers it; these calls are about the
    // message. Unlike the other two, the message for a malformed path does not quote the URL.
    ovl_parseSharingURL(url("https://www.orvandelyte.example/galleries/x/1"), nullptr, nullptr, nullptr, &error);
    EXPECT_EQ(error.localizedDescription(), "Invalid ContentType [galleries] in URL https://www.orvandelyte.example/galleries/x/1");
    ovl_parseSharingURL(url("https://www.orvandelyte.example/videos/some-name/abc"), nullptr, nullptr, nullptr, &error);
    EXPECT_EQ(error.localizedDescription(), "Invalid ContentID [abc] in URL https://www.orvandelyte.example/videos/some-name/abc");
    ovl_parseSharingURL(url("https://www.orvandelyte.example/videos/1"), nullptr, nullptr, nullptr, &error);
    EXPECT_EQ(error.localizedDescription(), "Invalid input URL");
}

TEST(DeepLinkURLTest, TurnsASharingURLIntoASelectURL)
{
    // The second argument becomes the source in the query, which the select URL parser insists on.
    auto link = ovl_parseIntoDeepLinkFromSharingURL(url("https://www.orvandelyte.example/videos/some-name/789"), "Test");
    ASSERT_TRUE(link);
    EXPECT_EQ(link->absoluteString(), "vodudozevivovorara://select?contentType=videoID&contentID=789&source=Test");
    // A sharing URL that fails to parse yields no link at all, not one with parts left out.
    EXPECT_FALSE(ovl_parseIntoDeepLinkFromSharingURL(url("https://www.orvandelyte.example/videos/1"), "Test"));
}

}  // namespace
}  // namespace ovl
