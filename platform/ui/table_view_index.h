#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/label.h"
#include "platform/ui/view.h"

namespace ui {

// The section index strip at a table's right edge: its titles spread over
// the height; a touch on it (down or moving) chooses the title under it.
class TableViewIndex : public View {
public:
    static constexpr double kWidth = 16;
    static constexpr double kTitleHeight = 14;

    TableViewIndex();

    const std::vector<std::string>& titles() const { return titles_; }
    void setTitles(std::vector<std::string> titles);
    void setTitleColor(const Color& color);
    // The title index at a point of the strip, or -1 when there are none.
    int indexAt(Point point) const;
    std::function<void(const std::string& title, int index)> onChoose;

    void layoutSubviews() override;
    void touchesBegan(const TouchEvent& event) override;
    void touchesMoved(const TouchEvent& event) override;

private:
    void choose(const TouchEvent& event);

    std::vector<std::string> titles_;
    std::vector<std::shared_ptr<Label>> labels_;
    Color titleColor_ = Color::rgb255(0, 122, 255);
    int lastChosen_ = -1;
};

}  // namespace ui
