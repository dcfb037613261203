#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/timing_function.h"

namespace ui {

class View;

struct ViewAnimationOptions {
    double delay = 0;
    TimingFunction curve = TimingFunction::easeInEaseOut();
    bool repeat = false;
    bool autoreverse = false;
};

enum class ViewTransition { None, CrossDissolve, FlipFromLeft, FlipFromRight, CurlUp, CurlDown };

// View animation blocks: geometry, alpha and background colour set inside the
// block take their new model values at once, and each change animates on the
// view's layer from what was on screen. The completion runs on the main run
// loop once every change has ended (finished is false when one was removed
// or replaced early); at once, on the next pass, when nothing changed.
class ViewAnimation {
public:
    struct Context {
        double duration;
        ViewAnimationOptions options;
        // Inside a key-frame animation: the layers and key paths an earlier
        // key frame already animates, which later ones must not cover
        // before they start.
        std::shared_ptr<std::vector<std::pair<const void*, std::string>>> keyframed;
    };

    static void animate(double duration, const std::function<void()>& animations,
                        std::function<void(bool finished)> completion = {});
    static void animate(double duration, const ViewAnimationOptions& options, const std::function<void()>& animations,
                        std::function<void(bool finished)> completion = {});
    // Runs the changes of the block on `view` and shows them with the
    // transition: a cross-dissolve fades the view's new look in; the flips
    // and curls are shown as a cross-dissolve too.
    static void transition(const std::shared_ptr<View>& view, double duration, ViewTransition transition,
                           const std::function<void()>& animations, std::function<void(bool finished)> completion = {});
    static void performWithoutAnimation(const std::function<void()>& changes);
    // Key frames: inside `animations`, each addKeyframe block's changes run
    // from relativeStart to relativeStart + relativeDuration (fractions of
    // the whole duration).
    static void animateKeyframes(double duration, const ViewAnimationOptions& options,
                                 const std::function<void()>& animations,
                                 std::function<void(bool finished)> completion = {});
    static void addKeyframe(double relativeStart, double relativeDuration, const std::function<void()>& changes);

    // The innermost open block, or null outside any.
    static const Context* current();
};

}  // namespace ui
