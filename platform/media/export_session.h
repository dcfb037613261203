#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/media/composition.h"

namespace media {

inline constexpr const char* kExportPreset1920x1080 = "AVAssetExportPreset1920x1080";
inline constexpr const char* kFileTypeMPEG4 = "public.mpeg-4";

enum class ExportStatus { Unknown = 0, Waiting = 1, Exporting = 2, Completed = 3, Failed = 4, Cancelled = 5 };

// Exports a composition, with its video composition's layers drawn over
// the picture, to an MPEG-4 file (H.264, yuv420p). Frames are drawn on the
// main run loop (layer trees belong to it) at the animation time origin +
// the movie time, and encoded on a worker; the movie goes to a temporary
// file beside the output, renamed onto it on success only.
class ExportSession : public std::enable_shared_from_this<ExportSession> {
public:
    ExportSession(std::shared_ptr<MutableComposition> composition, std::string presetName);
    ~ExportSession();
    ExportSession(const ExportSession&) = delete;
    ExportSession& operator=(const ExportSession&) = delete;

    std::string outputURL;  // a file path or file: URL
    std::string outputFileType = kFileTypeMPEG4;
    std::optional<TimeRange> timeRange;
    std::optional<VideoComposition> videoComposition;
    // The layer time at which the movie's time 0 is drawn. 0 by default, so
    // animations that begin at ui::Animation::kBeginTimeAtZero run with the movie.
    double animationTimeOrigin = 0;

    // Starts; the completion runs once, on the export's own thread.
    void exportAsynchronously(std::function<void()> completion);
    void cancelExport();
    ExportStatus status() const;
    std::optional<foundation::Error> error() const;

private:
    class FrameChannel;
    struct Plan;
    void produceNextFrame(std::shared_ptr<Plan> plan);
    void finish(std::optional<foundation::Error> error);

    std::shared_ptr<MutableComposition> composition_;
    std::string preset_;
    mutable std::mutex mutex_;
    ExportStatus status_ = ExportStatus::Unknown;
    std::optional<foundation::Error> error_;
    std::function<void()> completion_;
    std::shared_ptr<FrameChannel> channel_;
    std::atomic<bool> cancelled_{false};
};

}  // namespace media
