#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace net {

// Gathers the first newline-ended line from the pieces a socket delivers, as
// the local request server and its client read a request or a reply: the
// line is everything before the first newline (bytes after it are dropped),
// and a line of more than `limit` bytes, or as many bytes without a newline,
// is refused before the peer can send more.
class RequestLine {
public:
    enum class State { More, Complete, TooLong };

    explicit RequestLine(std::size_t limit) : limit_(limit) {}

    // Takes the next piece; once the line is complete or refused, later
    // pieces change nothing.
    State append(std::string_view piece);
    State state() const { return state_; }
    // The line without its newline, once complete.
    const std::string& line() const { return line_; }

private:
    std::size_t limit_;
    std::string line_;
    State state_ = State::More;
};

}  // namespace net
