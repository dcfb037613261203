/*
 * Set-up fixes the GL switches, clears the screen if asked, then saves the current projection and
 * installs the camera's own; set-down puts the saved one back. The two must be paired, or the
 * projection stack goes out of step.
 */
#include "lmcode/source/camera.h"

#include <GLES2/gl2.h>

#include "lmcode/source/gl_state.h"
#include "lmcode/source/window.h"

namespace lm {

void Camera::saveAndUpdateGLSettings()
{
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
}

void Camera::doSetUp(Object&)
{
    saveAndUpdateGLSettings();
    glClearColor(clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    GLbitfield mask = 0;
    if (clearsBackground) {
        mask = GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
        // Depth is cleared just when the test is still on, which takes a subclass that changes the
        // GL settings.
        if (glIsEnabled(GL_DEPTH_TEST)) {
            mask |= GL_DEPTH_BUFFER_BIT;
        }
    }
    OpenGLState& state = OpenGLState::get();
    if (mask != 0) {
        glClear(mask);
        state.stencilCleared();
    }
    state.pushProjection();
    setProjection();
    setModelview();
}

void Camera::doSetDown(Object*)
{
    restoreGLSettings();
    OpenGLState::get().popProjection();
}

ObjectModifier* Camera2D::copy() const
{
    // A new camera field has to be copied here, and added to addDrawState if it affects drawing.
    auto* camera = new Camera2D(clearColor);
    camera->enabled = enabled;
    camera->fixedSize = fixedSize;
    camera->clearsBackground = clearsBackground;
    camera->useFixedSize = useFixedSize;
    return camera;
}

void Camera2D::setProjection()
{
    const float s = getScale();
    // Both sizes are divided by the screen scale: a fixed width of 800 at scale 2 spans 400 units.
    const float w = useFixedSize ? fixedSize.x / s : getWindowWidth() / s;
    const float h = useFixedSize ? fixedSize.y / s : getWindowHeight() / s;
    OpenGLState::get().setOrthoProjection(0, w, h, 0, -1, 1);
    currentCameraType = 1;
}

bool Camera2D::addDrawState(DrawState& state) const
{
    state.add(fixedSize);
    state.add(clearsBackground);
    state.add(clearColor);
    state.add(useFixedSize);
    return true;
}

void Camera2D::setFixedSize(bool on, const Point& size)
{
    useFixedSize = on;
    fixedSize = size;
}

}  // namespace lm
