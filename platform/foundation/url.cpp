/*
 * Splits URL text into its parts and derives new URLs from them. Building from a path or from
 * parts assembles the text and sends it through parse(), so the splitting rules live in one place.
 * Edits work on a copy: they change the escaped path, then regenerate the full text, which
 * equality and absoluteString() rely on. Escapes stay in the stored parts and are decoded when an
 * accessor asks for it.
 */
#include "platform/foundation/url.h"

#include <cctype>
#include <charconv>

#include "platform/foundation/percent_encoding.h"

namespace foundation {

namespace {

bool validScheme(std::string_view s)
{
    if (s.empty() || !std::isalpha(static_cast<unsigned char>(s[0]))) return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
    return true;
}

std::string lowered(std::string_view s)
{
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

std::optional<Url> Url::parse(std::string_view text)
{
    if (text.empty()) return std::nullopt;
    // Bytes from 0x80 up pass, so unescaped UTF-8 is accepted.
    for (char c : text)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return std::nullopt;
    auto colon = text.find(':');
    if (colon == std::string_view::npos || !validScheme(text.substr(0, colon))) return std::nullopt;

    Url url;
    url.text_ = std::string(text);
    url.scheme_ = lowered(text.substr(0, colon));
    std::string_view rest = text.substr(colon + 1);

    // The fragment is cut off before the query because a "?" after "#" belongs to it: "x:/p#a?b"
    // has the fragment "a?b" and no query.
    if (auto hash = rest.find('#'); hash != std::string_view::npos) {
        url.fragment_ = std::string(rest.substr(hash + 1));
        rest = rest.substr(0, hash);
    }
    if (auto question = rest.find('?'); question != std::string_view::npos) {
        // A bare "?" gives an empty query, distinct from none, so rebuilt() can put the "?" back.
        url.query_ = std::string(rest.substr(question + 1));
        rest = rest.substr(0, question);
    }
    if (rest.substr(0, 2) == "//") {
        url.hasAuthority_ = true;
        rest.remove_prefix(2);
        auto slash = rest.find('/');
        std::string_view authority = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
        // User information before the last "@" is left out of host_ and remains just in text_.
        if (auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
        std::string_view host = authority;
        // An IPv6 address has colons of its own, so the closing bracket marks the end of the host.
        // "[::1]:80" gives the host "[::1]", brackets kept, and leaves ":80" for the port.
        if (!authority.empty() && authority.front() == '[') {
            auto close = authority.find(']');
            if (close == std::string_view::npos) return std::nullopt;
            host = authority.substr(0, close + 1);
            authority.remove_prefix(close + 1);
            if (!authority.empty() && authority.front() != ':') return std::nullopt;
        } else if (auto portColon = authority.rfind(':'); portColon != std::string_view::npos) {
            host = authority.substr(0, portColon);
            authority.remove_prefix(portColon);
        } else {
            authority = {};
        }
        // What is left is empty or starts with ":". A colon with nothing after it is refused
        // below.
        if (!authority.empty()) {
            std::string_view digits = authority.substr(1);
            unsigned port = 0;  // unsigned: a sign is no part of a port
            auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
            // from_chars stops at the first character that is no digit, so "80a" parses as 80 and
            // is caught by the end check. A number too large for unsigned shows up in ec.
            if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || port > 65535)
                return std::nullopt;
            url.port_ = static_cast<int>(port);
        }
        url.host_ = lowered(host);
    }
    url.path_ = std::string(rest);
    return url;
}

Url Url::fileURLWithPath(std::string_view path)
{
    std::string absolute(path);
    if (absolute.empty() || absolute.front() != '/') absolute.insert(absolute.begin(), '/');
    return *parse("file://" + percentEncode(absolute, AllowedCharacters::PathAllowed));
}

Url Url::build(std::string_view scheme, std::string_view host, std::optional<int> port, std::string_view path,
               const std::vector<QueryItem>& queryItems)
{
    // Scheme and host go in unencoded, and the result of parse() is dereferenced without a check.
    // Callers must therefore pass parts that parse() accepts; a space in the host or a port above
    // 65535 is not among them.
    std::string text = std::string(scheme) + "://" + std::string(host);
    if (port) text += ":" + std::to_string(*port);
    if (!path.empty() && path.front() != '/') text += '/';
    text += percentEncode(path, AllowedCharacters::PathAllowed);
    for (std::size_t i = 0; i < queryItems.size(); ++i) {
        text += i == 0 ? '?' : '&';
        text += percentEncode(queryItems[i].name, AllowedCharacters::QueryValue);
        if (queryItems[i].value) text += "=" + percentEncode(*queryItems[i].value, AllowedCharacters::QueryValue);
    }
    return *parse(text);
}

std::string Url::decodedPath() const { return percentDecode(path_).value_or(path_); }

std::vector<QueryItem> Url::queryItems() const
{
    std::vector<QueryItem> items;
    if (!query_ || query_->empty()) return items;
    // Items are split before decoding, so an escaped "&" or "=" stays part of its name or value.
    // "a=1&b&c=" gives a with "1", b without a value and c with an empty one. The first "="
    // divides, so "k=x=y" has the value "x=y". A name that cannot be decoded stays as written,
    // while such a value becomes empty.
    std::string_view rest = *query_;
    while (true) {
        auto amp = rest.find('&');
        std::string_view component = rest.substr(0, amp);
        auto eq = component.find('=');
        QueryItem item;
        item.name = percentDecode(component.substr(0, eq)).value_or(std::string(component.substr(0, eq)));
        if (eq != std::string_view::npos) item.value = percentDecode(component.substr(eq + 1)).value_or("");
        items.push_back(std::move(item));
        if (amp == std::string_view::npos) break;
        rest.remove_prefix(amp + 1);
    }
    return items;
}

std::optional<std::string> Url::queryValue(std::string_view name) const
{
    // The first match decides, and an item without a value gives the same empty result as a
    // missing name.
    for (auto& item : queryItems())
        if (item.name == name) return item.value;
    return std::nullopt;
}

std::string Url::lastPathComponent() const
{
    // Trailing slashes do not count: "/a/b/" gives "b". The root gives "/", and a path without
    // slashes, as in "mailto:x", is returned whole.
    std::string path = decodedPath();
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    if (path == "/") return path;
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Url::pathExtension() const
{
    std::string last = lastPathComponent();
    auto dot = last.rfind('.');
    // A leading dot marks a hidden file, not an extension: ".profile" has none, while "a.tar.gz"
    // has "gz".
    if (dot == std::string::npos || dot == 0) return {};
    return last.substr(dot + 1);
}

std::string Url::rebuilt() const
{
    // The scheme and host come out in lower case, as parse() stored them.
    std::string text = scheme_ + ":";
    if (hasAuthority_) {
        text += "//" + host_;
        if (port_) text += ":" + std::to_string(*port_);
    }
    text += path_;
    if (query_) text += "?" + *query_;
    if (fragment_) text += "#" + *fragment_;
    return text;
}

Url Url::appendingPathComponent(std::string_view component) const
{
    Url copy = *this;
    // One slash separates old and new path, also when the path was empty. Query and fragment stay:
    // "x:/a?q" with "b" appended is "x:/a/b?q".
    if (copy.path_.empty() || copy.path_.back() != '/') copy.path_ += '/';
    copy.path_ += percentEncode(component, AllowedCharacters::PathAllowed);
    copy.text_ = copy.rebuilt();
    return copy;
}

Url Url::deletingLastPathComponent() const
{
    Url copy = *this;
    std::string& path = copy.path_;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    auto slash = path.rfind('/');
    // The slash before the removed component is kept: "/a/b/" becomes "/a/" and "/a" becomes "/".
    // The root stays as it is.
    path = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    copy.text_ = copy.rebuilt();
    return copy;
}

}  // namespace foundation
