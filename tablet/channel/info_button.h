#pragma once

namespace lm::UI {
class Button;
}

namespace OVL::LiveLayer {

// The round "i" that opens a show's info popup: a toggle, padded 10, greyed while pressed or on.
lm::UI::Button* makeInfoButton();

}  // namespace OVL::LiveLayer
