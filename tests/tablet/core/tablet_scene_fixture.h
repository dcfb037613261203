#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "lmcode/source/lumora_code_view_controller.h"
#include "lmcode/source/platform.h"
#include "platform/foundation/run_loop.h"
#include "platform/glview/driver_pin.h"
#include "tests/lmcode/source/scene_fixture.h"

// The one headless GL view controller of the test executable, made at the
// scale of the first call (an executable draws at one scale): the
// framework's drawing state keeps its programs in the context it was made
// in, so every tablet scene test of the executable draws with this one. Its
// context is current on return.
inline lumoraCodeViewController& headlessGLController(float scale)
{
    static lumoraCodeViewController* controller = [scale] {
        glview::keepDriverLoaded();
        glview::GLViewOptions options;
        options.headless = true;
        options.scale = scale;
        return new lumoraCodeViewController(options);
    }();
    controller->getContext().makeCurrent();
    return *controller;
}

// The controller at one point per pixel.
inline lumoraCodeViewController& testGLController() { return headlessGLController(1.0f); }

// Frames of tablet scenes on the virtual clock: the framework's resources are
// the source tree's, the GL context is current and the main queue runs only
// when the test says so.
class TabletSceneTest : public lmtest::SceneTest {
protected:
    void SetUp() override
    {
        testGLController();
        previous_ = lm::getPlatform();
        lm::Platform platform = previous_;
        platform.resourceDirectory = packageResources;
        lm::setPlatform(platform);
        lmtest::SceneTest::SetUp();
    }
    void TearDown() override
    {
        if (previousDirectory_) std::filesystem::current_path(*previousDirectory_);
        lmtest::SceneTest::TearDown();
        foundation::RunLoop::main().reset();
        lm::setPlatform(previous_);
    }
    // The package's resources in the source tree.
    static std::string packageResources()
    {
        const char* source = std::getenv("OVL_SOURCE_DIR");
        return std::string(source != nullptr ? source : ".") + "/resources";
    }
    // Makes the package's resources the working directory until the test
    // ends, for code that reads its pictures by relative paths as on a device.
    void workInPackageResources()
    {
        previousDirectory_ = std::filesystem::current_path();
        std::filesystem::current_path(packageResources());
    }
    // Runs the blocks the main queue holds now.
    static void runMainQueue() { foundation::RunLoop::main().advance(0); }
    // Advances the clock to the moment given (seconds after now) in one step
    // and runs one update pass.
    void after(double seconds)
    {
        clock->advance(seconds);
        runUpdate();
    }

private:
    lm::Platform previous_;
    std::optional<std::filesystem::path> previousDirectory_;
};
