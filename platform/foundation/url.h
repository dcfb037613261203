#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace foundation {

// One item of a URL's query: "name=value" (value percent-decoded), or a name
// alone (no value).
struct QueryItem {
    std::string name;
    std::optional<std::string> value;
    bool operator==(const QueryItem&) const = default;
};

// An absolute URL ("scheme://host:port/path?query#fragment", "mailto:x",
// "file:///tmp/a"). The parts are kept as written (percent escapes included)
// except where an accessor says it decodes.
class Url {
public:
    // Nothing when the text does not form a URL: empty, no scheme, a scheme
    // with characters other than letters, digits, "+", "-" and ".", spaces or
    // control characters, or a port that is not a number.
    static std::optional<Url> parse(std::string_view text);
    // A file URL of an absolute path (the path percent-encoded as needed).
    static Url fileURLWithPath(std::string_view path);
    // scheme://host[:port]path?query built from parts; the query items are
    // percent-encoded.
    static Url build(std::string_view scheme, std::string_view host, std::optional<int> port, std::string_view path,
                     const std::vector<QueryItem>& queryItems = {});

    const std::string& absoluteString() const { return text_; }
    const std::string& scheme() const { return scheme_; }
    const std::string& host() const { return host_; }
    std::optional<int> port() const { return port_; }
    // The path as written (escapes kept); "" when there is none.
    const std::string& path() const { return path_; }
    // The path with escapes decoded.
    std::string decodedPath() const;
    const std::optional<std::string>& query() const { return query_; }
    const std::optional<std::string>& fragment() const { return fragment_; }
    std::vector<QueryItem> queryItems() const;
    // The value of the first query item with the name.
    std::optional<std::string> queryValue(std::string_view name) const;

    bool isFileURL() const { return scheme_ == "file"; }
    // The decoded path of a file URL.
    std::string filePath() const { return decodedPath(); }
    std::string lastPathComponent() const;
    // The extension of the last path component without the dot; "" when none.
    std::string pathExtension() const;
    Url appendingPathComponent(std::string_view component) const;
    Url deletingLastPathComponent() const;

    bool operator==(const Url& other) const { return text_ == other.text_; }

private:
    std::string text_;
    std::string scheme_;
    std::string host_;
    std::optional<int> port_;
    std::string path_;
    std::optional<std::string> query_;
    std::optional<std::string> fragment_;
    bool hasAuthority_ = false;

    std::string rebuilt() const;
};

}  // namespace foundation
