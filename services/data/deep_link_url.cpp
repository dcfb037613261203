/*
 * Reads a content type and numeric ID from two kinds of URL, one carrying them in its query and
 * one in its path, and converts the second kind into the first. Both parsers check the digits
 * first and then convert them with integerValue, and both report problems through fail. The
 * conversion runs the sharing parser and passes its result to the deep link builder of the
 * matching model class.
 */
#include "services/data/deep_link_url.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <vector>

#include "services/data/data_settings.h"
#include "services/data/series_model.h"
#include "services/data/show_model.h"
#include "services/data/video_model.h"
#include "platform/foundation/percent_encoding.h"

namespace ovl {
namespace {

// Empty text passes too, which is why the sharing parser tests for it separately. The unsigned
// char parameter matters because isdigit is undefined for negative char values.
bool allDecimalDigits(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// Expects decimal digits only, as it does not check them; empty text gives 0. Numbers too large
// for the type end at INT64_MAX instead of wrapping.
std::int64_t integerValue(const std::string& digits)
{
    std::int64_t value = 0;
    for (char c : digits) {
        // Tested before multiplying, so the next step cannot overflow. The limit is
        // 922337203685477579: that prefix may still take a 9, giving 9223372036854775799, while a
        // larger prefix with another digit returns INT64_MAX.
        if (value > (INT64_MAX - 9) / 10) return INT64_MAX;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Returns false in every case, so a parser can report and leave in one statement. A null error
// just drops the details.
bool fail(foundation::Error* error, const char* suffix, std::int64_t code, std::string message)
{
    if (error)
        *error = foundation::Error::withDescription(OVLDataSettings::shared().bundleIdentifier + suffix, code,
                                                    std::move(message));
    return false;
}

// The path's components as the platform counts them: "/" first, then each
// non-empty segment.
std::vector<std::string> pathComponents(const foundation::Url& url)
{
    std::vector<std::string> components;
    const std::string path = url.decodedPath();
    if (path.empty()) return components;
    if (path.front() == '/') components.push_back("/");
    std::size_t start = 0;
    while (start < path.size()) {
        // The min turns "not found" into the end of the path. For "/videos/name/789" the first
        // pass finds an empty segment and adds nothing; the later ones add "videos", "name" and
        // "789", which makes four components with the leading "/".
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (end > start) components.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return components;
}

}  // namespace

std::map<std::string, std::optional<std::string>> ovl_queryParameters(const std::string& query)
{
    std::map<std::string, std::optional<std::string>> values;
    std::size_t start = 0;
    // The <= allows a pass over an empty last piece, so an empty query or a trailing "&" still
    // yields one with an empty key.
    while (start <= query.size()) {
        const std::size_t end = std::min(query.find('&', start), query.size());
        const std::string piece = query.substr(start, end - start);
        const std::size_t equals = piece.find('=');
        const std::string rawKey = equals == std::string::npos ? piece : piece.substr(0, equals);
        const std::string rawValue = equals == std::string::npos ? piece : piece.substr(equals + 1);
        if (auto key = foundation::percentDecode(rawKey)) values[*key] = foundation::percentDecode(rawValue);
        start = end + 1;
    }
    return values;
}

bool ovl_parseDeepLinkURL(const std::optional<foundation::Url>& url, std::string* host, std::string* contentType,
                          std::optional<std::int64_t>* contentID, std::string* source, foundation::Error* error)
{
    constexpr const char* domain = ".DeepLinkParser";
    if (!url) return fail(error, domain, 100, "Invalid input URL");
    const auto values = ovl_queryParameters(url->query().value_or(""));
    // A missing key and a value that could not be decoded both come back as nothing, so the check
    // below rejects them alike.
    auto value = [&values](const char* key) {
        auto it = values.find(key);
        return it == values.end() ? std::nullopt : it->second;
    };
    const auto sourceValue = value("source"), typeValue = value("contentType"), idValue = value("contentID");
    if (!sourceValue || !typeValue || !idValue) return fail(error, domain, 100, "Invalid input URL");
    if (host) *host = url->host();
    if (contentType) *contentType = *typeValue;
    if (source) *source = *sourceValue;
    if (!allDecimalDigits(*idValue))
        return fail(error, domain, 101, "Invalid ContentID [" + *idValue + "] in URL " + url->absoluteString());
    // Written only after the digit check, so on error 101 the caller's content ID keeps its
    // earlier value.
    if (contentID) *contentID = integerValue(*idValue);
    return true;
}

bool ovl_parseSharingURL(const std::optional<foundation::Url>& url, std::string* host, std::string* contentType,
                         std::optional<std::int64_t>* contentID, foundation::Error* error)
{
    constexpr const char* domain = ".SharingURLParser";
    if (!url) return fail(error, domain, 100, "Invalid input URL");
    const auto components = pathComponents(*url);
    // The leading "/" counts as a component, so four means three real segments, and components[1]
    // is the first of them.
    if (components.size() < 4) return fail(error, domain, 100, "Invalid input URL");
    std::string segment = components[1];
    // The length decides what "shows" means: "/shows/name/123" has four components and becomes a
    // series, while "/shows/series/name/456" has five and stays a show.
    if (segment == "shows" && components.size() == 4) segment = "series";
    static const std::map<std::string, std::string> types = {
        {"shows", "showID"}, {"videos", "videoID"}, {"series", "seriesID"}};
    const auto type = types.find(segment);
    if (type == types.end())
        return fail(error, domain, 101, "Invalid ContentType [" + components[1] + "] in URL " + url->absoluteString());
    // Only the first and last segments are examined; whatever lies between them is ignored.
    const std::string& identifier = components.back();
    if (identifier.empty() || !allDecimalDigits(identifier))
        return fail(error, domain, 102, "Invalid ContentID [" + identifier + "] in URL " + url->absoluteString());
    // Unlike the deep link parser, this one fills its outputs only once every check has passed, so
    // a failure leaves them all untouched.
    if (host) *host = url->host();
    if (contentType) *contentType = type->second;
    if (contentID) *contentID = integerValue(identifier);
    return true;
}

std::optional<foundation::Url> ovl_parseIntoDeepLinkFromSharingURL(const std::optional<foundation::Url>& url,
                                                                   const std::string& source)
{
    std::string contentType;
    std::optional<std::int64_t> identifier;
    // Success means the identifier was filled, which makes the dereferences below valid. The
    // reason for a failure is discarded.
    if (!ovl_parseSharingURL(url, nullptr, &contentType, &identifier, nullptr)) return std::nullopt;
    if (contentType == "videoID") return OVLVideoModel::deepLinkURLWithContentIdentifier(*identifier, source);
    if (contentType == "showID") return OVLShowModel::deepLinkURLWithContentIdentifier(*identifier, source);
    // The parser yields just three content types, so what remains here is "seriesID". A type added
    // to its map would need its own branch above.
    return OVLSeriesModel::deepLinkURLWithContentIdentifier(*identifier, source);
}

}  // namespace ovl
