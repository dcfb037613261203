/*
 * Splits markup into plain text and formatting ranges in one pass, and escapes plain text so that
 * it survives that pass unchanged. The reader looks for each '<', has the tag parsed, appends the
 * text before it with references expanded, then opens or closes elements on a stack. An element's
 * range is written when it closes, which puts inner ranges before outer ones. Scanning works in
 * bytes, while ranges count code points of the expanded text.
 */
#include "lmcode/source/markup.h"

#include <cstdlib>
#include <string_view>

#include "lmcode/source/color.h"
#include "lmcode/source/log.h"
#include "lmcode/source/utf8_decoding.h"

namespace lm {

namespace {

// Elements nested deeper than this are read as plain text holders: their
// text is kept, they make no range. Every character's attributes are looked
// up across all ranges around it, so depth costs time per character.
constexpr std::size_t kMaxRangedNesting = 64;

bool isNameStart(char c)
{
    const auto u = static_cast<unsigned char>(c);
    // Bytes from 0x80 up count as name characters, so UTF-8 names pass without decoding. The
    // unsigned cast makes that comparison work where char is signed.
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_' || u == ':' || u >= 0x80;
}

bool isNameChar(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return isNameStart(c) || (u >= '0' && u <= '9') || u == '-' || u == '.';
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A character XML text may hold: never NUL, a surrogate or a value beyond
// U+10FFFF, which would cut the text or make invalid UTF-8.
bool isTextCharacter(unsigned long code)
{
    return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
           (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

void appendUtf8(std::string& out, unsigned long code)
{
    // The code must have passed isTextCharacter, so four bytes are enough. For example, 0x20AC
    // takes the three-byte branch and gives E2 82 AC.
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

// The character a reference at text[at] (an '&') stands for, appended to out;
// returns the length of the reference, or 0 when it is none (a bare '&', an
// unknown name, a number that is no valid character), which stays as written.
std::size_t expandReference(std::string_view text, std::size_t at, std::string& out)
{
    const std::size_t semicolon = text.find(';', at);
    // The ';' may stand at most 12 bytes after the '&'. The longest reference without leading
    // zeros, "&#x10FFFF;", has it at 9.
    if (semicolon == std::string_view::npos || semicolon - at > 12) {
        return 0;
    }
    const std::string_view name = text.substr(at + 1, semicolon - at - 1);
    static constexpr std::pair<std::string_view, char> kNamed[] = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    for (const auto& [entity, character] : kNamed) {
        if (name == entity) {
            out += character;
            return semicolon - at + 1;
        }
    }
    // The size test comes first because name[1] is read below.
    if (name.size() < 2 || name[0] != '#') {
        return 0;
    }
    // Only a lower-case x marks hexadecimal, as in XML; "&#X41;" fails the digit test and stays as
    // written.
    const bool hex = name[1] == 'x';
    const std::string digits(name.substr(hex ? 2 : 1));
    // strtoul alone would also accept leading spaces, a sign or a second "0x", so only digits may
    // reach it. A number too large for it comes back as ULONG_MAX, which isTextCharacter refuses.
    if (digits.empty() || digits.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") != std::string::npos) {
        return 0;
    }
    const unsigned long code = std::strtoul(digits.c_str(), nullptr, hex ? 16 : 10);
    if (!isTextCharacter(code)) {
        return 0;
    }
    appendUtf8(out, code);
    return semicolon - at + 1;
}

// Character data with its references expanded.
std::string expandText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '&') {
            // Scanning resumes after the reference, so its result is not expanded again:
            // "&amp;lt;" becomes the text "&lt;", not '<'.
            if (const std::size_t length = expandReference(text, i, out); length > 0) {
                i += length;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

// One parsed construct. For a Skipped one only the length matters, since it has neither name nor
// attributes.
struct Tag {
    enum Kind { Open, Close, Empty, Skipped } kind = Skipped;
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    // Bytes from the '<' to just past the '>'.
    std::size_t length = 0;
};

// Reads the tag, comment, CDATA section or processing instruction at
// text[at] (a '<'); false when it is not well formed.
bool readTag(std::string_view text, std::size_t at, Tag& tag)
{
    // The closer is searched for after the opener, so "<!-->" does not end itself with its own
    // dashes. For "<!--a-->" the closer is found at 5 and the length is 5 + 3 = 8.
    const auto skipTo = [&](std::string_view opener, std::string_view closer) {
        if (text.substr(at, opener.size()) != opener) {
            return false;
        }
        const std::size_t close = text.find(closer, at + opener.size());
        if (close == std::string_view::npos) {
            return false;
        }
        tag.kind = Tag::Skipped;
        tag.length = close + closer.size() - at;
        return true;
    };
    if (skipTo("<!--", "-->") || skipTo("<![CDATA[", "]]>") || skipTo("<?", "?>")) {
        return true;
    }
    // From here on a failure may leave the name and some attributes filled in, so the caller uses
    // a new Tag for each '<'.
    std::size_t i = at + 1;
    const bool closing = i < text.size() && text[i] == '/';
    i += closing ? 1 : 0;
    if (i >= text.size() || !isNameStart(text[i])) {
        return false;
    }
    const std::size_t nameStart = i;
    while (i < text.size() && isNameChar(text[i])) {
        ++i;
    }
    tag.name = std::string(text.substr(nameStart, i - nameStart));
    while (true) {
        // Remembered to require white space before every attribute: a="1"b="2" is refused at the
        // b.
        const std::size_t beforeSpace = i;
        while (i < text.size() && isSpace(text[i])) {
            ++i;
        }
        if (i >= text.size()) {
            return false;
        }
        if (text[i] == '>') {
            tag.kind = closing ? Tag::Close : Tag::Open;
            tag.length = i + 1 - at;
            return true;
        }
        if (!closing && text.substr(i, 2) == "/>") {
            tag.kind = Tag::Empty;
            tag.length = i + 2 - at;
            return true;
        }
        // A close tag may hold nothing after its name but white space.
        if (closing || i == beforeSpace || !isNameStart(text[i])) {
            return false;
        }
        const std::size_t attributeStart = i;
        while (i < text.size() && isNameChar(text[i])) {
            ++i;
        }
        std::string attribute(text.substr(attributeStart, i - attributeStart));
        while (i < text.size() && isSpace(text[i])) {
            ++i;
        }
        if (i >= text.size() || text[i] != '=') {
            return false;
        }
        ++i;
        while (i < text.size() && isSpace(text[i])) {
            ++i;
        }
        if (i >= text.size() || (text[i] != '"' && text[i] != '\'')) {
            return false;
        }
        // The value ends at the same kind of quote that opened it, so a '>' or the other quote
        // inside belongs to the value.
        const std::size_t valueEnd = text.find(text[i], i + 1);
        if (valueEnd == std::string_view::npos) {
            return false;
        }
        tag.attributes.emplace_back(std::move(attribute), expandText(text.substr(i + 1, valueEnd - i - 1)));
        i = valueEnd + 1;
    }
}

Dictionary attributesOf(const Tag& tag, const std::map<std::string, Font*>& fonts)
{
    Dictionary attributes;
    if (auto font = fonts.find(tag.name); font != fonts.end()) {
        attributes.set("font", static_cast<void*>(font->second));
    }
    for (const auto& [name, value] : tag.attributes) {
        if (name == "tracking" || name == "leading") {
            // strtof reads as far as it can: "12px" gives 12, and text without a leading number
            // gives 0.
            attributes.set(name, std::strtof(value.c_str(), nullptr));
        } else if (name == "color") {
            Color color;
            if (color.set(value)) {
                attributes.set("color", color);
            }
        }
    }
    return attributes;
}

struct OpenElement {
    std::string name;
    // Code points of plain text that came before the element.
    int start = 0;
    Dictionary attributes;
    bool ranged = true;
};

// Serves a single read, because the result is moved out at the end. It keeps a reference to the
// font map, which must outlive it.
class Reader {
public:
    explicit Reader(const std::map<std::string, Font*>& fontsByKey) : fonts(fontsByKey) {}

    Markup read(std::string_view text)
    {
        // Start of the text not yet appended. A stray '<' leaves it where it is and so stays in
        // the run: in "a < b<i>c</i>" the '<' at byte 2 is passed over, the tag at byte 5 appends
        // "a < b", and the element's range becomes 5 to 6.
        std::size_t runStart = 0;
        std::size_t i = 0;
        while ((i = text.find('<', i)) != std::string_view::npos) {
            Tag tag;
            if (!readTag(text, i, tag) || (tag.kind == Tag::Close && !isOpen(tag.name))) {
                reportStray(i);
                ++i;
                continue;
            }
            // Must precede apply(), which takes the current code point count as the element's
            // start or end.
            addText(text.substr(runStart, i - runStart));
            apply(tag);
            i += tag.length;
            runStart = i;
        }
        addText(text.substr(runStart));
        while (!open.empty()) {
            close();
        }
        result.ranges.push_back({0, codePoints, Dictionary()});
        return std::move(result);
    }

private:
    bool isOpen(const std::string& name) const
    {
        for (const OpenElement& element : open) {
            if (element.name == name) {
                return true;
            }
        }
        return false;
    }

    void reportStray(std::size_t at)
    {
        // Only the first stray is logged, so text full of them cannot flood the log.
        if (!reported) {
            log("Markup: a '<' at byte %zu starts no element; it is shown as text", at);
            reported = true;
        }
    }

    void addText(std::string_view raw)
    {
        const std::string text = expandText(raw);
        result.plainText += text;
        // Counted after expansion, so "&amp;" is one code point.
        codePoints += utf8Length(text);
    }

    void apply(const Tag& tag)
    {
        switch (tag.kind) {
        case Tag::Open:
            // The depth is taken before the push, so elements at depths 0 to 63 make ranges and
            // the 65th does not. It still goes on the stack, so that its close tag finds a match.
            open.push_back({tag.name, codePoints, attributesOf(tag, fonts), open.size() < kMaxRangedNesting});
            break;
        case Tag::Empty:
            // An empty element gives a range of no length at the current position.
            if (open.size() < kMaxRangedNesting) {
                result.ranges.push_back({codePoints, codePoints, attributesOf(tag, fonts)});
            }
            break;
        // read() has checked that an element of this name is open, so the loop stops before the
        // stack runs empty. In "<a><b>x</a>" it closes b, then the last call closes a.
        case Tag::Close:
            // Elements left open inside the one that closes end with it.
            while (open.back().name != tag.name) {
                close();
            }
            close();
            break;
        case Tag::Skipped:
            break;
        }
    }

    void close()
    {
        OpenElement& element = open.back();
        if (element.ranged) {
            result.ranges.push_back({element.start, codePoints, std::move(element.attributes)});
        }
        // Comes last, because element refers into the vector.
        open.pop_back();
    }

    const std::map<std::string, Font*>& fonts;
    std::vector<OpenElement> open;
    Markup result;
    int codePoints = 0;
    bool reported = false;
};

}  // namespace

Markup parseMarkup(const std::string& text, const std::map<std::string, Font*>& fonts)
{
    return Reader(fonts).read(text);
}

std::string escapeMarkup(const std::string& text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        // An '&' is escaped even where it already begins an escape: "&lt;" becomes "&amp;lt;",
        // which parseMarkup turns back into exactly the text given.
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        case '\'':
            escaped += "&apos;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

}  // namespace lm
