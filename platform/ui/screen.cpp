/*
 * Answers for the device from uname and from process-wide statics made at first use; choosing an
 * idiom also resizes the main screen.
 */
#include "platform/ui/screen.h"

#include <sys/utsname.h>

namespace ui {
namespace {

utsname machineNames()
{
    utsname names{};
    if (::uname(&names) != 0) return utsname{};
    return names;
}

UserInterfaceIdiom& currentIdiom()
{
    static UserInterfaceIdiom idiom = UserInterfaceIdiom::Phone;
    return idiom;
}

int& currentOrientation()
{
    static int orientation = 3;
    return orientation;
}

}  // namespace

int Device::orientation() { return currentOrientation(); }
void Device::setOrientation(int orientation) { currentOrientation() = orientation; }

UserInterfaceIdiom Device::idiom() { return currentIdiom(); }

void Device::setIdiom(UserInterfaceIdiom idiom)
{
    currentIdiom() = idiom;
    // This overwrites bounds set earlier, even when the idiom stays the same, so custom bounds
    // must be set after the idiom. The scale is kept.
    Screen::main().setBounds(Screen::defaultBounds(idiom));
}

std::string Device::model() { return machineNames().machine; }

std::string Device::systemVersion() { return machineNames().release; }

Screen& Screen::main()
{
    static Screen screen;
    return screen;
}

Rect Screen::defaultBounds(UserInterfaceIdiom idiom)
{
    // TV and Unspecified get the phone's size too.
    return idiom == UserInterfaceIdiom::Pad ? Rect::make(0, 0, 1024, 768) : Rect::make(0, 0, 320, 568);
}

}  // namespace ui
