/*
 * Tells a detached look by its parent: one not parented to this button is deleted here.
 */
#include "tablet/core/button_looks.h"

#include "lmcode/source/button.h"

namespace OVL {

void deleteDetachedLooks(lm::UI::Button& button)
{
    for (lm::Object* look : {button.image, button.pressedImage}) {
        if (look != nullptr && look->getParent() != &button) delete look;
    }
}

}  // namespace OVL
