/*
 * Builds one headless view on the first call, never deletes it, and on each call records a test
 * failure if it is invalid before making it current.
 */
#include "tests/lmcode/source/gl_context.h"

#include <gtest/gtest.h>

#include "platform/glview/driver_pin.h"

namespace lmtest {

glview::GLViewController& glView()
{
    static glview::GLViewController* view = [] {
        glview::keepDriverLoaded();
        glview::GLViewOptions options;
        options.width = kViewWidth;
        options.height = kViewHeight;
        options.headless = true;
        return new glview::GLViewController(options);
    }();
    EXPECT_TRUE(view->isValid()) << view->error();
    view->makeCurrent();
    return *view;
}

}  // namespace lmtest
