#include "platform/media/export_session.h"

#include <cairo.h>

#include <condition_variable>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <random>
#include <thread>
#include <vector>

#include "platform/foundation/main_queue.h"
#include "platform/media/clip_frame_reader.h"
#include "platform/media/media_error.h"
#include "platform/media/movie_writer.h"
#include "platform/ui/image.h"
#include "platform/ui/renderer.h"

namespace media {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kFramesInFlight = 4;

struct SurfaceFree {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceFree>;

std::string pathOf(const std::string& url) { return url.rfind("file://", 0) == 0 ? url.substr(7) : url; }

// The (opaque, already cairo-formatted) picture as an image over its own
// pixels, which the image keeps while it lasts; nothing draws into it.
ui::ImageRef imageOf(const std::shared_ptr<const VideoFrame>& frame)
{
    static cairo_user_data_key_t kFrameKey;
    if (frame->stride != cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, frame->width)) return nullptr;
    // Opaque: drawn over a frame, it is copied, not blended.
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(frame->argb(), CAIRO_FORMAT_RGB24, frame->width, frame->height, frame->stride);
    cairo_surface_set_user_data(surface, &kFrameKey, new std::shared_ptr<const VideoFrame>(frame),
                                [](void* held) { delete static_cast<std::shared_ptr<const VideoFrame>*>(held); });
    auto image = std::make_shared<const ui::Image>(surface, 1.0);
    cairo_surface_destroy(surface);
    return image;
}

// Whether every pixel of the (opaque) picture is black.
bool allBlack(const VideoFrame& frame)
{
    for (int y = 0; y < frame.height; ++y) {
        const std::uint8_t* row = frame.row(y);
        std::uint32_t colours = 0;
        for (int x = 0; x < frame.width; ++x) {
            std::uint32_t pixel;
            std::memcpy(&pixel, row + 4 * x, 4);
            colours |= pixel & 0x00FFFFFFu;
        }
        if (colours) return false;
    }
    return true;
}

// Whether the video layer is the first thing the frame shows, over nothing:
// then an opaque black picture in it leaves every colour of the frame as the
// transparent black frame has it, and need not be drawn.
bool drawnFirstOverNothing(const VideoComposition& video)
{
    const ui::Layer& parent = *video.parentLayer;
    const auto clear = [](const ui::Layer& layer) { return !layer.backgroundColor() || layer.backgroundColor()->isClear(); };
    return clear(parent) && !parent.contents() && !parent.drawer() && !parent.sublayers().empty() &&
           parent.sublayers().front() == video.videoLayer && clear(*video.videoLayer);
}

std::string temporaryNameBeside(const fs::path& target)
{
    std::random_device random;
    return (target.parent_path() / ("." + target.filename().string() + "." + std::to_string(random()) + ".part")).string();
}

}  // namespace

// Frames drawn on the main run loop, waiting for the encoder; bounded.
class ExportSession::FrameChannel {
public:
    bool full()
    {
        std::lock_guard lock(mutex_);
        return frames_.size() >= kFramesInFlight;
    }
    void push(Surface frame)
    {
        {
            std::lock_guard lock(mutex_);
            frames_.push_back(std::move(frame));
        }
        ready_.notify_one();
    }
    void close()
    {
        {
            std::lock_guard lock(mutex_);
            closed_ = true;
        }
        ready_.notify_one();
    }
    // A frame the encoder is done with (and has cleared), for a later frame
    // to be drawn into.
    void recycle(Surface frame)
    {
        std::lock_guard lock(mutex_);
        if (spare_.size() < kFramesInFlight) spare_.push_back(std::move(frame));
    }
    // A spare frame of that size, which the encoder left transparent black
    // (no fresh pages to fault in for every frame), or a new one.
    Surface blankFrame(int width, int height)
    {
        Surface frame;
        {
            std::lock_guard lock(mutex_);
            if (!spare_.empty()) {
                frame = std::move(spare_.back());
                spare_.pop_back();
            }
        }
        if (frame && cairo_image_surface_get_width(frame.get()) == width && cairo_image_surface_get_height(frame.get()) == height)
            return frame;
        return Surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    }
    // The next frame, or nothing once closed without more frames.
    Surface pop()
    {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [&] { return !frames_.empty() || closed_; });
        if (frames_.empty()) return nullptr;
        Surface frame = std::move(frames_.front());
        frames_.pop_front();
        return frame;
    }

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<Surface> frames_;
    std::vector<Surface> spare_;
    bool closed_ = false;
};

struct ExportSession::Plan {
    int width = 1920, height = 1080, frames = 0, framesPerSecond = 30;
    double start = 0, origin = 0;
    int next = 0;
    std::map<std::string, std::unique_ptr<ClipFrameReader>> readers;
    // The layers' pictures kept scaled from frame to frame.
    ui::FrameSequence sequence;
    // The clip's last picture, as an image, and whether it is all black.
    std::shared_ptr<const VideoFrame> picture;
    ui::ImageRef pictureImage;
    bool pictureBlack = false;
};

ExportSession::ExportSession(std::shared_ptr<MutableComposition> composition, std::string presetName)
    : composition_(std::move(composition)), preset_(std::move(presetName))
{
}

ExportSession::~ExportSession() = default;

ExportStatus ExportSession::status() const
{
    std::lock_guard lock(mutex_);
    return status_;
}

std::optional<foundation::Error> ExportSession::error() const
{
    std::lock_guard lock(mutex_);
    return error_;
}

void ExportSession::cancelExport()
{
    cancelled_ = true;
    if (channel_) channel_->close();
}

