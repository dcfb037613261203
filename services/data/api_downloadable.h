#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/error.h"
#include "platform/net/progress.h"

namespace ovl {

// The states of a downloadable feed.
enum OVLAPIDownloadableState : std::uint32_t {
    OVLAPIDownloadableStateUnknown = 0,         // created, not yet compared with the stored checksum
    OVLAPIDownloadableStateNeedsUpdate = 1,     // the stored checksum differs: a download is due
    OVLAPIDownloadableStateUpdating = 2,        // the file is downloading
    OVLAPIDownloadableStatePostProcessing = 3,  // the file arrived and is being moved into place and parsed
    OVLAPIDownloadableStateLoaded = 4,          // the local copy is current
    OVLAPIDownloadableStateFailure = 5,         // the download, the move or the parse failed
};

// An item that downloads: its state, its progress and its last error.
class OVLAPIDownloadable {
public:
    virtual ~OVLAPIDownloadable() = default;
    virtual std::uint32_t state() const = 0;
    virtual void setState(std::uint32_t state) = 0;
    virtual const std::shared_ptr<net::Progress>& progress() const = 0;
    virtual void setProgress(std::shared_ptr<net::Progress> progress) = 0;
    virtual const std::optional<foundation::Error>& error() const = 0;
    virtual void setError(std::optional<foundation::Error> error) = 0;
};

// "Unknown", "Needs Update", "Updating", "Post Processing", "Loaded",
// "Failure"; "Unknown" for any value above 5.
std::string ovl_stringForState(std::uint32_t state);

}  // namespace ovl
