/*
 * Pins down how one newline-ended line is gathered from pieces of input. The limit counts the
 * bytes before the newline, and both Complete and TooLong are final: later input changes neither
 * the state nor the line.
 */
#include "platform/net/request_line.h"

#include <gtest/gtest.h>

namespace net {
namespace {

using State = RequestLine::State;

TEST(RequestLineTest, LineEndsAtTheFirstNewlineAcrossPieces)
{
    RequestLine line(64);
    EXPECT_EQ(line.append("{\"req"), State::More);
    EXPECT_EQ(line.append("uest\":1}\n{\"next\":2}\n"), State::Complete);
    EXPECT_EQ(line.line(), "{\"request\":1}");
    EXPECT_EQ(line.append("more\n"), State::Complete);
    EXPECT_EQ(line.line(), "{\"request\":1}");
}

TEST(RequestLineTest, LineOfExactlyTheLimitIsTaken)
{
    RequestLine line(4);
    EXPECT_EQ(line.append("ab"), State::More);
    EXPECT_EQ(line.append("cd\n"), State::Complete);
    EXPECT_EQ(line.line(), "abcd");
}

TEST(RequestLineTest, LineOverTheLimitIsRefusedWhetherOrNotItsNewlineHasCome)
{
    RequestLine ended(4);
    EXPECT_EQ(ended.append("abcde\n"), State::TooLong);
    RequestLine open(4);
    EXPECT_EQ(open.append("abc"), State::More);
    // 3 + 2 = 5 bytes exceed the limit of 4, so the line is refused without waiting for its
    // newline.
    EXPECT_EQ(open.append("de"), State::TooLong);
    EXPECT_EQ(open.append("\n"), State::TooLong);
    EXPECT_TRUE(open.line().empty());
}

TEST(RequestLineTest, EmptyLineAndNulBytesAreKept)
{
    RequestLine empty(0);
    EXPECT_EQ(empty.append("\n"), State::Complete);
    EXPECT_EQ(empty.line(), "");
    RequestLine nul(8);
    // The explicit length carries the NUL into the view; a plain literal would end after "a".
    EXPECT_EQ(nul.append(std::string_view("a\0b\n", 4)), State::Complete);
    EXPECT_EQ(nul.line(), std::string("a\0b", 3));
}

}  // namespace
}  // namespace net
