#pragma once

#include <functional>

#include "platform/ui/button.h"

namespace ovl {

// A button that runs its handler block when tapped (touch up inside).
class OVLButton : public ui::Button {
public:
    using Handler = std::function<void(OVLButton& sender)>;

    explicit OVLButton(ui::ButtonType type = ui::ButtonType::Custom);

    const Handler& buttonHandler() const { return buttonHandler_; }
    void setButtonHandler(Handler handler) { buttonHandler_ = std::move(handler); }

    void buttonTapped();

private:
    void initializeOVLButton();

    Handler buttonHandler_;
};

}  // namespace ovl
