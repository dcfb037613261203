/*
 * Decodes a movie's video forwards and keeps up to two converted frames, the one shown and the one
 * after it, so that frameAt can tell when the shown one is out of date. open() has to succeed
 * first; then frameAt pulls frames through readNext until the next lies after the requested time.
 * An earlier time seeks back to the start and resets the decoder. All of this lives in State
 * without a lock, so calls on one reader must not overlap.
 */
#include "platform/media/clip_frame_reader.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <cstring>

#include "platform/media/ffmpeg_input.h"
#include "platform/media/media_error.h"
#include "platform/media/picture_conversion.h"

namespace media {

namespace {

// Whether two decoded pictures hold the same pixels.
bool samePicture(const AVFrame& a, const AVFrame& b)
{
    if (a.format != b.format || a.width != b.width || a.height != b.height || !a.data[0] || !b.data[0]) return false;
    const auto* layout = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(a.format));
    // In these formats a plane is not plain rows of pixels in memory. Answering false is the
    // cautious result: it costs a conversion, not a wrong picture.
    if (!layout || (layout->flags & (AV_PIX_FMT_FLAG_PAL | AV_PIX_FMT_FLAG_HWACCEL | AV_PIX_FMT_FLAG_BITSTREAM))) return false;
    for (int plane = 0; plane < 4 && a.data[plane]; ++plane) {
        const int bytes = av_image_get_linesize(static_cast<AVPixelFormat>(a.format), a.width, plane);
        // Subsampled chroma rows round up: 5 rows halved give 3. Just the visible bytes of a row
        // are compared, since padding and stride may differ.
        const int rows = plane == 1 || plane == 2 ? AV_CEIL_RSHIFT(a.height, layout->log2_chroma_h) : a.height;
        if (bytes <= 0 || !b.data[plane]) return false;
        for (int y = 0; y < rows; ++y)
            if (std::memcmp(a.data[plane] + std::ptrdiff_t(y) * a.linesize[plane], b.data[plane] + std::ptrdiff_t(y) * b.linesize[plane], bytes))
                return false;
    }
    return true;
}

}  // namespace

struct ClipFrameReader::State {
    std::string url;
    FfmpegInput input;
    AVStream* stream = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scaler = nullptr;
    // The current frame, the next and the one its caller may still hold.
    const std::shared_ptr<VideoFramePool> framePool = VideoFramePool::make(3);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    // The decoded picture that `next` (or, once taken, `current`) was converted from.
    AVFrame* converted = av_frame_alloc();
    std::shared_ptr<const VideoFrame> current, next;
    bool ended = false;
    bool draining = false;
    double start = 0;

    ~State()
    {
        av_frame_free(&converted);
        av_frame_free(&frame);
        av_packet_free(&packet);
        sws_freeContext(scaler);
        avcodec_free_context(&codec);
    }
};

ClipFrameReader::ClipFrameReader() : state_(std::make_unique<State>()) {}
ClipFrameReader::~ClipFrameReader() = default;

std::optional<foundation::Error> ClipFrameReader::open(const std::string& url)
{
    state_->url = url;
    if (auto error = state_->input.open(url, nullptr)) return error;
    AVFormatContext* format = state_->input.format();
    const int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index < 0) return mediaError(kMediaErrorFileFormatNotRecognized, "Cannot Open", "No picture in " + url);
    state_->stream = format->streams[index];
    const AVCodec* decoder = avcodec_find_decoder(state_->stream->codecpar->codec_id);
    state_->codec = avcodec_alloc_context3(decoder);
    // One decoding thread, as the player's items have: libavcodec's frame
    // threads would hand pictures over outside what the sanitizers can follow.
    if (state_->codec) state_->codec->thread_count = 1;
    if (!decoder || avcodec_parameters_to_context(state_->codec, state_->stream->codecpar) < 0 ||
        avcodec_open2(state_->codec, decoder, nullptr) < 0)
        return mediaError(kMediaErrorDecodeFailed, "Cannot Decode", "No decoder for " + url);
    // Times are counted from the stream's start: with a start of 126000 at 1/90000 s, which is 1.4
    // s, a picture at 1.44 s gets time 0.04.
    if (state_->stream->start_time != AV_NOPTS_VALUE)
        state_->start = state_->stream->start_time * av_q2d(state_->stream->time_base);
    return std::nullopt;
}

double ClipFrameReader::duration() const
{
    if (!state_->stream) return 0;
    if (state_->stream->duration != AV_NOPTS_VALUE) return state_->stream->duration * av_q2d(state_->stream->time_base);
    const auto* format = state_->input.format();
    // The container counts in microseconds: 2500000 is 2.5 s.
    return format->duration == AV_NOPTS_VALUE ? 0 : format->duration / double(AV_TIME_BASE);
}

bool ClipFrameReader::readNext()
{
    auto& s = *state_;
    while (!s.ended) {
        // The decoder is asked for a picture before it gets another packet, as one packet may
        // release several pictures or none.
        if (avcodec_receive_frame(s.codec, s.frame) >= 0) {
            // A picture the same as the one before (a still clip) is not
            // converted again: the one before lasts on.
            if (s.current && samePicture(*s.frame, *s.converted)) {
                av_frame_unref(s.frame);
                continue;
            }
            s.next = convertPicture(*s.frame, s.scaler, *s.framePool, s.frame->best_effort_timestamp * av_q2d(s.stream->time_base) - s.start);
            // av_frame_move_ref needs an empty target; without the unref the old picture's buffers
            // would leak.
            av_frame_unref(s.converted);
            av_frame_move_ref(s.converted, s.frame);
            return true;
        }
        const int result = av_read_frame(s.input.format(), s.packet);
        if (result < 0) {
            // The end of the file: drain the decoder's last pictures, then stop.
            if (!s.draining) {
                avcodec_send_packet(s.codec, nullptr);
                s.draining = true;
                continue;
            }
            // The second failed read comes after the decoder has been emptied. The flag keeps
            // later calls from reading again until frameAt rewinds.
            s.ended = true;
            return false;
        }
        if (s.packet->stream_index == s.stream->index) avcodec_send_packet(s.codec, s.packet);
        av_packet_unref(s.packet);
    }
    return false;
}

std::shared_ptr<const VideoFrame> ClipFrameReader::frameAt(double seconds)
{
    auto& s = *state_;
    if (!s.stream) return nullptr;
    if (s.current && seconds < s.current->time) {
        av_seek_frame(s.input.format(), s.stream->index, s.stream->start_time == AV_NOPTS_VALUE ? 0 : s.stream->start_time,
                      AVSEEK_FLAG_BACKWARD);
        // Besides dropping old pictures, the flush lets a drained decoder take packets again.
        avcodec_flush_buffers(s.codec);
        av_frame_unref(s.converted);
        s.current.reset();
        s.next.reset();
        s.ended = false;
        s.draining = false;
    }
    while (true) {
        if (!s.next && !readNext()) break;
        // Without a current frame the next is taken whatever its time, so a request before the
        // first picture gets that one. With pictures at 0, 0.04 and 0.08, asking for 0.05 stops
        // with 0.04 current and 0.08 kept as next; the small margin absorbs rounding.
        if (s.current && s.next->time > seconds + 1e-6) break;
        s.current = std::move(s.next);
        s.next.reset();
    }
    return s.current;
}

}  // namespace media
