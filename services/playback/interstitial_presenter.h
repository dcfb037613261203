#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/view_controller.h"
#include "services/playback/interstitials_view_controller.h"

namespace ovl {

// What a player screen does with the interstitials screen: one at a time, as
// a child of the screen, in a container view of the screen's root that comes
// to the front while it shows and goes to the back when it is removed.
class OVLInterstitialPresenter {
public:
    static constexpr double kFadeDuration = 0.3;

    const std::shared_ptr<OVLVideoInterstitialsViewController>& current() const { return current_; }

    // Makes a new interstitial with the attributes and back button, in
    // landscape over the container, faded in over 0.3 s (ease in) when
    // animated; the completion runs once it shows. The one shown before
    // loses its back button.
    void present(ui::ViewController& host, const ui::ViewRef& container, const OVLInterstitialAttributesRef& attributes,
                 const std::string& backButtonTitle, std::function<void()> backButtonHandler, bool animated,
                 std::function<void()> completion);
    // Fades the container out over 0.3 s when animated (and there is one), then finishes.
    static void fadeOut(const ui::ViewRef& container, bool animated, std::function<void()> finish);
    // Detaches the current interstitial and sends the container to the back.
    void remove(ui::ViewController& host, const ui::ViewRef& container);

private:
    std::shared_ptr<OVLVideoInterstitialsViewController> current_;
};

}  // namespace ovl
