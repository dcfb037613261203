#pragma once

#include <string>
#include <vector>

#include "platform/ui/control.h"
#include "platform/ui/font.h"

namespace ui {

// Equal segments with titles; touching one selects it and sends value
// changed when the selection changed.
class SegmentedControl : public Control {
public:
    static constexpr int kNoSegment = -1;

    explicit SegmentedControl(std::vector<std::string> titles = {});

    std::size_t numberOfSegments() const { return titles_.size(); }
    const std::string& titleForSegment(std::size_t index) const { return titles_.at(index); }
    void setTitle(const std::string& title, std::size_t index);
    void insertSegment(const std::string& title, std::size_t index);
    void removeAllSegments();
    int selectedSegmentIndex() const { return selected_; }
    void setSelectedSegmentIndex(int index);
    // The segment under a point of the bounds, or kNoSegment.
    int segmentAt(Point point) const;

    void draw(cairo_t* cr, const Rect& bounds) override;

protected:
    void endTracking(Point point, bool inside) override;

private:
    std::vector<std::string> titles_;
    int selected_ = kNoSegment;
};

}  // namespace ui
