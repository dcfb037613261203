#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/error.h"
#include "platform/media/media_description.h"
#include "platform/media/video_frame.h"

namespace media {

// The state of one item's pipeline as its player reads it. Positions are
// seconds of media time.
struct ItemSourceState {
    bool ready = false;                   // playback can start: duration and size are known
    std::optional<foundation::Error> error;  // the item can no longer play
    double bufferedUntil = 0;             // media up to here is ready to present
    double downloadedUntil = 0;           // media up to here is downloaded, ready or not
    bool bufferComplete = false;          // everything up to the end is ready
    bool seeking = false;                 // a seek has not landed yet
    PixelSize presentationSize;
};

// One player item's playback pipeline. Made and driven on the main thread;
// an implementation may work on threads of its own and calls the change
// handler (from any thread) whenever its state moved.
class ItemSource {
public:
    virtual ~ItemSource() = default;
    // Starts preparing; `changed` may be called from any thread until the source is destroyed.
    virtual void start(std::function<void()> changed) = 0;
    virtual ItemSourceState state() const = 0;
    // The player presents from here on: called once before start() with where the item starts, then after seeks.
    virtual void seek(double seconds) = 0;
    // Whether the player's time runs, and at which rate.
    virtual void setPlaying(bool playing, double rate) = 0;
    virtual void setVolume(float volume) = 0;
    // The player's time reached bufferedUntil before the end: an error when the
    // item can play no further, nothing for a stall (more data will come).
    virtual std::optional<foundation::Error> bufferRanOut(double seconds) = 0;
    // Where the audio output has got to, when audio paces playback.
    virtual std::optional<double> audioClock() const = 0;
    // The picture to show at the time (the latest frame not after it).
    virtual std::shared_ptr<const VideoFrame> frameAt(double seconds) = 0;
    // Whether the pictures go to a consumer that converts a decoder's planes
    // itself (a GL view, a cairo player layer): frames decoded from then on
    // may keep them (VideoFrame::planes) and make their ARGB32 pixels only
    // when asked.
    virtual void setPlanarPictures(bool) {}
    // The option's captions in effect, or none.
    virtual void selectLegibleOption(const std::optional<MediaSelectionOption>& option) = 0;
    // The caption text shown at the time (empty when none).
    virtual std::string captionAt(double seconds) const = 0;
};

struct AssetLoadResult {
    std::optional<AssetDescription> description;
    foundation::Error error;  // when there is no description
};

// Where assets and item pipelines come from: the FFmpeg back-end in the
// application, the simulated back-end in unit tests.
class MediaBackend {
public:
    virtual ~MediaBackend() = default;
    // Loads the asset's description; `done` runs once, on any thread. A load
    // whose `cancelled` flag turns true gives up soon and releases what it holds.
    virtual void loadAsset(const std::string& url, std::shared_ptr<const std::atomic<bool>> cancelled,
                           std::function<void(AssetLoadResult)> done) = 0;
    virtual std::unique_ptr<ItemSource> makeItemSource(const std::string& url, const AssetDescription& description) = 0;
};

// The process's back-end (the FFmpeg one until replaced).
MediaBackend& mediaBackend();
// Replaces it; nullptr returns to the FFmpeg back-end.
void setMediaBackend(std::shared_ptr<MediaBackend> backend);

}  // namespace media
