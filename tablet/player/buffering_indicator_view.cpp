#include "tablet/player/buffering_indicator_view.h"

namespace OVL {

std::shared_ptr<OVLBufferingIndicatorView> OVLBufferingIndicatorView::make()
{
    auto view = ui::View::make<OVLBufferingIndicatorView>(ui::Rect::make(0, 0, 0, 0));
    view->build();
    return view;
}

// The plate's frame, the spinner's grown by the margin, becomes the view's
// own; the plate and the spinner are laid out inside it.
void OVLBufferingIndicatorView::build()
{
    auto spinner = ui::View::make<ui::ActivityIndicatorView>(ui::Rect::make(0, 0, 0, 0),
                                                             ui::ActivityIndicatorStyle::WhiteLarge);
    const ui::Size size = spinner->intrinsicContentSize();
    const ui::Rect plateFrame = ui::Rect::make(0, 0, size.width, size.height).insetBy(-kPlateMargin, -kPlateMargin);
    auto plate = ui::View::make<ui::View>(ui::Rect::make(0, 0, plateFrame.width(), plateFrame.height()));
    plate->layer()->setCornerRadius(kPlateCornerRadius);
    plate->setBackgroundColor(ui::Color::black().withAlpha(kPlateAlpha));
    spinner->setFrame(ui::Rect::make(kPlateMargin, kPlateMargin, size.width, size.height));
    addSubview(plate);
    addSubview(spinner);
    setFrame(plateFrame);
    setHidden(true);
    spinner->startAnimating();
    spinner_ = spinner;
    plate_ = plate;
}

}  // namespace OVL
