/*
 * Supplies a minimal application delegate that logs a warning at launch and shows a black window
 * over the whole screen. Registration stores only a factory under the tablet delegate's class
 * name; the delegate is made when that factory is called, and its window not before the launch
 * step.
 */
#include "app/tablet_delegate_placeholder.h"

#include "phone/shell/entry_point.h"
#include "platform/foundation/log.h"
#include "platform/ui/application_delegate.h"
#include "platform/ui/application_main.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"

namespace app {

namespace {

class TabletDelegatePlaceholder : public ui::ApplicationDelegate {
public:
    bool didFinishLaunchingWithOptions(const foundation::Dictionary&) override
    {
        foundation::log(foundation::LogLevel::Warning,
                        "tablet interface: the tablet delegate is a placeholder until the tablet core is built");
        window_ = ui::View::make<ui::Window>(ui::Screen::main().bounds());
        window_->setBackgroundColor(ui::Color::black());
        window_->makeKeyAndVisible();
        return true;
    }
    std::shared_ptr<ui::Window> window() const override { return window_; }

private:
    // Null until launch; held here so the window outlives the launch method.
    std::shared_ptr<ui::Window> window_;
};

}  // namespace

void registerTabletDelegatePlaceholder()
{
    ui::ApplicationClasses::registerDelegate(ovl::kTabletAppDelegateClassName,
                                             [] { return std::make_shared<TabletDelegatePlaceholder>(); });
}

}  // namespace app
