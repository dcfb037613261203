#pragma once

#include <functional>
#include <vector>

namespace glview {

enum class TouchPhase { began, moved, ended, cancelled };

// One touch as the GL view reports it: its identity stays the same from began
// to ended or cancelled; the location is in points from the top-left corner
// of the view.
struct Touch {
    const void* handle = nullptr;
    float x = 0;
    float y = 0;
    int tapCount = 1;
};

using TouchHandler = std::function<void(TouchPhase, const std::vector<Touch>&)>;

}  // namespace glview
