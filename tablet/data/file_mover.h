#pragma once

#include <string>

#include "lmcode/source/thread_center.h"

namespace OVL {

// The message the thread center sends to the root object when the installer
// has finished, whichever way it finished.
extern const std::string FILE_MOVER_FILES_COPIED_MESSAGE;

// Installs the shipped "data" folder of the application package into the
// documents folder: the first time, and again whenever the package's settings
// file carries another "version". A reinstallation keeps the viewer's data:
// the legacy favourites and recently watched rows of the old catalogue are
// written into the new one, the channel-finder choices into the new settings
// file, and downloaded images stay. The settings file is installed last, so an
// installation cut short is done again at the next start.
class FileMover : public lm::ThreadCenter::Worker {
public:
    // The package relative to the working directory, the platform's documents folder.
    FileMover();
    // Folders given with their trailing "/" (an empty package folder is the working directory).
    FileMover(std::string packageFolder, std::string documentsFolder);
    ~FileMover() override;

    void workerFunc() override;

    // Marks a file or folder as not to be backed up; false (and a printed line) when that fails.
    static bool excludeFromBackup(const std::string& path);

private:
    std::string package_;
    std::string documents_;
};

}  // namespace OVL
