/*
 * Answers file-system questions about a stored path and keeps one process-wide directory string
 * behind a mutex.
 */
#include "lmcode/source/file_path.h"

#include <filesystem>
#include <mutex>
#include <sstream>

namespace lm {

bool FilePath::exists() const
{
    std::error_code error;
    return !path_.empty() && std::filesystem::exists(std::filesystem::symlink_status(path_, error));
}

FilePath FilePath::getScaleVariant(float scale) const
{
    std::filesystem::path path(path_);
    std::ostringstream variant;
    std::string directory = path.parent_path().string();
    if (!directory.empty()) variant << directory << "/";
    variant << path.stem().string() << "@" << scale << "x" << path.extension().string();
    FilePath candidate(variant.str());
    return candidate.exists() ? candidate : *this;
}

namespace {

struct DocumentsDirectory {
    std::mutex mutex;
    std::string path;
};

DocumentsDirectory& documents()
{
    static DocumentsDirectory d;
    return d;
}

}  // namespace

std::string getDocumentsDirectory()
{
    // Held until the returned copy is made, so a concurrent set cannot change the text halfway.
    std::lock_guard lock(documents().mutex);
    return documents().path;
}

void setDocumentsDirectory(const std::string& path)
{
    std::lock_guard lock(documents().mutex);
    documents().path = path;
}

}  // namespace lm
