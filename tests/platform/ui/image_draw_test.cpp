#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>

#include <string>
#include <vector>

#include "platform/ui/image.h"

namespace {

// A 4 × 3 pixel picture whose every pixel has its own colour.
ui::ImageRef numberedPicture(double scale)
{
    return ui::Image::draw({4 / scale, 3 / scale}, scale, [](cairo_t* cr) {
        cairo_identity_matrix(cr);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x) {
                cairo_set_source_rgb(cr, x / 3.0, y / 2.0, 0.5);
                cairo_rectangle(cr, x, y, 1, 1);
                cairo_fill(cr);
            }
    });
}

bool sameColour(const ui::Color& a, const ui::Color& b)
{
    return std::abs(a.red - b.red) < 1e-9 && std::abs(a.green - b.green) < 1e-9 && std::abs(a.blue - b.blue) < 1e-9 &&
           std::abs(a.alpha - b.alpha) < 1e-9;
}

// A picture drawn one of its pixels on one pixel of the target, whatever
// mixture of context transform, image scale and rectangle gets it there,
// lands exactly at its place: every pixel its own, nothing around it.
TEST(ImageDrawTest, APictureDrawnPixelForPixelLandsExactlyInItsRectangle)
{
    struct Case {
        std::string name;
        double imageScale;
        double contextScale;
        double translateX, translateY;
        ui::Rect rect;
        int pixelX, pixelY;  // where the picture's first pixel lands
    };
    const std::vector<Case> cases{
        {"at a whole offset", 1, 1, 0, 0, ui::Rect::make(3, 5, 4, 3), 3, 5},
        {"through a translated context", 1, 1, 2, 1, ui::Rect::make(3, 5, 4, 3), 5, 6},
        {"a scale 2 picture on a scale 2 context", 2, 2, 0, 0, ui::Rect::make(1.5, 2, 2, 1.5), 3, 4},
        {"a scale 1 picture halved into a scale 2 context", 1, 2, 0, 0, ui::Rect::make(2, 1, 2, 1.5), 4, 2},
    };
    for (const Case& c : cases) {
        const auto picture = numberedPicture(c.imageScale);
        const auto target = ui::Image::draw({16, 12}, 1, [&](cairo_t* cr) {
            cairo_identity_matrix(cr);
            cairo_translate(cr, c.translateX, c.translateY);
            cairo_scale(cr, c.contextScale, c.contextScale);
            picture->drawInRect(cr, c.rect);
        });
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 16; ++x) {
                const int px = x - c.pixelX, py = y - c.pixelY;
                const bool inside = px >= 0 && px < 4 && py >= 0 && py < 3;
                const ui::Color expected = inside ? picture->pixel(px, py) : ui::Color::rgba(0, 0, 0, 0);
                EXPECT_TRUE(sameColour(target->pixel(x, y), expected)) << c.name << " at " << x << ", " << y;
            }
    }
}

// Off the pixel grid or scaled, the picture is sampled between its pixels
// and still covers exactly its rectangle.
TEST(ImageDrawTest, APictureOffTheGridIsSampledInsideItsRectangle)
{
    const auto picture = numberedPicture(1);
    const auto target = ui::Image::draw({16, 12}, 1, [&](cairo_t* cr) {
        cairo_identity_matrix(cr);
        picture->drawInRect(cr, ui::Rect::make(2, 2, 8, 6));
    });
    EXPECT_EQ(target->pixel(1, 1).alpha, 0);
    EXPECT_EQ(target->pixel(10, 8).alpha, 0);
    EXPECT_DOUBLE_EQ(target->pixel(2, 2).alpha, 1);
    EXPECT_DOUBLE_EQ(target->pixel(9, 7).alpha, 1);
    // Between the first two columns of the picture: a blend of both.
    const double red = target->pixel(3, 2).red;
    EXPECT_GT(red, 0);
    EXPECT_LT(red, 1 / 3.0);
}

}  // namespace
