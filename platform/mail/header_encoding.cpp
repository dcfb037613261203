#include "platform/mail/header_encoding.h"

#include <algorithm>

#include "platform/foundation/base64.h"

namespace mail {

namespace {

constexpr std::size_t kLineLength = 78;
// Bytes of text in one encoded word: 36 bytes give 48 base64 characters and
// a word of 60, which fits a line after any header name we write.
constexpr std::size_t kEncodedWordBytes = 36;
constexpr std::size_t kParameterSectionBytes = 20;

bool isPrintableAscii(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
}

bool isAtext(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("!#$%&'*+-/=?^_`{|}~").find(c) != std::string_view::npos;
}

bool isDotAtom(const std::string& text)
{
    if (text.empty() || text.front() == '.' || text.back() == '.' || text.find("..") != std::string::npos) return false;
    return std::all_of(text.begin(), text.end(), [](char c) { return c == '.' || isAtext(c); });
}

std::string quoted(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Cuts UTF-8 text into pieces of at most `bytes` bytes, never inside a
// character.
std::vector<std::string> utf8Chunks(const std::string& text, std::size_t bytes)
{
    std::vector<std::string> chunks;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = std::min(text.size(), start + bytes);
        while (end < text.size() && end > start + 1 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
        chunks.push_back(text.substr(start, end - start));
        start = end;
    }
    return chunks;
}

HeaderPieces encodedWords(const std::string& text)
{
    HeaderPieces words;
    for (const auto& chunk : utf8Chunks(text, kEncodedWordBytes))
        words.push_back("=?UTF-8?B?" + foundation::base64Encode(chunk) + "?=");
    return words;
}

HeaderPieces splitAtSpaces(const std::string& text)
{
    HeaderPieces pieces;
    std::size_t start = 0;
    while (true) {
        const auto space = text.find(' ', start);
        pieces.push_back(text.substr(start, space - start));
        if (space == std::string::npos) return pieces;
        start = space + 1;
    }
}

struct Recipient {
    std::string displayName;
    std::string address;
};

Recipient parsed(const std::string& recipient)
{
    const std::string text = trimmed(singleLineHeaderValue(recipient));
    const auto open = text.rfind('<');
    if (!text.empty() && text.back() == '>' && open != std::string::npos) {
        std::string name = trimmed(text.substr(0, open));
        if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
        return {name, trimmed(text.substr(open + 1, text.size() - open - 2))};
    }
    return {"", text};
}

std::string formattedAddress(const std::string& address)
{
    const auto at = address.rfind('@');
    if (at == std::string::npos) return isDotAtom(address) ? address : quoted(address);
    const std::string local = address.substr(0, at);
    const std::string domain = address.substr(at + 1);
    return (isDotAtom(local) ? local : quoted(local)) + "@" + (isDotAtom(domain) ? domain : quoted(domain));
}

HeaderPieces displayName(const std::string& name)
{
    if (!isPrintableAscii(name) || name.find("=?") != std::string::npos) return encodedWords(name);
    const bool atoms = std::all_of(name.begin(), name.end(), [](char c) { return c == ' ' || isAtext(c); }) &&
                       name.find("  ") == std::string::npos;
    if (atoms) return splitAtSpaces(name);
    return {quoted(name)};
}

std::string percentEncoded(const std::string& text)
{
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           std::string_view("!#$&+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace

std::string singleLineHeaderValue(const std::string& value)
{
    std::string line = value;
    std::replace_if(line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return line;
}

std::string foldedHeader(const std::string& name, const HeaderPieces& pieces)
{
    std::string out;
    std::string line = name + ":";
    bool lineHasPiece = false;
    for (const auto& piece : pieces) {
        if (lineHasPiece && !piece.empty() && line.size() + 1 + piece.size() > kLineLength) {
            out += line + "\r\n";
            line.clear();
        }
        line += " " + piece;
        lineHasPiece = true;
    }
    return out + line + "\r\n";
}

HeaderPieces unstructuredText(const std::string& text)
{
    const std::string line = singleLineHeaderValue(text);
    if (isPrintableAscii(line) && line.find("=?") == std::string::npos) return splitAtSpaces(line);
    return encodedWords(line);
}

HeaderPieces mailbox(const std::string& recipient)
{
    const Recipient r = parsed(recipient);
    const std::string address = formattedAddress(r.address);
    if (r.displayName.empty()) return {address};
    HeaderPieces pieces = displayName(r.displayName);
    pieces.push_back("<" + address + ">");
    return pieces;
}

HeaderPieces mailboxList(const std::vector<std::string>& recipients)
{
    HeaderPieces pieces;
    for (const auto& recipient : recipients) {
        if (!pieces.empty()) pieces.back() += ",";
        for (auto& piece : mailbox(recipient)) pieces.push_back(std::move(piece));
    }
    return pieces;
}

std::string addressOf(const std::string& recipient) { return formattedAddress(parsed(recipient).address); }

HeaderPieces parameter(const std::string& name, const std::string& value)
{
    const std::string line = singleLineHeaderValue(value);
    if (isPrintableAscii(line)) return {name + "=" + quoted(line)};
    const auto chunks = utf8Chunks(line, kParameterSectionBytes);
    if (chunks.size() == 1) return {name + "*=UTF-8''" + percentEncoded(line)};
    HeaderPieces pieces;
    for (std::size_t i = 0; i < chunks.size(); ++i)
        pieces.push_back(name + "*" + std::to_string(i) + "*=" + (i == 0 ? "UTF-8''" : "") + percentEncoded(chunks[i]));
    return pieces;
}

}  // namespace mail
