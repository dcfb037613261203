/*
 * Draws a map region as a coordinate grid with pins and a caption of its centre, in Mercator
 * projection. Region changes pass through setRegion(), which clamps them to what the projection
 * can handle. The scale is worked out from the region and the current bounds at each conversion,
 * so nothing has to be refreshed when the view is resized. The grid and the pins share the same
 * conversions and therefore stay aligned.
 */
#include "platform/map/map_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "platform/ui/plain_text_line.h"

namespace map {

namespace {

constexpr double kRadians = std::numbers::pi / 180;
// Mercator y reaches pi here, making the projected world as tall as it is wide; towards the poles
// it would grow without limit.
constexpr double kMaxLatitude = 85.05112878;

// The result is in the same unit as a longitude in radians, zero at the equator and positive to
// the north, so one scale serves both axes.
double mercatorY(double latitude)
{
    double clamped = std::clamp(latitude, -kMaxLatitude, kMaxLatitude) * kRadians;
    return std::log(std::tan(std::numbers::pi / 4 + clamped / 2));
}

// Inverse of mercatorY(), in degrees; y = 0 gives 2 * atan(1) - pi / 2, the equator.
double latitudeOfMercatorY(double y) { return (2 * std::atan(std::exp(y)) - std::numbers::pi / 2) / kRadians; }

// A round graticule step (1, 2 or 5 times a power of ten degrees) giving
// about four lines across `degrees`.
double graticuleStep(double degrees)
{
    // The lower bound keeps log10 away from zero.
    double rough = std::max(degrees / 4, 1e-6);
    double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (double factor : {1.0, 2.0, 5.0}) {
        // For 10 degrees the rough step is 2.5 and the power 1, so 5 is the first factor large
        // enough. For 30 degrees it is 7.5, which none reaches, and the step becomes 10.
        if (factor * power >= rough) return factor * power;
    }
    return 10 * power;
}

}  // namespace

MapView::MapView() { setBackgroundColor(ui::Color::rgba(0.93, 0.92, 0.87)); }

void MapView::setRegion(const CoordinateRegion& region)
{
    region_ = region;
    region_.center.latitude = std::clamp(region_.center.latitude, -kMaxLatitude, kMaxLatitude);
    // The spans stay above zero because scale() divides by the extents they produce.
    region_.span.latitudeDelta = std::clamp(region_.span.latitudeDelta, 1e-6, 170.0);
    region_.span.longitudeDelta = std::clamp(region_.span.longitudeDelta, 1e-6, 360.0);
    setNeedsDisplay();
}

void MapView::setCenterCoordinate(const location::Coordinate& center)
{
    // Works on a copy with the span kept, so the new centre gets the same clamping and redraw as a
    // whole region.
    auto region = region_;
    region.center = center;
    setRegion(region);
}

void MapView::addAnnotation(const PointAnnotation& annotation)
{
    annotations_.push_back(annotation);
    setNeedsDisplay();
}

void MapView::removeAllAnnotations()
{
    annotations_.clear();
    setNeedsDisplay();
}

void MapView::setPinImage(ui::ImageRef image, ui::Point centerOffset)
{
    // A null image brings back the drawn pin.
    pinImage_ = std::move(image);
    pinOffset_ = centerOffset;
    setNeedsDisplay();
}

// Points per projected radian. The smaller ratio wins so that the whole region fits, and the other
// axis shows more than was asked for: 320 by 480 points with a span of 360 by 170 degrees around
// the equator give about 51 across and 77 down, so 51 is used.
double MapView::scale() const
{
    const auto size = bounds().size;
    const auto& c = region_.center;
    const auto& s = region_.span;
    double width = s.longitudeDelta * kRadians;
    double height = mercatorY(c.latitude + s.latitudeDelta / 2) - mercatorY(c.latitude - s.latitudeDelta / 2);
    // With no usable size any positive value will do; 1 keeps convertPointToCoordinate() from
    // dividing by zero.
    if (size.width <= 0 || size.height <= 0 || width <= 0 || height <= 0) return 1;
    return std::min(size.width / width, size.height / height);
}

ui::Point MapView::convertCoordinateToPoint(const location::Coordinate& coordinate) const
{
    const auto size = bounds().size;
    double k = scale();
    double dx = (coordinate.longitude - region_.center.longitude) * kRadians;
    double dy = mercatorY(coordinate.latitude) - mercatorY(region_.center.latitude);
    // View y grows downwards while Mercator y grows northwards, hence the minus.
    return {size.width / 2 + dx * k, size.height / 2 - dy * k};
}

location::Coordinate MapView::convertPointToCoordinate(const ui::Point& point) const
{
    const auto size = bounds().size;
    double k = scale();
    double longitude = region_.center.longitude + (point.x - size.width / 2) / k / kRadians;
    double latitude = latitudeOfMercatorY(mercatorY(region_.center.latitude) - (point.y - size.height / 2) / k);
    return {latitude, longitude};
}

void MapView::draw(cairo_t* cr, const ui::Rect& bounds)
{
    drawGraticule(cr, bounds);
    // Pins go over the grid and under the caption; where they overlap, the one added later is on
    // top.
    for (const auto& annotation : annotations_) drawPin(cr, convertCoordinateToPoint(annotation.coordinate));
    drawCaption(cr, bounds);
}

void MapView::drawGraticule(cairo_t* cr, const ui::Rect& bounds) const
{
    // The corners are converted back rather than read from region_, since the visible area can be
    // larger than the region on one axis.
    auto topLeft = convertPointToCoordinate({0, 0});
    auto bottomRight = convertPointToCoordinate({bounds.width(), bounds.height()});
    double step = graticuleStep(std::max(bottomRight.longitude - topLeft.longitude, topLeft.latitude - bottomRight.latitude));
    cairo_set_source_rgba(cr, 0.62, 0.66, 0.70, 0.8);
    cairo_set_line_width(cr, 1);
    // Starts at the first multiple of the step inside the view: a left edge of -12.3 with step 5
    // starts at -10.
    for (double lon = std::ceil(topLeft.longitude / step) * step; lon <= bottomRight.longitude; lon += step) {
        // Rounding and adding a half centres the one-unit line on a pixel row or column, so it
        // isn't smeared over two.
        double x = std::round(convertCoordinateToPoint({region_.center.latitude, lon}).x) + 0.5;
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x, bounds.height());
    }
    for (double lat = std::ceil(bottomRight.latitude / step) * step; lat <= topLeft.latitude; lat += step) {
        double y = std::round(convertCoordinateToPoint({lat, region_.center.longitude}).y) + 0.5;
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, bounds.width(), y);
    }
    cairo_stroke(cr);
}

