#pragma once

#include <vector>

#include "platform/location/coordinate.h"
#include "platform/ui/image.h"
#include "platform/ui/view.h"

namespace map {

struct CoordinateSpan {
    double latitudeDelta = 0;
    double longitudeDelta = 0;
};

struct CoordinateRegion {
    location::Coordinate center;
    CoordinateSpan span;
};

struct PointAnnotation {
    location::Coordinate coordinate;
};

// A map without tiles: a plain ground with a graticule whose step follows the
// region, the centre's coordinates as a caption, and a pin per annotation
// (the set pin image with its centre offset, or a drawn pin). The region's
// span fits the view in Web Mercator (the axis with room to spare shows more);
// north is up.
class MapView : public ui::View {
public:
    MapView();

    void setRegion(const CoordinateRegion& region);
    const CoordinateRegion& region() const { return region_; }
    location::Coordinate centerCoordinate() const { return region_.center; }
    void setCenterCoordinate(const location::Coordinate& center);

    void addAnnotation(const PointAnnotation& annotation);
    void removeAllAnnotations();
    const std::vector<PointAnnotation>& annotations() const { return annotations_; }

    // The pin's picture and the offset of its centre from the annotation's
    // point, in points.
    void setPinImage(ui::ImageRef image, ui::Point centerOffset);

    ui::Point convertCoordinateToPoint(const location::Coordinate& coordinate) const;
    location::Coordinate convertPointToCoordinate(const ui::Point& point) const;

    void draw(cairo_t* cr, const ui::Rect& bounds) override;

private:
    // Points per Web Mercator unit (radians of longitude).
    double scale() const;
    void drawGraticule(cairo_t* cr, const ui::Rect& bounds) const;
    void drawPin(cairo_t* cr, const ui::Point& point) const;
    void drawCaption(cairo_t* cr, const ui::Rect& bounds) const;

    CoordinateRegion region_{{39.8283, -98.5795}, {30, 60}};
    std::vector<PointAnnotation> annotations_;
    ui::ImageRef pinImage_;
    ui::Point pinOffset_;
};

}  // namespace map
