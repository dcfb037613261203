#pragma once

#include "tablet/core/button_looks.h"

namespace OVL::LiveLayer {

// A framework button (or radio button) that deletes its look that is
// detached when it goes (the attached one goes with its children).
template <typename Base>
class OwnedLooksButton : public Base {
public:
    ~OwnedLooksButton() override { deleteDetachedLooks(*this); }
};

}  // namespace OVL::LiveLayer
