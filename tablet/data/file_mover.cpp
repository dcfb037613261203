#include "tablet/data/file_mover.h"

#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>
#include <utility>
#include <vector>

#include "services/data/data_api_synchronizer.h"
#include "tablet/data/kept_viewer_data.h"
#include "lmcode/source/file_path.h"
#include "lmcode/source/xml.h"

namespace fs = std::filesystem;

namespace OVL {

const std::string FILE_MOVER_FILES_COPIED_MESSAGE = "FILE_MOVER_FILES_COPIED_MESSAGE";

namespace {

const std::string kSettingsName = "settings.xml";
const std::string kDatabaseName = "OVLdb.sqlite";
// Beside the data folder, which a reinstallation removes.
const std::string kKeptViewerDataName = "reinstall-viewer-data.json";

// The text of "version" under the settings root, or nothing when the file
// cannot be read or has no such element.
std::optional<std::string> settingsVersion(const std::string& path)
{
    lm::XMLDocument document;
    if (!document.read(path)) return std::nullopt;
    lm::XMLNode version = document.getRootNode().getChild("version");
    if (!version.isValid()) return std::nullopt;
    return version.getInnerString();
}

// The package's data files in listing order: no hidden files, no settings file.
std::vector<fs::path> packageDataFiles(const std::string& folder)
{
    std::vector<fs::path> files;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.' || name == kSettingsName) continue;
        files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

void copyDataFile(const fs::path& source, const fs::path& destination)
{
    std::error_code error;
    if (fs::exists(fs::symlink_status(destination, error))) {
        fs::remove(destination, error);
        if (error) std::cout << error.message() << std::endl;
    }
    fs::copy_file(source, destination, error);
    if (error) std::cout << error.message() << std::endl;
}

// Puts the package's settings file in place, carrying the viewer's choices,
// without overwriting one already there: it is written under a temporary name
// and linked to its own name, so it appears whole or not at all.
void installSettings(const std::string& source, const std::string& destination, const Data::ViewerSettings& viewer)
{
    std::string temporary = destination + ".installing";
    std::error_code error;
    fs::remove(temporary, error);
    fs::copy_file(source, temporary, error);
    if (error) {
        std::cout << error.message() << std::endl;
        return;
    }
    if (!viewer.channel.empty() || !viewer.provider.empty()) Data::applyViewerSettings(temporary, viewer);
    if (::link(temporary.c_str(), destination.c_str()) != 0)
        std::cout << "Could not install " << destination << ": " << std::error_code(errno, std::generic_category()).message()
                  << std::endl;
    fs::remove(temporary, error);
}

}  // namespace

FileMover::FileMover() : FileMover(std::string(), lm::getDocumentsDirectory()) {}

FileMover::FileMover(std::string packageFolder, std::string documentsFolder)
    : package_(std::move(packageFolder)), documents_(std::move(documentsFolder))
{
}

FileMover::~FileMover() = default;

void FileMover::workerFunc()
{
    const std::string packageSettings = package_ + "data/" + kSettingsName;
    const std::string dataFolder = documents_ + "data/";
    const std::string installedSettings = dataFolder + kSettingsName;
    const std::string keptFile = documents_ + kKeptViewerDataName;
    std::error_code error;

    // A reinstallation cut short left the viewer's data in its own file.
    std::optional<KeptViewerData> kept = readKeptViewerData(keptFile);
    if (!kept && fs::exists(fs::status(installedSettings, error))) {
        std::cout << "Settings already exists!" << std::endl;
        std::optional<std::string> installed = settingsVersion(installedSettings);
        if (installed && installed == settingsVersion(packageSettings)) return;
        kept = KeptViewerData{Data::readViewerSettings(installedSettings), readLegacyRows(dataFolder + kDatabaseName)};
        reached(InstallStep::ViewerDataRead);
        // Nothing goes before the viewer's data is safe in a file of its own.
        if (!writeKeptViewerData(keptFile, *kept)) return;
        reached(InstallStep::ViewerDataKept);
    }
    // The installed catalogue is the package's: the next data update refreshes it.
    ovl::OVLDataUpdateUtilities::clearDataUpdateTimestamp();
    if (kept) {
        fs::remove_all(documents_ + "/data", error);
        reached(InstallStep::DataFolderRemoved);
    }

    fs::create_directories(dataFolder, error);
    excludeFromBackup(dataFolder);
    if (fs::is_directory(dataFolder, error)) {
        for (const fs::path& file : packageDataFiles(package_ + "data")) copyDataFile(file, dataFolder + file.filename().string());
    }
    reached(InstallStep::FilesCopied);
    const KeptViewerData carried = kept.value_or(KeptViewerData{});
    if (!writeLegacyRows(dataFolder + kDatabaseName, carried.legacy))
        std::cout << "Could not carry the viewer's favourites and history into the new catalogue" << std::endl;
    std::cout << "Done copying!" << std::endl;

    fs::create_directories(documents_ + "images/", error);
    excludeFromBackup(documents_ + "images/");
    fs::create_directories(documents_ + "images/ShowImages/", error);
    fs::create_directories(documents_ + "images/BackgroundImages/", error);

    installSettings(packageSettings, installedSettings, carried.settings);
    reached(InstallStep::SettingsInstalled);
    if (kept && fs::exists(fs::status(installedSettings, error))) fs::remove(keptFile, error);
}

void FileMover::reached(InstallStep step)
{
    if (stepHook) stepHook(step);
}

bool FileMover::excludeFromBackup(const std::string& path)
{
    const char skip = 1;
    if (::setxattr(path.c_str(), "user.com.apple.MobileBackup", &skip, 1, 0) != 0) {
        std::cout << "Could not set addSkipBackupAttributeToItemAtURL for: " << path << std::endl;
        return false;
    }
    return true;
}

}  // namespace OVL
