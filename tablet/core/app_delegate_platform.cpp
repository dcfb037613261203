/*
 * Connects the framework to the tablet by filling a table of functions and handing it over in one
 * move. The functions capture no delegate but look up the current one at each call, so they can be
 * called before the GL controller exists or after the delegate has gone.
 */
#include "lmcode/source/file_path.h"
#include "lmcode/source/lumora_code_view_controller.h"
#include "lmcode/source/platform.h"
#include "platform/foundation/bundle.h"
#include "platform/foundation/standard_directories.h"
#include "platform/ui/alert_view.h"
#include "tablet/core/app.h"
#include "tablet/core/app_delegate.h"

// The framework's platform functions, answered by the delegate.
void AppDelegate::installPlatformFunctions()
{
    lm::setDocumentsDirectory(foundation::standardDirectoryPath(foundation::StandardDirectory::Documents) + "/");
    lm::Platform platform;
    platform.resourceDirectory = [] { return foundation::resourceDirectory().string(); };
    platform.applicationWindow = []() -> lm::Window* {
        return appDelegateInstance && appDelegateInstance->lmcodeVC() ? appDelegateInstance->lmcodeVC()->appWindow()
                                                                      : nullptr;
    };
    platform.currentOrientation = [] { return appDelegateInstance ? int(appDelegateInstance->lmAppOrientation) : 0; };
    platform.setSupportedOrientations = [](int mask) {
        if (!appDelegateInstance) return;
        auto& list = appDelegateInstance->lmSupportedOrientations;
        // The list is rebuilt from the mask in a fixed order, and bits other than the four named
        // ones are dropped. An orientation missing from it is ignored by
        // updateOrientationFromDevice.
        list.clear();
        for (int bit : {lm::LM_ORIENTATION_PORTRAIT, lm::LM_ORIENTATION_PORTRAIT_UPSIDE_DOWN,
                        lm::LM_ORIENTATION_LANDSCAPE_RIGHT, lm::LM_ORIENTATION_LANDSCAPE_LEFT})
            if (mask & bit) list.push_back(bit);
    };
    // The number passed in is not used; the caller receives a newly allocated root.
    platform.createApplicationObject = [](std::uint32_t) -> lm::Object* { return new OVL::App(); };
    platform.showAlert = [](const lm::AlertRequest& request) {
        auto alert = std::make_shared<ui::AlertView>(request.title, request.message);
        // The callback is copied because the buttons are pressed after this function has returned,
        // when the request may no longer exist. It receives 0 for the cancel button and 1 for the
        // other.
        auto clicked = request.clicked;
        alert->setCancelButtonTitle(request.cancelButtonTitle, [clicked] {
            if (clicked) clicked(0);
        });
        alert->addButtonWithTitle(request.otherButtonTitle, [clicked] {
            if (clicked) clicked(1);
        });
        alert->show();
    };
    lm::setPlatform(std::move(platform));
}
