#include "platform/mail/header_encoding.h"

#include <idn2.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "platform/foundation/base64.h"

namespace mail {

namespace {

constexpr std::size_t kLineLength = 78;
// Bytes of text in one encoded word: 36 bytes give 48 base64 characters and
// a word of 60, which fits a line after any header name we write.
constexpr std::size_t kEncodedWordBytes = 36;
constexpr std::size_t kParameterSectionBytes = 20;
// The longest word written as it is: longer ones could not be folded onto a
// line of their own, so their text goes as encoded words instead.
constexpr std::size_t kLongestWord = 60;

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

bool hasOverlongWord(const std::string& text)
{
    const auto words = splitAtSpaces(text);
    return std::any_of(words.begin(), words.end(), [](const std::string& word) { return word.size() > kLongestWord; });
}

// The text as encoded words, each holding whole words with the space after
// them, so a reader that joins them shows every space where it was and none
// where there was none; only a word too long for one encoded word is cut,
// between its characters.
HeaderPieces encodedWords(const std::string& text)
{
    std::vector<std::string> chunks;
    std::string chunk;
    const auto words = splitAtSpaces(text);
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string word = i + 1 < words.size() ? words[i] + " " : words[i];
        if (!chunk.empty() && chunk.size() + word.size() > kEncodedWordBytes) {
            chunks.push_back(chunk);
            chunk.clear();
        }
        if (word.size() <= kEncodedWordBytes) {
            chunk += word;
            continue;
        }
        auto pieces = utf8Chunks(word, kEncodedWordBytes);
        chunk = pieces.back();
        pieces.pop_back();
        chunks.insert(chunks.end(), pieces.begin(), pieces.end());
    }
    if (!chunk.empty()) chunks.push_back(chunk);
    HeaderPieces encoded;
    for (const auto& c : chunks) encoded.push_back("=?UTF-8?B?" + foundation::base64Encode(c) + "?=");
    return encoded;
}

// A quoted string's text: the quotes off, each backslash pair its character.
std::string unquoted(const std::string& quotedText)
{
    std::string text;
    for (std::size_t i = 1; i + 1 < quotedText.size(); ++i) {
        if (quotedText[i] == '\\' && i + 2 < quotedText.size()) ++i;
        text += quotedText[i];
    }
    return text;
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
        if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = unquoted(name);
        return {name, trimmed(text.substr(open + 1, text.size() - open - 2))};
    }
    return {"", text};
}

// A domain in ASCII: an internationalized one as IDNA2008 A-labels; empty
// when IDNA refuses it.
std::string asciiDomain(const std::string& domain)
{
    if (isPrintableAscii(domain)) return domain;
    char* ascii = nullptr;
    if (idn2_to_ascii_8z(domain.c_str(), &ascii, IDN2_NFC_INPUT | IDN2_NONTRANSITIONAL) != IDN2_OK) return {};
    std::unique_ptr<char, decltype(&idn2_free)> owned(ascii, idn2_free);
    return ascii;
}

struct AddressParts {
    std::string local;
    std::string domain;
    bool hasDomain = false;
};

AddressParts partsOf(const std::string& address)
{
    const auto at = address.rfind('@');
    if (at == std::string::npos) return {address, {}, false};
    return {address.substr(0, at), address.substr(at + 1), true};
}

std::string formattedAddress(const std::string& address)
{
    const AddressParts parts = partsOf(address);
    const std::string local = isDotAtom(parts.local) ? parts.local : quoted(parts.local);
    if (!parts.hasDomain) return local;
    const std::string domain = asciiDomain(parts.domain);
    return local + "@" + (isDotAtom(domain) ? domain : quoted(domain));
}

bool needsEncoding(const std::string& text)
{
    return !isPrintableAscii(text) || text.find("=?") != std::string::npos || hasOverlongWord(text);
}

// A display name as a phrase. Plain ASCII is atoms, or a quoted string
// folded at its spaces. Otherwise each run of words that needs encoding is
// encoded words and the words between them atoms or quoted strings, so the
// spaces between words stand outside encoded words wherever they can: some
// readers (Python's email package among them) keep the space between two
// encoded words in a phrase, others drop it as RFC 2047 says.
HeaderPieces displayName(const std::string& name)
{
    const auto plain = [](const std::string& text) -> HeaderPieces {
        const bool atoms = std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || isAtext(c); }) &&
                           text.find("  ") == std::string::npos;
        return atoms ? splitAtSpaces(text) : splitAtSpaces(quoted(text));
    };
    if (!needsEncoding(name)) return plain(name);
    HeaderPieces pieces;
    std::string run;
    const auto endRun = [&] {
        if (run.empty()) return;
        for (auto& word : encodedWords(run)) pieces.push_back(std::move(word));
        run.clear();
    };
    for (const auto& word : splitAtSpaces(name)) {
        if (needsEncoding(word)) {
            run += run.empty() ? word : " " + word;
            continue;
        }
        endRun();
        for (auto& piece : plain(word)) pieces.push_back(std::move(piece));
    }
    endRun();
    return pieces;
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
    if (isPrintableAscii(line) && line.find("=?") == std::string::npos && !hasOverlongWord(line))
        return splitAtSpaces(line);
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

std::optional<std::string> addressProblem(const std::string& recipient)
{
    const std::string address = parsed(recipient).address;
    const AddressParts parts = partsOf(address);
    if (!isPrintableAscii(parts.local))
        return "the address " + address + " has letters outside ASCII before its @, which mail cannot carry";
    if (parts.hasDomain && asciiDomain(parts.domain).empty())
        return "the domain of " + address + " is not a valid internationalized domain name";
    return std::nullopt;
}

HeaderPieces parameter(const std::string& name, const std::string& value)
{
    const std::string line = singleLineHeaderValue(value);
    const std::string plain = name + "=" + quoted(line);
    if (isPrintableAscii(line) && plain.size() <= kLongestWord) return {plain};
    const auto chunks = utf8Chunks(line, kParameterSectionBytes);
    if (chunks.size() == 1) return {name + "*=UTF-8''" + percentEncoded(line)};
    HeaderPieces pieces;
    for (std::size_t i = 0; i < chunks.size(); ++i)
        pieces.push_back(name + "*" + std::to_string(i) + "*=" + (i == 0 ? "UTF-8''" : "") + percentEncoded(chunks[i]));
    return pieces;
}

}  // namespace mail
