#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tablet/player/frame_mod.h"

namespace {

// A new origin or size is taken exactly; a new x, y, width or height makes
// the whole frame integral: the origin rounded down, the far edges up.
TEST(FrameModTest, OneComponentMakesTheFrameIntegralAndOriginOrSizeIsExact)
{
    const ui::Rect start = ui::Rect::make(10.25, 20.5, 100.5, 40.25);
    struct Case {
        std::string what;
        std::function<void(ui::View&)> change;
        ui::Rect expected;
    };
    const std::vector<Case> cases{
        {"x", [](ui::View& v) { OVL::setX(v, 3.5); }, ui::Rect::make(3, 20, 101, 41)},
        {"y", [](ui::View& v) { OVL::setY(v, 524); }, ui::Rect::make(10, 524, 101, 41)},
        {"width", [](ui::View& v) { OVL::setWidth(v, 285.3); }, ui::Rect::make(10, 20, 286, 41)},
        {"height", [](ui::View& v) { OVL::setHeight(v, 17.1); }, ui::Rect::make(10, 20, 101, 18)},
        {"origin", [](ui::View& v) { OVL::setOrigin(v, {1.5, 2.25}); }, ui::Rect::make(1.5, 2.25, 100.5, 40.25)},
        {"size", [](ui::View& v) { OVL::setSize(v, {7.75, 8.5}); }, ui::Rect::make(10.25, 20.5, 7.75, 8.5)},
    };
    for (const Case& c : cases) {
        auto view = ui::View::make<ui::View>(start);
        c.change(*view);
        EXPECT_EQ(view->frame(), c.expected) << c.what;
    }
    EXPECT_EQ(OVL::integralRect(ui::Rect::make(-0.5, -1.5, 1, 1)), ui::Rect::make(-1, -2, 2, 2));
}

}  // namespace
