/*
 * Each case builds a fresh button with an image and a title, sets its alignment and left title
 * inset, and calls `layoutSubviews` by hand, so no window is needed before the frames are
 * compared.
 */
#include <gtest/gtest.h>

#include "platform/ui/button.h"

namespace {

using ui::Rect;

struct LayoutCase {
    const char* name;
    ui::ContentHorizontalAlignment alignment;
    double titleInset;
    bool imageAtLeftEdge;
};

// Where a 13 × 20 arrow and a title sit in a 400 × 30 button.
TEST(ButtonLayoutTest, ImageAndTitleFollowTheAlignmentAndTheTitlesInsets)
{
    const LayoutCase cases[] = {
        {"centred", ui::ContentHorizontalAlignment::Center, 0, false},
        {"left", ui::ContentHorizontalAlignment::Left, 0, true},
        {"left with an 8-point gap", ui::ContentHorizontalAlignment::Left, 8, true},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        ui::Button button;
        button.setFrame(Rect::make(28, 723, 400, 30));
        button.setTitle("SHOW PAGE");
        button.setImage(ui::Image::draw({13, 20}, 1, [](cairo_t*) {}));
        button.contentHorizontalAlignment = c.alignment;
        button.titleEdgeInsets.left = c.titleInset;
        button.layoutSubviews();
        const Rect image = button.imageView()->frame();
        const Rect title = button.titleLabel()->frame();
        ASSERT_GT(title.width(), 0);
        if (c.imageAtLeftEdge) {
            EXPECT_EQ(image.minX(), 0);
        } else {
            // Image and title are centred as one block: for a title 87 wide, the image would start
            // at 150, since 150 + (13 + 87) / 2 is 200, half the button's width.
            EXPECT_DOUBLE_EQ(image.minX() + (image.width() + title.width()) / 2, 200);
        }
        EXPECT_DOUBLE_EQ(title.minX(), image.maxX() + c.titleInset);
        // Half the 30-point height; the button's own origin (28, 723) does not enter into subview
        // frames.
        EXPECT_DOUBLE_EQ(image.midY(), 15);
    }
}

}  // namespace
