#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace lm {

class Object;
class Window;

// Orientation bits of the platform.
enum Orientation : int {
    LM_ORIENTATION_PORTRAIT = 1,
    LM_ORIENTATION_PORTRAIT_UPSIDE_DOWN = 2,
    LM_ORIENTATION_LANDSCAPE_LEFT = 4,
    LM_ORIENTATION_LANDSCAPE_RIGHT = 8,
};

// A modal two-button alert the framework asks the platform to show.
struct AlertRequest {
    std::string title;
    std::string message;
    std::string cancelButtonTitle;
    std::string otherButtonTitle;
    std::function<void(int buttonIndex)> clicked;
};

// What the framework asks of the platform that hosts it. The host (the
// tablet's application delegate, the demo, a test) installs one set of
// functions with setPlatform; a missing function answers the empty default
// noted below.
struct Platform {
    // The application package's resource folder, without a trailing "/" ("").
    std::function<std::string()> resourceDirectory;
    // The framework window of the GL view controller (null).
    std::function<Window*()> applicationWindow;
    // One of the orientation bits (LM_ORIENTATION_LANDSCAPE_RIGHT).
    std::function<int()> currentOrientation;
    // The orientations the application allows, as a bit mask (ignored).
    std::function<void(int)> setSupportedOrientations;
    // Makes the root object of the window with the id (null: no root).
    std::function<Object*(std::uint32_t)> createApplicationObject;
    // Shows the platform's modal alert with the title, the message, a cancel
    // button and one other button, and later calls `clicked` on the main
    // thread with the pressed button's index: 0 for cancel, 1 for the other
    // (nothing is shown and `clicked` is never called).
    std::function<void(const AlertRequest&)> showAlert;
};

// Replaces the installed functions (main thread, before the first frame).
void setPlatform(Platform platform);
const Platform& getPlatform();

std::string resourceDirectory();
// The documents folder the host gave lm::setDocumentsDirectory (file_path.h).
std::string documentsDirectory();
Window* applicationWindow();
Window* currentApplicationWindow();
// Called by the window before it makes its root object; returns its argument.
Window* platformWindowHook(Window* window);
int currentOrientation();
void setSupportedOrientations(int mask);
Object* createApplicationObject(std::uint32_t windowId);
void showAlert(const AlertRequest& request);

}  // namespace lm
