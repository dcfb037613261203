/*
 * Keeps the host's functions in one process-wide Platform and forwards calls to them. A forwarder
 * tests its function first, because calling an empty std::function throws. The documents folder
 * comes from file_path.h instead.
 */
#include "lmcode/source/platform.h"

#include "lmcode/source/file_path.h"

namespace lm {

namespace {

// A function-local static is built on first use, so a call from another file's static initialiser
// still finds it constructed.
Platform& installed()
{
    static Platform platform;
    return platform;
}

}  // namespace

void setPlatform(Platform platform)
{
    // Replaces the whole set: a function left empty in the new one is not kept from the old.
    installed() = std::move(platform);
}

const Platform& getPlatform()
{
    return installed();
}

std::string resourceDirectory()
{
    return installed().resourceDirectory ? installed().resourceDirectory() : std::string();
}

std::string documentsDirectory()
{
    return getDocumentsDirectory();
}

Window* applicationWindow()
{
    return installed().applicationWindow ? installed().applicationWindow() : nullptr;
}

Window* currentApplicationWindow()
{
    return applicationWindow();
}

Window* platformWindowHook(Window* window)
{
    return window;
}

int currentOrientation()
{
    return installed().currentOrientation ? installed().currentOrientation() : LM_ORIENTATION_LANDSCAPE_RIGHT;
}

void setSupportedOrientations(int mask)
{
    if (installed().setSupportedOrientations) {
        installed().setSupportedOrientations(mask);
    }
}

Object* createApplicationObject(std::uint32_t windowId)
{
    return installed().createApplicationObject ? installed().createApplicationObject(windowId) : nullptr;
}

void showAlert(const AlertRequest& request)
{
    if (installed().showAlert) {
        installed().showAlert(request);
    }
}

}  // namespace lm
