#pragma once

#include <optional>
#include <string>
#include <vector>

namespace mail {

// The pieces of a header value that may not be broken: folding happens only
// between them, where one space stands in the unfolded value.
using HeaderPieces = std::vector<std::string>;

// "Name: piece piece ...\r\n", folded before a piece where a line would pass
// 78 characters.
std::string foldedHeader(const std::string& name, const HeaderPieces& pieces);

// Unstructured text (a subject) on one logical line: printable ASCII as it
// is, split at its spaces; text with other characters, a word too long to
// fold, or text that would read as an encoded word, as RFC 2047 encoded
// words (UTF-8, base64), each short enough for one line and cut at spaces
// (only a word longer than one encoded word is cut between characters).
HeaderPieces unstructuredText(const std::string& text);

// One recipient as the viewer wrote it ("addr", "Display Name <addr>" or
// "\"Quoted, Name\" <addr>") as an RFC 5322 mailbox: the display name
// (unquoted once) as atoms, a quoted string or encoded words; a local part
// that is not a dot-atom in quotes, so a comma in it never splits one
// recipient into two; a domain outside ASCII as IDNA A-labels.
HeaderPieces mailbox(const std::string& recipient);
// A list of mailboxes separated by commas.
HeaderPieces mailboxList(const std::vector<std::string>& recipients);
// The address of a recipient as the mailbox writes it, for the envelope.
std::string addressOf(const std::string& recipient);
// Why the recipient's address cannot be written into a message (a local
// part outside ASCII, a domain IDNA refuses), or nothing.
std::optional<std::string> addressProblem(const std::string& recipient);

// A MIME parameter: name="value" for short printable ASCII, otherwise RFC
// 2231 UTF-8 percent-encoding, continued over numbered sections when long.
HeaderPieces parameter(const std::string& name, const std::string& value);

// A header value on one line: CR and LF become spaces.
std::string singleLineHeaderValue(const std::string& value);

}  // namespace mail
