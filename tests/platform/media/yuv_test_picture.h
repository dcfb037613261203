#pragma once

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

#include <cstdint>
#include <cstring>
#include <memory>

namespace mediatest {

struct FrameFree {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
using Frame = std::unique_ptr<AVFrame, FrameFree>;

// A picture whose rows are padded to 64 bytes, each sample made by
// `sample(plane, x, y)`; the padding past each row is 255 in Y and 0 in U
// and V, which shows as a bright green or magenta edge if it is drawn.
template <typename Sample>
Frame makePicture(int width, int height, AVPixelFormat format, Sample sample)
{
    Frame picture(av_frame_alloc());
    picture->format = format;
    picture->width = width;
    picture->height = height;
    EXPECT_EQ(av_frame_get_buffer(picture.get(), 64), 0);
    for (int plane = 0; plane < 3; ++plane) {
        const int w = plane == 0 ? width : (width + 1) / 2, h = plane == 0 ? height : (height + 1) / 2;
        EXPECT_GT(picture->linesize[plane], w) << "the rows are longer than the picture";
        for (int y = 0; y < h; ++y) {
            std::uint8_t* row = picture->data[plane] + y * picture->linesize[plane];
            std::memset(row, plane == 0 ? 255 : 0, std::size_t(picture->linesize[plane]));
            for (int x = 0; x < w; ++x) row[x] = std::uint8_t(sample(plane, x, y));
        }
    }
    return picture;
}

}  // namespace mediatest
