#pragma once

#include <functional>
#include <string>

#include "lmcode/source/thread_center.h"

namespace OVL {

// The message the thread center sends to the root object when the installer
// has finished, whichever way it finished.
extern const std::string FILE_MOVER_FILES_COPIED_MESSAGE;

// Installs the shipped "data" folder of the application package into the
// documents folder: the first time, and again whenever the package's settings
// file carries another "version". A reinstallation keeps the viewer's data:
// the legacy favourites and recently watched rows of the old catalogue and the
// channel-finder choices are written to a file of their own beside the data
// folder before anything is removed, then into the new catalogue and settings
// file; downloaded images stay. The settings file is installed last, so an
// installation cut short is done again at the next start, and one that finds
// the viewer's data file finishes the reinstallation from it. Every
// installation clears the three-hour mark of the data update.
class FileMover : public lm::ThreadCenter::Worker {
public:
    // The points a reinstallation passes, in order.
    enum class InstallStep { ViewerDataRead, ViewerDataKept, DataFolderRemoved, FilesCopied, SettingsInstalled };

    // The package relative to the working directory, the platform's documents folder.
    FileMover();
    // Folders given with their trailing "/" (an empty package folder is the working directory).
    FileMover(std::string packageFolder, std::string documentsFolder);
    ~FileMover() override;

    void workerFunc() override;

    // Marks a file or folder as not to be backed up; false (and a printed line) when that fails.
    static bool excludeFromBackup(const std::string& path);

    // Called at each step reached; tests end the process there.
    std::function<void(InstallStep)> stepHook;

private:
    void reached(InstallStep step);

    std::string package_;
    std::string documents_;
};

}  // namespace OVL
