#include <iostream>

#include "app/tablet_delegate_placeholder.h"
#include "phone/shell/entry_point.h"
#include "platform/ui/application_main.h"

// The one executable of both interfaces: the device idiom comes from
// `--idiom phone|tablet` and is fixed before the application object starts.
int main(int argc, char** argv)
{
    const ui::HostOptions options = ui::parseHostOptions(argc, argv);
    if (!options.error.empty()) {
        std::cerr << "ovl: " << options.error << "\n"
                  << "usage: ovl [--idiom phone|tablet] [--headless] [--screenshot FILE] [URL]\n";
        return 2;
    }
    ui::Device::setIdiom(options.idiom);
    ovl::registerPhoneApplicationClasses();
    app::registerTabletDelegatePlaceholder();
    return ovl::ovlMain(argc, argv);
}
