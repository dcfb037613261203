#pragma once

#include "platform/ui/view.h"

namespace ui {

enum class ActivityIndicatorStyle { WhiteLarge, White, Gray };

// Twelve spokes turning once a second (on the shared clock) while animating;
// hidden when stopped if hidesWhenStopped.
class ActivityIndicatorView : public View {
public:
    explicit ActivityIndicatorView(ActivityIndicatorStyle style = ActivityIndicatorStyle::White);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }
    bool hidesWhenStopped() const { return hidesWhenStopped_; }
    void setHidesWhenStopped(bool hides);
    std::optional<Color> color;

    Size intrinsicContentSize() const override;
    void draw(cairo_t* cr, const Rect& bounds) override;

protected:
    bool drawsOverTime() const override { return animating_; }

private:
    ActivityIndicatorStyle style_;
    bool animating_ = false;
    bool hidesWhenStopped_ = true;
    double start_ = 0;
};

}  // namespace ui
