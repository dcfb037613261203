// The local request socket's line reader (the watch socket, the push and
// single-instance sockets and their client): the input is a size limit and
// the pieces a peer's data arrives in, and after every piece the reader's
// state is the one the bytes so far call for: the line is everything before
// the first newline, taken when it has at most `limit` bytes, refused once
// more than `limit` bytes have come without one, and nothing after it
// changes what was decided.
#include "fuzz/fuzz_input.h"
#include "platform/net/request_line.h"

using ovl_fuzz::require;
using State = net::RequestLine::State;

namespace {

// What the bytes so far call for, worked out on the whole text at once.
State expected(std::string_view received, std::size_t limit)
{
    const auto newline = received.find('\n');
    const auto lineBytes = newline == std::string_view::npos ? received.size() : newline;
    if (lineBytes > limit) return State::TooLong;
    return newline == std::string_view::npos ? State::More : State::Complete;
}

}  // namespace

// Byte 0 is the limit; after it, each piece is a length byte and that many bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const std::size_t limit = data[0];
    const auto input = ovl_fuzz::text(data + 1, size - 1);
    net::RequestLine line(limit);
    std::string received;
    for (std::size_t at = 0; at < input.size();) {
        const std::size_t length = std::min<std::size_t>(static_cast<unsigned char>(input[at]), input.size() - at - 1);
        const auto piece = input.substr(at + 1, length);
        at += 1 + length;
        received.append(piece);
        const auto want = expected(received, limit);
        require(line.append(piece) == want && line.state() == want);
        if (want == State::Complete) require(line.line() == received.substr(0, received.find('\n')));
        if (want == State::TooLong) require(line.line().empty());
        require(line.line().size() <= limit);
    }
    return 0;
}
