#include "platform/media/picture_conversion.h"

extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

namespace media {

std::shared_ptr<VideoFrame> convertPicture(const AVFrame& picture, SwsContext*& scaler, VideoFramePool& pool, double time)
{
    auto frame = pool.frame(picture.width, picture.height, time);
    // AV_PIX_FMT_RGB32 is 0xAARRGGBB in the machine's byte order: cairo's ARGB32.
    scaler = sws_getCachedContext(scaler, picture.width, picture.height, static_cast<AVPixelFormat>(picture.format),
                                  picture.width, picture.height, AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr);
    std::uint8_t* planes[] = {frame->pixels.get()};
    const int strides[] = {frame->stride};
    sws_scale(scaler, picture.data, picture.linesize, 0, picture.height, planes, strides);
    return frame;
}

}  // namespace media