void MapView::drawPin(cairo_t* cr, const ui::Point& point) const
{
    if (pinImage_) {
        auto size = pinImage_->size();
        // The image is centred on the point, then shifted: a 32 by 40 image needs the offset (0,
        // -20) for its bottom edge to touch the coordinate.
        double x = point.x + pinOffset_.x - size.width / 2;
        double y = point.y + pinOffset_.y - size.height / 2;
        pinImage_->drawInRect(cr, ui::Rect::make(x, y, size.width, size.height));
        return;
    }
    const double radius = 10;
    double cx = point.x;
    double cy = point.y - 2.6 * radius;
    cairo_new_path(cr);
    cairo_move_to(cr, point.x, point.y);
    // With y pointing down, the arc runs from the lower left over the top to the lower right.
    // Cairo joins the tip to its start, and closing the path leads back to the tip, which stays
    // exactly on the coordinate.
    cairo_arc(cr, cx, cy, radius, std::numbers::pi * 0.75, std::numbers::pi * 2.25);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.85, 0.18, 0.16);
    // Keeps the path for the outline; the stroke then clears it, so the white dot starts without a
    // connecting line.
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.55, 0.08, 0.07);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy, radius * 0.38, 0, 2 * std::numbers::pi);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
}

void MapView::drawCaption(cairo_t* cr, const ui::Rect& bounds) const
{
    char caption[80];
    const auto& c = region_.center;
    // The letter carries the sign, so -33.8688 reads "33.8688° S"; zero counts as north and east.
    std::snprintf(caption, sizeof caption, "%.4f\u00b0 %c, %.4f\u00b0 %c", std::fabs(c.latitude), c.latitude >= 0 ? 'N' : 'S',
                  std::fabs(c.longitude), c.longitude >= 0 ? 'E' : 'W');
    cairo_set_source_rgba(cr, 0.25, 0.28, 0.32, 0.9);
    ui::PlainTextLine(caption, "DejaVu Sans", 11).draw(cr, {8, bounds.height() - 8});
}

}  // namespace map
