/*
 * Checks how a map view of a given size turns coordinates into points and back. Each test lays out
 * a fresh view over the same centre, with a region 0.01 degrees across, and then compares
 * conversions or the annotation list. No state passes between the tests.
 */
#include <gtest/gtest.h>

#include "platform/map/map_view.h"

namespace {

using map::MapView;

std::shared_ptr<MapView> chicagoMap(double width, double height)
{
    auto view = ui::View::make<MapView>(ui::Rect::make(0, 0, width, height));
    view->setRegion({{41.9214, -87.6513}, {0.01, 0.01}});
    return view;
}

TEST(MapViewTest, TheCentreIsInTheMiddleAndNorthIsUp)
{
    auto view = chicagoMap(320, 480);
    auto middle = view->convertCoordinateToPoint({41.9214, -87.6513});
    EXPECT_NEAR(middle.x, 160, 1e-9);
    EXPECT_NEAR(middle.y, 240, 1e-9);
    // Points count y downwards from the top, so a place further north must get a smaller y than
    // the middle's 240.
    EXPECT_LT(view->convertCoordinateToPoint({41.9250, -87.6513}).y, 240);
    EXPECT_GT(view->convertCoordinateToPoint({41.9214, -87.6480}).x, 160);
}

TEST(MapViewTest, PointsAndCoordinatesConvertBothWays)
{
    for (auto size : {ui::Size{320, 480}, ui::Size{1024, 592}}) {
        auto view = chicagoMap(size.width, size.height);
        for (auto point : {ui::Point{0, 0}, ui::Point{160, 100}, ui::Point{size.width, size.height}}) {
            auto back = view->convertCoordinateToPoint(view->convertPointToCoordinate(point));
            EXPECT_NEAR(back.x, point.x, 1e-6);
            EXPECT_NEAR(back.y, point.y, 1e-6);
        }
    }
}

TEST(MapViewTest, TheSpanFitsTheNarrowerSide)
{
    // Of 320 by 480 the width is the narrower side, so the 0.01 degrees fill exactly 320 points
    // from x 0 to x 320. The height has points to spare and covers more latitude.
    auto view = chicagoMap(320, 480);
    auto left = view->convertPointToCoordinate({0, 240});
    auto right = view->convertPointToCoordinate({320, 240});
    EXPECT_NEAR(right.longitude - left.longitude, 0.01, 1e-9);
    auto top = view->convertPointToCoordinate({160, 0});
    auto bottom = view->convertPointToCoordinate({160, 480});
    EXPECT_GT(top.latitude - bottom.latitude, 0.01) << "the taller side shows more than the span";
}

TEST(MapViewTest, AnnotationsAreReplacedWhole)
{
    auto view = chicagoMap(320, 480);
    view->addAnnotation({{41.92, -87.65}});
    view->addAnnotation({{41.93, -87.66}});
    view->removeAllAnnotations();
    view->addAnnotation({{40.75, -73.99}});
    ASSERT_EQ(view->annotations().size(), 1u);
    EXPECT_DOUBLE_EQ(view->annotations()[0].coordinate.latitude, 40.75);
}

}  // namespace
