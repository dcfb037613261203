#pragma once

#include <filesystem>

namespace ui {

// The application package's resources/ folder: the one set with
// setResourceDirectory(), else the first resources/ found next to the running
// executable or one level above it (the build tree links build/resources to
// the source tree's resources/).
std::filesystem::path resourceDirectory();
// Points the toolkit at another resources/ folder; an empty path returns to
// the search next to the executable.
void setResourceDirectory(std::filesystem::path directory);

}  // namespace ui
