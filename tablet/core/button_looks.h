#pragma once

namespace lm::UI {
class Button;
}

namespace OVL {

// For a tablet button that owns its two looks: deletes whichever of its image
// and pressed image is detached at the moment (the attached one goes with
// the button's children). Called from the button's destructor.
void deleteDetachedLooks(lm::UI::Button& button);

}  // namespace OVL
