/*
 * Describes the two full-screen notices, each a picture whose callback passes its wording and
 * pictogram to drawNotice.
 */
#include "tools/artwork/loading_drawings.h"
#include "tools/artwork/loading_layout.h"
#include "tools/artwork/picture_groups.h"

namespace artwork {

std::vector<Picture> noticePictures()
{
    return {
        {"splash_internet", kScreenWidth, kScreenHeight,
         [](cairo_t* cr) {
             // The frame repeats the picture's own size, so the two must change together for the
             // ground's gradient and the centring to fit; a top of 0 leaves the layout unshifted.
             drawNotice(cr, "NO CONNECTION",
                        "We can't reach the Orvandelyte Channel right now. Check your Wi-Fi or mobile data: "
                        "the line-up loads as soon as you are back online.",
                        noConnectionPictogram, {kScreenWidth, kScreenHeight, 0});
         }},
        {"splash_update", kScreenWidth, kScreenHeight,
         [](cairo_t* cr) {
             drawNotice(cr, "TIME TO UPDATE",
                        "This version of the Orvandelyte Channel app is no longer supported. Get the latest "
                        "version to keep watching your favourite shows.",
                        updatePictogram, {kScreenWidth, kScreenHeight, 0});
         }},
    };
}

}  // namespace artwork
