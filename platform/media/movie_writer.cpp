/*
 * Encodes painted frames and a generated sine tone, and writes them through libavformat.
 * Constructing the Muxer opens the encoders with their streams, then the file, and writes the
 * header; run() feeds both encoders by presentation time, drains them and writes the trailer.
 * Packets of both kinds leave through send(). The streams must exist before the header is written,
 * and the header may change their time bases, which is why send() rescales.
 */
#include "platform/media/movie_writer.h"

#include "platform/media/yuv420_conversion.h"

#include <cmath>
#include <memory>
#include <stdexcept>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}


namespace media {

namespace {

// libav calls report failure as a negative number; zero and positive results pass.
void check(int result, const std::string& what)
{
    if (result >= 0) return;
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(result, text, sizeof text);
    throw std::runtime_error(what + ": " + text);
}

// The libav free functions take the address of a pointer so they can null it; here that is only
// the deleter's own copy.
struct CodecContextFree {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameFree {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFree {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
using CodecContext = std::unique_ptr<AVCodecContext, CodecContextFree>;
struct FormatFree {
    void operator()(AVFormatContext* f) const
    {
        // Muxers flagged AVFMT_NOFILE, such as hls, open their files themselves, so there is none
        // to close here. A null pb, left when set-up threw before avio_open(), is accepted.
        if (!(f->oformat->flags & AVFMT_NOFILE)) avio_closep(&f->pb);
        avformat_free_context(f);
    }
};
using Frame = std::unique_ptr<AVFrame, FrameFree>;

class Muxer {
public:
    explicit Muxer(const MovieSpec& spec) : spec_(spec)
    {
        AVFormatContext* made = nullptr;
        check(avformat_alloc_output_context2(&made, nullptr, spec.format.c_str(), spec.path.c_str()),
              "cannot make a " + spec.format + " muxer");
        // Owned from here on, also when the rest of the set-up throws.
        owner_.reset(made);
        format_ = made;
        // Leaves out data that depends on the time or the library build, so equal input gives
        // equal bytes.
        format_->flags |= AVFMT_FLAG_BITEXACT;
        if (spec.video) openVideo();
        if (spec.audio) openAudio();
        if (!(format_->oformat->flags & AVFMT_NOFILE))
            check(avio_open(&format_->pb, spec.path.c_str(), AVIO_FLAG_WRITE), "cannot write " + spec.path);
        AVDictionary* options = nullptr;
        for (const auto& [key, value] : spec.muxerOptions) av_dict_set(&options, key.c_str(), value.c_str(), 0);
        const int result = avformat_write_header(format_, &options);
        // avformat_write_header() leaves the options it did not use in the dictionary. They are
        // freed before check() can throw.
        av_dict_free(&options);
        check(result, "cannot start " + spec.path);
    }

    Muxer(const Muxer&) = delete;
    Muxer& operator=(const Muxer&) = delete;

