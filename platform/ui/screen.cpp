#include "platform/ui/screen.h"

namespace ui {
namespace {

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
    Screen::main().setBounds(Screen::defaultBounds(idiom));
}

Screen& Screen::main()
{
    static Screen screen;
    return screen;
}

Rect Screen::defaultBounds(UserInterfaceIdiom idiom)
{
    return idiom == UserInterfaceIdiom::Pad ? Rect::make(0, 0, 1024, 768) : Rect::make(0, 0, 320, 568);
}

}  // namespace ui
