#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/error.h"
#include "platform/media/video_frame.h"

namespace media {

// Reads the pictures of a movie file in time order, for compositing: the
// frame shown at a time is the latest one not after it. Asking for an
// earlier time than the last starts again from the beginning. A picture the
// same as the one before it is not converted again: the earlier frame, with
// its time, stands for both (a still clip is one frame).
class ClipFrameReader {
public:
    ClipFrameReader();
    ~ClipFrameReader();
    ClipFrameReader(const ClipFrameReader&) = delete;
    ClipFrameReader& operator=(const ClipFrameReader&) = delete;

    std::optional<foundation::Error> open(const std::string& url);
    // The picture at the time, or the last one when the time lies past the end.
    std::shared_ptr<const VideoFrame> frameAt(double seconds);
    // The first video track's duration in seconds.
    double duration() const;

private:
    struct State;
    bool readNext();
    std::unique_ptr<State> state_;
};

}  // namespace media