void ExportSession::exportAsynchronously(std::function<void()> completion)
{
    completion_ = std::move(completion);
    auto plan = std::make_shared<Plan>();
    if (outputFileType != kFileTypeMPEG4 || outputURL.empty())
        return finish(mediaError(kMediaErrorUnknown, "The operation could not be completed",
                                 "the export writes MPEG-4 files to a path"));
    if (videoComposition) {
        plan->width = videoComposition->renderSize.width;
        plan->height = videoComposition->renderSize.height;
        if (videoComposition->frameDuration.isNumeric() && videoComposition->frameDuration.seconds() > 0)
            plan->framesPerSecond = static_cast<int>(std::lround(1.0 / videoComposition->frameDuration.seconds()));
    } else if (preset_ != kExportPreset1920x1080 && composition_->naturalSize.width > 0) {
        plan->width = composition_->naturalSize.width;
        plan->height = composition_->naturalSize.height;
    }
    const TimeRange range = timeRange.value_or(TimeRange{0, composition_->duration()});
    plan->start = range.start;
    plan->frames = static_cast<int>(std::lround(range.duration * plan->framesPerSecond));
    plan->origin = animationTimeOrigin;
    if (plan->frames <= 0) return finish(mediaError(kMediaErrorUnknown, "The operation could not be completed", "nothing to export"));
    {
        std::lock_guard lock(mutex_);
        status_ = ExportStatus::Exporting;
    }
    channel_ = std::make_shared<FrameChannel>();
    MovieSpec spec;
    spec.format = "mp4";
    spec.width = plan->width;
    spec.height = plan->height;
    spec.seconds = double(plan->frames) / plan->framesPerSecond;
    spec.framesPerSecond = plan->framesPerSecond;
    spec.keyframeSeconds = 2;
    spec.audio = false;
    spec.preset = "superfast";
    // Under load one thread costs less CPU time than two, and weighing P
    // frames finds nothing in these movies (the same bytes without it).
    spec.encoderThreads = 1;
    spec.weightedPrediction = false;
    spec.clearsFrames = true;
    const fs::path target = pathOf(outputURL);
    spec.path = temporaryNameBeside(target);
    // The worker holds the session until the completion has run.
    std::thread([self = shared_from_this(), spec, target, channel = channel_] {
        std::optional<foundation::Error> failure;
        Surface current;
        try {
            writeMovie(spec, [&](int) -> cairo_surface_t* {
                if (current) channel->recycle(std::move(current));
                current = channel->pop();
                if (!current) throw std::runtime_error("the export was cancelled");
                return current.get();
            });
            std::error_code moved;
            fs::rename(spec.path, target, moved);
            if (moved) failure = mediaError(kMediaErrorUnknown, "Cannot Save", moved.message());
        } catch (const std::exception& e) {
            failure = mediaError(kMediaErrorUnknown, "The operation could not be completed", e.what());
        }
        if (failure) {
            std::error_code ignored;
            fs::remove(spec.path, ignored);
        }
        channel->close();
        self->finish(std::move(failure));
    }).detach();
    foundation::MainQueue::async([self = shared_from_this(), plan] { self->produceNextFrame(plan); });
}

void ExportSession::produceNextFrame(std::shared_ptr<Plan> plan)
{
    if (cancelled_ || plan->next >= plan->frames || status() != ExportStatus::Exporting) return;
    if (channel_->full()) {
        foundation::MainQueue::after(0.002, [self = shared_from_this(), plan] { self->produceNextFrame(plan); });
        return;
    }
    const double movieTime = double(plan->next) / plan->framesPerSecond;
    // A new surface is transparent black: what is drawn over it has the colours
    // it would have over opaque black, and the encoder reads only the colours.
    Surface surface = channel_->blankFrame(plan->width, plan->height);
    cairo_t* cr = cairo_create(surface.get());
    std::shared_ptr<const VideoFrame> picture;
    if (const auto* segment = composition_->segmentAt(plan->start + movieTime)) {
        auto& reader = plan->readers[segment->sourceURL];
        if (!reader) {
            reader = std::make_unique<ClipFrameReader>();
            if (reader->open(segment->sourceURL)) reader.reset();
        }
        if (reader) picture = reader->frameAt(segment->source.start + plan->start + movieTime - segment->at);
    }
    if (videoComposition && videoComposition->parentLayer) {
        if (videoComposition->videoLayer && picture) {
            if (picture != plan->picture) {
                plan->picture = picture;
                plan->pictureImage = imageOf(picture);
                plan->pictureBlack = allBlack(*picture);
            }
            const bool unseen = plan->pictureBlack && drawnFirstOverNothing(*videoComposition);
            videoComposition->videoLayer->setContents(unseen ? nullptr : plan->pictureImage);
        }
        const auto bounds = videoComposition->parentLayer->bounds();
        if (bounds.size.width > 0 && bounds.size.height > 0)
            cairo_scale(cr, plan->width / bounds.size.width, plan->height / bounds.size.height);
        ui::Renderer::drawFrame(*videoComposition->parentLayer, cr, plan->origin + movieTime, plan->sequence);
    } else if (const auto image = picture ? imageOf(picture) : nullptr) {
        cairo_scale(cr, double(plan->width) / picture->width, double(plan->height) / picture->height);
        cairo_set_source_surface(cr, image->surface(), 0, 0);
        cairo_paint(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface.get());
    channel_->push(std::move(surface));
    ++plan->next;
    foundation::MainQueue::async([self = shared_from_this(), plan] { self->produceNextFrame(plan); });
}

void ExportSession::finish(std::optional<foundation::Error> error)
{
    std::function<void()> completion;
    {
        std::lock_guard lock(mutex_);
        status_ = cancelled_ ? ExportStatus::Cancelled : error ? ExportStatus::Failed : ExportStatus::Completed;
        error_ = std::move(error);
        completion = std::move(completion_);
        completion_ = nullptr;
    }
    if (completion) completion();
}

}  // namespace media
