#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/url.h"
#include "platform/ui/screen.h"

namespace ovl {

// The application identifiers that content URLs may carry: a tablet build's
// URL names the tablet identifier, which a phone swaps for its own.
inline constexpr const char* kOVLTabletContentApplicationIdentifier = "4f1c2a8e-9b3d-4e6f-a215-7c8d9e0f1a2b";
inline constexpr const char* kOVLPhoneContentApplicationIdentifier = "b7e3d1c9-2a4f-4b8e-9c61-5d0e3f2a7b14";

// One playable video of a playback list. The engine finds entries by
// identifier and neighbours by the entry object's place in its list.
class OVLVideoPlaybackEntry {
public:
    static std::shared_ptr<OVLVideoPlaybackEntry> playbackEntry(std::int64_t videoIdentifier,
                                                                std::optional<std::string> contentURL,
                                                                std::string title, std::string category,
                                                                std::optional<foundation::Url> sharingURL);

    // The URL the player loads: the string with the tablet identifier swapped
    // on a phone and the platform and product query added; nothing for no string.
    static std::optional<foundation::Url> generateAnalyticsURL(const std::optional<std::string>& contentURL);
    static std::optional<foundation::Url> generateAnalyticsURL(const std::optional<std::string>& contentURL,
                                                               ui::UserInterfaceIdiom idiom);

    std::int64_t videoIdentifier = 0;
    std::optional<std::string> originalContentURLString;
    std::optional<foundation::Url> contentURL;
    std::optional<foundation::Url> sharingURL;
    std::string title;
    std::string category;

    // "<address> - [<identifier>] <title>".
    std::string description() const;
};

using OVLPlaybackEntryRef = std::shared_ptr<OVLVideoPlaybackEntry>;

}  // namespace ovl
