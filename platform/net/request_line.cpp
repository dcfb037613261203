/*
 * Joins pieces into one line until a newline or the limit settles the state.
 */
#include "platform/net/request_line.h"

namespace net {

RequestLine::State RequestLine::append(std::string_view piece)
{
    if (state_ != State::More) return state_;
    const auto newline = piece.find('\n');
    const auto taken = piece.substr(0, newline);
    // line_ never exceeds limit_, so the subtraction cannot wrap: with limit 10 and 8 held, 2
    // bytes fit, 3 do not.
    if (taken.size() > limit_ - line_.size()) {
        line_.clear();
        return state_ = State::TooLong;
    }
    line_.append(taken);
    if (newline != std::string_view::npos) state_ = State::Complete;
    return state_;
}

}  // namespace net
