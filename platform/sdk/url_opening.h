#pragma once

#include <functional>
#include <string>
#include <vector>

namespace sdk {

// Opens a web URL on the desktop; true when it was handed on.
using DesktopOpener = std::function<bool(const std::string& url)>;

// Runs the desktop's opener, "xdg-open URL" (no shell; the child is reaped
// on a thread of its own).
bool openWithXdgOpen(const std::string& url);

// The URL schemes the package declares as its own (Info.json,
// "CFBundleURLTypes" → "CFBundleURLSchemes").
std::vector<std::string> bundleURLSchemes();

// Installs the application's URL opener: a URL of one of the own schemes
// loops back into the application delegate's openURL on the main queue;
// http and https go to the desktop opener; nothing else can be opened.
void installURLOpener(std::vector<std::string> ownSchemes, DesktopOpener desktop = openWithXdgOpen);

}  // namespace sdk
