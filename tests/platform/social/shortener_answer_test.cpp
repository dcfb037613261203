/*
 * Hands literal answer bodies and an HTTP status to ShortenerAnswer::read, to pin when a short URL
 * is given and which of the two statuses is reported.
 */
#include "platform/social/shortener_answer.h"

#include <gtest/gtest.h>

namespace social {
namespace {

TEST(ShortenerAnswerTest, ShortURLComesWithStatus200)
{
    const auto answer =
        ShortenerAnswer::read(R"({"status_code":200,"status_txt":"OK","data":{"url":"https://ovl.link/x7Q"}})", 200);
    EXPECT_EQ(answer.shortURL, "https://ovl.link/x7Q");
}

TEST(ShortenerAnswerTest, FailureKeepsTheServiceStatusAndText)
{
    // HTTP succeeded here, so the 500 can come only from the body. "data" is an array instead of
    // an object, and the status and text must still be read.
    const auto answer = ShortenerAnswer::read(R"({"status_code":500,"status_txt":"INVALID_URI","data":[]})", 200);
    EXPECT_FALSE(answer.shortURL);
    EXPECT_EQ(answer.statusCode, 500);
    EXPECT_EQ(answer.statusText, "INVALID_URI");
}

TEST(ShortenerAnswerTest, EmptyURLOrTextualStatusIsNoShortURL)
{
    EXPECT_FALSE(ShortenerAnswer::read(R"({"status_code":200,"data":{"url":""}})", 200).shortURL);
    // A status in quotes does not count as one: the HTTP 404 is reported in its place, and the
    // non-empty url "u" is not taken.
    const auto textual = ShortenerAnswer::read(R"({"status_code":"200","data":{"url":"u"}})", 404);
    EXPECT_FALSE(textual.shortURL);
    EXPECT_EQ(textual.statusCode, 404);
}

TEST(ShortenerAnswerTest, AnswerThatIsNoJSONObjectReportsTheHTTPStatus)
{
    const auto answer = ShortenerAnswer::read("<html>Not Found</html>", 404);
    EXPECT_FALSE(answer.shortURL);
    EXPECT_EQ(answer.statusCode, 404);
    EXPECT_EQ(answer.statusText, "the answer is not JSON");
}

}  // namespace
}  // namespace social
