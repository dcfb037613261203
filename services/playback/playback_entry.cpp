/*
 * Makes playback entries and turns a content string into the URL the player loads. The string
 * passes through three steps: the tablet identifier is swapped on phones, the platform and product
 * query is inserted before any fragment, and the result is escaped and parsed. Escaping comes
 * last, so it also covers the space in the added product value.
 */
#include "services/playback/playback_entry.h"

#include <cctype>
#include <cstdio>

namespace ovl {

namespace {

// The cast matters: passing a negative char to the cctype functions is undefined.
bool isHexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// Characters a URL holds as they are: unreserved, reserved delimiters, and
// "%" where it already starts an escape (so escapes are not escaped again).
std::string escapedForURL(const std::string& text)
{
    static const std::string kept = "-._~:/?#[]@!$&'()*+,;=";
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Both digits must be present for "%" to count as an escape: "%20" passes unchanged, while
        // "50%" becomes "50%25".
        const bool escape = c == '%' && i + 2 < text.size() && isHexDigit(text[i + 1]) && isHexDigit(text[i + 2]);
        if (std::isalnum(static_cast<unsigned char>(c)) || kept.find(c) != std::string::npos || escape) {
            out += c;
            continue;
        }
        // Room for "%", two digits and the terminator. Other bytes are escaped one at a time, so a
        // two-byte UTF-8 character gives two escapes.
        char hex[4];
        std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
        out += hex;
    }
    return out;
}

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty.
void replaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

std::shared_ptr<OVLVideoPlaybackEntry> OVLVideoPlaybackEntry::playbackEntry(std::int64_t videoIdentifier,
                                                                            std::optional<std::string> contentURL,
                                                                            std::string title, std::string category,
                                                                            std::optional<foundation::Url> sharingURL)
{
    auto entry = std::make_shared<OVLVideoPlaybackEntry>();
    entry->videoIdentifier = videoIdentifier;
    // Must come before the next line, which moves the string away.
    entry->contentURL = generateAnalyticsURL(contentURL);
    entry->originalContentURLString = std::move(contentURL);
    entry->title = std::move(title);
    entry->category = std::move(category);
    entry->sharingURL = std::move(sharingURL);
    return entry;
}

std::optional<foundation::Url> OVLVideoPlaybackEntry::generateAnalyticsURL(const std::optional<std::string>& contentURL)
{
    return generateAnalyticsURL(contentURL, ui::Device::idiom());
}

std::optional<foundation::Url> OVLVideoPlaybackEntry::generateAnalyticsURL(const std::optional<std::string>& contentURL,
                                                                           ui::UserInterfaceIdiom idiom)
{
    if (!contentURL) return std::nullopt;
    std::string text = *contentURL;
    // An unspecified idiom is treated as a phone.
    const bool phone = idiom == ui::UserInterfaceIdiom::Phone || idiom == ui::UserInterfaceIdiom::Unspecified;
    if (phone) replaceAll(text, kOVLTabletContentApplicationIdentifier, kOVLPhoneContentApplicationIdentifier);
    const std::string product = idiom == ui::UserInterfaceIdiom::Pad ? "iPad" : "iPhone";
    // The query has to stand before the fragment, and only a "?" before it counts as an existing
    // query. "v.m3u8?a=1#t" splits into "v.m3u8?a=1" and "#t" and is joined with "&"; "v.m3u8#t"
    // is joined with "?". Without a fragment, the whole string is the first part.
    const std::size_t fragment = text.find('#');
    const std::string before = text.substr(0, fragment);
    const std::string after = fragment == std::string::npos ? "" : text.substr(fragment);
    const char* joiner = before.find('?') == std::string::npos ? "?" : "&";
    text = before + joiner + "VORODIDAVplatform=App&VORODIDAVproduct=Orvandelyte " + product + after;
    return foundation::Url::parse(escapedForURL(text));
}

std::string OVLVideoPlaybackEntry::description() const
{
    char address[32];
    std::snprintf(address, sizeof address, "<OVLVideoPlaybackEntry: %p>", static_cast<const void*>(this));
    return std::string(address) + " - [" + std::to_string(videoIdentifier) + "] " + title;
}

}  // namespace ovl
