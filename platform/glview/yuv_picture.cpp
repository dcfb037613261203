#include "platform/glview/yuv_picture.h"

namespace glview {

YuvToRgb yuvToRgb(YuvMatrix matrix, bool fullRange)
{
    const double kr = matrix == YuvMatrix::bt709 ? 0.2126 : 0.299;
    const double kb = matrix == YuvMatrix::bt709 ? 0.0722 : 0.114;
    const double kg = 1 - kr - kb;
    // Studio range: luma 16–235 and chroma 16–240 of 255 span the whole scale.
    const double luma = fullRange ? 1 : 255.0 / 219;
    const double chroma = fullRange ? 1 : 255.0 / 224;
    const double rv = 2 * (1 - kr) * chroma;
    const double gu = -2 * kb * (1 - kb) / kg * chroma;
    const double gv = -2 * kr * (1 - kr) / kg * chroma;
    const double bu = 2 * (1 - kb) * chroma;
    YuvToRgb result;
    // Columns: what Y, U and V each add to R, G and B.
    result.matrix = {float(luma), float(luma), float(luma), 0, float(gu), float(bu), float(rv), float(gv), 0};
    result.offset = {fullRange ? 0.0f : 16.0f / 255, 128.0f / 255, 128.0f / 255};
    return result;
}

}  // namespace glview