    void run(const FrameSource& frames)
    {
        const int frameCount = static_cast<int>(std::lround(spec_.seconds * spec_.framesPerSecond));
        const std::int64_t sampleCount = std::llround(spec_.seconds * kMovieAudioSampleRate);
        int frame = 0;
        std::int64_t sample = 0;
        // Feed the two encoders in presentation order so the muxer interleaves evenly.
        while ((spec_.video && frame < frameCount) || (spec_.audio && sample < sampleCount)) {
            // A stream that is absent or finished counts as infinitely late, so the other one is
            // served. At 30 fps with audio frames of 1024 samples the order starts video 0, audio
            // at 0 and 0.021 s, then video 1 at 0.033 s. Ties go to video.
            const double videoTime = spec_.video && frame < frameCount ? double(frame) / spec_.framesPerSecond : INFINITY;
            const double audioTime = spec_.audio && sample < sampleCount ? double(sample) / kMovieAudioSampleRate : INFINITY;
            if (videoTime <= audioTime) {
                encodeVideo(frames(frame), frame);
                ++frame;
            } else {
                sample += encodeAudio(sample, sampleCount);
            }
        }
        // A null frame tells the encoder that no more input comes, so it hands out the packets it
        // held back. This has to precede the trailer.
        if (video_) send(video_.get(), videoStream_, nullptr);
        if (audio_) send(audio_.get(), audioStream_, nullptr);
        check(av_write_trailer(format_), "cannot finish " + spec_.path);
    }

private:
    // Opens the encoder and adds its stream to the muxer.
    AVStream* openStream(AVCodecContext* c, const AVCodec* codec, const std::string& name)
    {
        // Such formats keep the codec's parameter sets in the file header. The flag must be set
        // before the encoder opens, and the parameters are copied only afterwards, when the
        // encoder has filled them in.
        if (format_->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        check(avcodec_open2(c, codec, nullptr), "cannot open the " + name + " encoder");
        AVStream* stream = avformat_new_stream(format_, nullptr);
        stream->time_base = c->time_base;
        check(avcodec_parameters_from_context(stream->codecpar, c), name + " parameters");
        return stream;
    }

    void openVideo()
    {
        const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
        if (!codec) throw std::runtime_error("libavcodec has no libx264 encoder");
        video_.reset(avcodec_alloc_context3(codec));
        auto* c = video_.get();
        c->width = spec_.width;
        c->height = spec_.height;
        c->pix_fmt = AV_PIX_FMT_YUV420P;
        // One tick is one frame, so a picture's pts is simply its index.
        c->time_base = {1, spec_.framesPerSecond};
        c->framerate = {spec_.framesPerSecond, 1};
        // Key frames come at a fixed distance: 2 s at 30 fps gives 60 pictures. Scene-cut
        // detection is turned off in x264-params below so that it adds none in between.
        c->gop_size = static_cast<int>(spec_.keyframeSeconds * spec_.framesPerSecond);
        c->keyint_min = c->gop_size;
        c->max_b_frames = 0;
        c->thread_count = spec_.encoderThreads;
        c->flags |= AV_CODEC_FLAG_BITEXACT;
        // These private options have to be set before openStream() opens the encoder.
        av_opt_set(c->priv_data, "preset", spec_.preset.c_str(), 0);
        av_opt_set(c->priv_data, "x264-params", spec_.weightedPrediction ? "scenecut=0:open-gop=0" : "scenecut=0:open-gop=0:weightp=0", 0);
        av_opt_set(c->priv_data, "crf", "26", 0);
        videoStream_ = openStream(c, codec, "H.264");
        videoFrame_.reset(av_frame_alloc());
        videoFrame_->format = c->pix_fmt;
        videoFrame_->width = c->width;
        videoFrame_->height = c->height;
        check(av_frame_get_buffer(videoFrame_.get(), 0), "video frame");
    }

    void openAudio()
    {
        const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
        if (!codec) throw std::runtime_error("libavcodec has no AAC encoder");
        audio_.reset(avcodec_alloc_context3(codec));
        auto* c = audio_.get();
        c->sample_fmt = AV_SAMPLE_FMT_FLTP;
        c->sample_rate = kMovieAudioSampleRate;
        c->bit_rate = 96000;
        c->time_base = {1, kMovieAudioSampleRate};
        c->flags |= AV_CODEC_FLAG_BITEXACT;
        av_channel_layout_default(&c->ch_layout, 2);
        audioStream_ = openStream(c, codec, "AAC");
        audioFrame_.reset(av_frame_alloc());
        audioFrame_->format = c->sample_fmt;
        // The encoder sets frame_size when it opens, so the audio frame can be sized only after
        // openStream().
        audioFrame_->nb_samples = c->frame_size;
        check(av_channel_layout_copy(&audioFrame_->ch_layout, &c->ch_layout), "audio layout");
        audioFrame_->sample_rate = c->sample_rate;
        check(av_frame_get_buffer(audioFrame_.get(), 0), "audio frame");
    }

    void encodeVideo(cairo_surface_t* surface, int index)
    {
        // The encoder may still hold a reference to the last picture's buffer; this gives the
        // frame a buffer of its own in that case, so the earlier picture is not overwritten.
        check(av_frame_make_writable(videoFrame_.get()), "video frame");
        // Cairo must finish pending drawing before the pixels are read directly, and must be told
        // below when they were changed behind its back.
        cairo_surface_flush(surface);
        if (spec_.clearsFrames) {
            convertArgbToYuv420ThenClear(cairo_image_surface_get_data(surface), cairo_image_surface_get_stride(surface),
                                         spec_.width, spec_.height, videoFrame_->data, videoFrame_->linesize);
            cairo_surface_mark_dirty(surface);
        } else {
            convertArgbToYuv420(cairo_image_surface_get_data(surface), cairo_image_surface_get_stride(surface),
                                spec_.width, spec_.height, videoFrame_->data, videoFrame_->linesize);
        }
        videoFrame_->pts = index;
        send(video_.get(), videoStream_, videoFrame_.get());
    }

    // Encodes the next frame of tone; answers the samples it holds.
    int encodeAudio(std::int64_t first, std::int64_t total)
    {
        check(av_frame_make_writable(audioFrame_.get()), "audio frame");
        // The count is always a whole encoder frame, even past the end, where silence fills it.
        // One second with frames of 1024 samples takes 47 frames: the last holds 896 samples of
        // tone and 128 of silence.
        const int count = audioFrame_->nb_samples;
        for (int channel = 0; channel < audio_->ch_layout.nb_channels; ++channel) {
            auto* out = reinterpret_cast<float*>(audioFrame_->data[channel]);
            for (int i = 0; i < count; ++i) {
                // The phase follows from the absolute sample number, so the tone runs on without a
                // click between frames.
                const std::int64_t n = first + i;
                out[i] = n < total ? static_cast<float>(0.2 * std::sin(2 * M_PI * spec_.toneHertz * double(n) / kMovieAudioSampleRate))
                                   : 0.0f;
            }
        }
        audioFrame_->pts = first;
        send(audio_.get(), audioStream_, audioFrame_.get());
        return count;
    }

    // Takes out every packet that is ready before returning, so the encoder has room for the next
    // frame. EAGAIN means it wants more input, AVERROR_EOF that it is drained.
    void send(AVCodecContext* codec, AVStream* stream, AVFrame* frame)
    {
        check(avcodec_send_frame(codec, frame), "encoder refused a frame");
        std::unique_ptr<AVPacket, PacketFree> packet(av_packet_alloc());
        while (true) {
            const int result = avcodec_receive_packet(codec, packet.get());
            if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return;
            check(result, "encoding failed");
            // Every picture lasts one frame, the last one too, so the movie lasts its whole length.
            if (codec->codec_type == AVMEDIA_TYPE_VIDEO && packet->duration == 0) packet->duration = 1;
            // From encoder ticks to the stream's: with a stream time base of 1/90000, frame 1 at
            // 30 fps becomes 3000.
            av_packet_rescale_ts(packet.get(), codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            // The muxer takes over the packet's data and leaves the packet blank, ready for the
            // next round.
            check(av_interleaved_write_frame(format_, packet.get()), "cannot write " + spec_.path);
        }
    }

    // Only a reference: the spec must outlive the Muxer, as it does within writeMovie().
    const MovieSpec& spec_;
    std::unique_ptr<AVFormatContext, FormatFree> owner_;
    AVFormatContext* format_ = nullptr;
    CodecContext video_, audio_;
    // Both streams belong to the format context and are freed with it.
    AVStream* videoStream_ = nullptr;
    AVStream* audioStream_ = nullptr;
    Frame videoFrame_, audioFrame_;
};

}  // namespace

void writeMovie(const MovieSpec& spec, const FrameSource& frames)
{
    Muxer muxer(spec);
    muxer.run(frames);
}

}  // namespace media
