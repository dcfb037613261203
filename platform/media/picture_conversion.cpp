#include "platform/media/picture_conversion.h"

#include "platform/media/yuv420_to_argb.h"

extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

namespace media {

namespace {

// Every row of each plane, read whole up to its linesize, lies in the plane's buffer.
bool rowsLieInBuffers(const AVFrame& picture, const glview::YuvPicture& planes)
{
    for (int i = 0; i < 3; ++i) {
        // The function only reads the frame (later FFmpeg declares its parameter const).
        const AVBufferRef* buffer = av_frame_get_plane_buffer(const_cast<AVFrame*>(&picture), i);
        if (!buffer || planes.linesizes[i] < planes.planeWidth(i)) return false;
        const std::uint8_t* end = planes.planes[i] + static_cast<std::size_t>(planes.linesizes[i]) * planes.planeHeight(i);
        if (planes.planes[i] < buffer->data || end > buffer->data + buffer->size) return false;
    }
    return true;
}

bool isYuv420(const AVFrame& picture)
{
    return picture.format == AV_PIX_FMT_YUV420P || picture.format == AV_PIX_FMT_YUVJ420P;
}

struct PictureColour {
    glview::YuvMatrix matrix = glview::YuvMatrix::bt601;
    bool fullRange = false;
};

PictureColour colourOf(const AVFrame& picture)
{
    // Untagged pictures are BT.601, in the studio range unless their format says otherwise, as libswscale takes them.
    return {picture.colorspace == AVCOL_SPC_BT709 ? glview::YuvMatrix::bt709 : glview::YuvMatrix::bt601,
            picture.format == AV_PIX_FMT_YUVJ420P || picture.color_range == AVCOL_RANGE_JPEG};
}

// A 4:2:0 picture's planes as they are, with the matrix and range it is tagged with.
glview::YuvPicture planesOf(const AVFrame& picture)
{
    glview::YuvPicture planes;
    planes.width = picture.width;
    planes.height = picture.height;
    for (int i = 0; i < 3; ++i) {
        planes.planes[i] = picture.data[i];
        planes.linesizes[i] = picture.linesize[i];
    }
    const PictureColour colour = colourOf(picture);
    planes.matrix = colour.matrix;
    planes.fullRange = colour.fullRange;
    // Untagged 4:2:0 video is sited left (MPEG-2, H.264 and HEVC's default); JPEG's planes are centred.
    const AVChromaLocation siting = picture.chroma_location;
    planes.chromaSitedLeft = siting == AVCHROMA_LOC_LEFT || siting == AVCHROMA_LOC_TOPLEFT ||
                             siting == AVCHROMA_LOC_BOTTOMLEFT ||
                             (siting == AVCHROMA_LOC_UNSPECIFIED && picture.format == AV_PIX_FMT_YUV420P);
    return planes;
}

// Pictures of other formats (4:2:2, 4:4:4, more than 8 bits) go through libswscale.
void convertThroughScaler(const AVFrame& picture, SwsContext*& scaler, std::uint8_t* argb, int stride)
{
    // AV_PIX_FMT_RGB32 is 0xAARRGGBB in the machine's byte order: cairo's ARGB32.
    scaler = sws_getCachedContext(scaler, picture.width, picture.height, static_cast<AVPixelFormat>(picture.format),
                                  picture.width, picture.height, AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!scaler) return;
    // A tagged matrix or range that libswscale's defaults do not match is set on the scaler.
    const PictureColour colour = colourOf(picture);
    if (colour.matrix != glview::YuvMatrix::bt601 || colour.fullRange) {
        int *inverse = nullptr, *table = nullptr;
        int sourceRange = 0, destinationRange = 0, brightness = 0, contrast = 0, saturation = 0;
        if (sws_getColorspaceDetails(scaler, &inverse, &sourceRange, &table, &destinationRange, &brightness, &contrast,
                                     &saturation) >= 0)
            sws_setColorspaceDetails(scaler,
                                     sws_getCoefficients(colour.matrix == glview::YuvMatrix::bt709 ? SWS_CS_ITU709 : SWS_CS_ITU601),
                                     colour.fullRange, table, destinationRange, brightness, contrast, saturation);
    }
    std::uint8_t* planes[] = {argb};
    const int strides[] = {stride};
    sws_scale(scaler, picture.data, picture.linesize, 0, picture.height, planes, strides);
}

}  // namespace

std::shared_ptr<VideoFrame> convertPicture(const AVFrame& picture, SwsContext*& scaler, VideoFramePool& pool, double time)
{
    auto frame = pool.frame(picture.width, picture.height, time);
    if (isYuv420(picture)) convertYuv420ToArgb(planesOf(picture), frame->pixels.get(), frame->stride);
    else convertThroughScaler(picture, scaler, frame->pixels.get(), frame->stride);
    return frame;
}

std::shared_ptr<VideoFrame> planarPicture(const AVFrame& picture, const std::shared_ptr<VideoFramePool>& pool,
                                          double time)
{
    if (!isYuv420(picture)) return nullptr;
    const glview::YuvPicture planes = planesOf(picture);
    if (!rowsLieInBuffers(picture, planes)) return nullptr;
    std::shared_ptr<AVFrame> held(av_frame_clone(&picture), [](AVFrame* f) { av_frame_free(&f); });
    if (!held) return nullptr;
    auto frame = pool->emptyFrame(picture.width, picture.height, time);
    frame->planes = planes;
    frame->planeOwner = held;
    frame->convertPlanes = [planes, held](std::uint8_t* argb, int stride) {
        convertYuv420ToArgb(planes, argb, stride);
    };
    frame->toArgb = [weakPool = std::weak_ptr<VideoFramePool>(pool)](VideoFrame& self) {
        // The pool may be gone with its item; the frame then converts into storage of its own.
        auto living = weakPool.lock();
        auto own = living ? living : VideoFramePool::make(0);
        auto pixels = own->storage(self.width, self.height);
        self.convertPlanes(pixels.get(), self.stride);
        self.pixels = std::move(pixels);
    };
    return frame;
}

}  // namespace media
