/*
 * Makes wrapping labels and measures the height their text takes at a given width.
 */
#include "phone/browse/wrapping_label.h"

namespace ovl {

std::shared_ptr<ui::Label> ovlWrappingLabel()
{
    auto label = ui::View::make<ui::Label>(ui::Rect::make(18, 18, 100, 20));
    label->setNumberOfLines(0);
    return label;
}

double ovlTextHeight(const ui::Label& label, double width)
{
    // The 1e6 height is effectively unlimited, so the width decides the wrapping.
    return label.text().empty() ? 0 : label.sizeThatFits({width, 1e6}).height;
}

}  // namespace ovl
